// The edge indicator: a thin frame of one colour along the inside of the locked rectangle, drawn
// by four thin windows, one per edge. Nothing covers the inside, so no picture of the area is ever
// made: each window is a strip of one colour, and moving or sizing the frame only places them.
// Each strip lets every click through to the window below, never takes the focus, is on top of
// other windows and has no taskbar button or task-switcher entry.
#pragma once

#include <array>
#include <cstdint>

#include "lock/lock_indicator.h"
#include "ui/form.h"

namespace veltrum {

// The frame's width in pixels.
inline constexpr int kEdgeFrameWidth = 3;

class EdgeFrameWindow : public EdgeFrameView {
public:
    enum Edge { Top, Bottom, Left, Right };

    EdgeFrameWindow();

    // EdgeFrameView
    // The windows' caption in the program's language.
    void showTexts();
    void showFrame(const Rect& r, uint32_t rgb) override;
    void hideFrame() override;

    bool shown() const { return shown_; }
    // The rectangle framed while shown.
    const Rect& framed() const { return framed_; }
    // The strip along one edge, in screen pixels.
    ui::Form& edge(Edge e) { return edges_[e]; }
    const std::array<ui::Form, 4>& edges() const { return edges_; }

private:
    std::array<ui::Form, 4> edges_;
    Rect framed_;
    bool shown_ = false;
};

}  // namespace veltrum
