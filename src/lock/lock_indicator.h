// The edge indicator: a thin frame around the rectangle a lock holds the cursor in, following it,
// hidden while a full-screen window covers a monitor the rectangle is on (a frame over a
// full-screen game would cost it its fast way to the screen).
#pragma once

#include <cstdint>
#include <optional>

#include "lock/lock_engine.h"
#include "platform/desktop.h"

namespace veltrum {

// The window that draws the frame. It never takes the focus and lets every click through.
class EdgeFrameView {
public:
    virtual ~EdgeFrameView() = default;
    // The frame's outer edge runs along r's edges; rgb is 0xRRGGBB.
    virtual void showFrame(const Rect& r, uint32_t rgb) = 0;
    virtual void hideFrame() = 0;
};

class LockIndicator {
public:
    LockIndicator(const LockEngine& engine, Screens& screens, TopWindows& windows);

    void attachView(EdgeFrameView& view) { view_ = &view; }
    // [Advanced] Indicator and IndicatorColor.
    void setOptions(bool on, uint32_t rgb);
    // After every tick and every change of the lock: shows, moves or hides the frame. A frame
    // already where it should be is left alone.
    void update();

    // The rectangle the lock holds the cursor in now; nothing while no lock is on or its
    // rectangle cannot be had (a monitor gone, the window minimised or lost).
    std::optional<Rect> lockedRect() const;

private:
    bool coveredByFullScreen(const Rect& r) const;
    void show(const Rect& r);
    void hide();

    const LockEngine& engine_;
    Screens& screens_;
    TopWindows& windows_;
    EdgeFrameView* view_ = nullptr;
    bool on_ = false;
    uint32_t rgb_ = 0xFF0000;
    std::optional<Rect> shown_;
    uint32_t shownRgb_ = 0;
};

}  // namespace veltrum
