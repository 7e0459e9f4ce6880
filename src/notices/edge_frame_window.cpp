#include "notices/edge_frame_window.h"
#include "shared/texts.h"

#include <algorithm>

namespace veltrum {

namespace {

// 0xRRGGBB as the toolkit's colour (0xBBGGRR).
ui::Color fromRgb(uint32_t rgb) {
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// The four strips inside r, each at most kEdgeFrameWidth thick: the top and bottom ones run the
// whole width, the sides between them. Along a monitor's edges a frame outside the rectangle
// would be off the screen.
std::array<Rect, 4> stripsOf(const Rect& r) {
    const int w = std::max(0, r.width()), h = std::max(0, r.height());
    const int across = std::min(kEdgeFrameWidth, h / 2 + h % 2);
    const int down = std::min(kEdgeFrameWidth, w / 2 + w % 2);
    const int l = r.left, t = r.top;
    return {
        Rect{l, t, l + w, t + across},                        // top
        Rect{l, t + h - across, l + w, t + h},                // bottom
        Rect{l, t + across, l + down, t + h - across},        // left
        Rect{l + w - down, t + across, l + w, t + h - across},  // right
    };
}

}  // namespace

EdgeFrameWindow::EdgeFrameWindow()
    : edges_{ui::Form("edgeFrameTop"), ui::Form("edgeFrameBottom"), ui::Form("edgeFrameLeft"),
             ui::Form("edgeFrameRight")} {
    for (ui::Form& f : edges_) {
        f.borderStyle = ui::BorderStyle::None;
        f.toolWindow = true;        // no taskbar button, no task-switcher entry
        f.scaled = false;           // one unit is one screen pixel
        f.topMost = true;
        f.activateOnShow = false;   // shown without taking the focus
        f.clickThrough = true;      // every click reaches the window below
        f.applyStyle();
    }
    showTexts();
}

void EdgeFrameWindow::showTexts() {
    for (ui::Form& f : edges_) f.setCaption(tr(Text::ProductName));
}

void EdgeFrameWindow::showFrame(const Rect& r, uint32_t rgb) {
    const ui::Color color = fromRgb(rgb);
    const std::array<Rect, 4> strips = stripsOf(r);
    for (size_t i = 0; i < edges_.size(); ++i) {
        ui::Form& f = edges_[i];
        // Setting the same colour or place again changes nothing: a move only places the strips.
        f.setColor(color);
        f.setBounds(strips[i]);
        const bool empty = strips[i].width() <= 0 || strips[i].height() <= 0;
        if (empty && f.visible()) f.hide();
        if (!empty && !f.visible()) f.show();
    }
    framed_ = r;
    shown_ = true;
}

void EdgeFrameWindow::hideFrame() {
    for (ui::Form& f : edges_) {
        if (f.visible()) f.hide();
    }
    shown_ = false;
}

}  // namespace veltrum
