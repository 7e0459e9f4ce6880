// The edge indicator as the screen shows it: its strips that are shown, their outline and colour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "notices/edge_frame_window.h"

namespace veltrum::test {

// True while any strip of the frame shows.
inline bool frameShown(const EdgeFrameWindow& w) {
    for (const ui::Form& f : w.edges()) {
        if (f.visible()) return true;
    }
    return false;
}

// The rectangle the shown strips enclose (empty when none shows).
inline Rect frameOutline(const EdgeFrameWindow& w) {
    std::optional<Rect> out;
    for (const ui::Form& f : w.edges()) {
        if (!f.visible()) continue;
        const Rect b = f.bounds();
        out = out ? Rect{std::min(out->left, b.left), std::min(out->top, b.top),
                         std::max(out->right, b.right), std::max(out->bottom, b.bottom)}
                  : b;
    }
    return out.value_or(Rect{});
}

// The colour shown at a screen point, 0xRRGGBB, or nothing where the frame is see-through.
inline std::optional<uint32_t> framePixel(const EdgeFrameWindow& w, Point p) {
    for (const ui::Form& f : w.edges()) {
        const Rect b = f.bounds();
        if (f.visible() && p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom) {
            const ui::Color c = f.color();  // 0xBBGGRR
            return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
    }
    return std::nullopt;
}

}  // namespace veltrum::test
