// The edge indicator: a thin frame around the rectangle a lock holds the cursor in (the user's
// lock or an auto-lock), exactly as the published lock state holds it, following it, hidden while
// the cursor is free for now and while a full-screen window covers a monitor the rectangle is on
// (a frame over a full-screen game would cost it its fast way to the screen).
#pragma once

#include <cstdint>
#include <optional>

#include "lock/lock_state.h"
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

class LockIndicator final : public LockStateListener {
public:
    LockIndicator(Screens& screens, TopWindows& windows);

    void attachView(EdgeFrameView& view) { view_ = &view; }
    // [Advanced] Indicator and IndicatorColor.
    void setOptions(bool on, uint32_t rgb);

    // LockStateListener: shows, moves or hides the frame. A frame already where it should be is
    // left alone; a full-screen window in front is looked for again at every tick.
    void lockStateChanged(const LockState& state) override;
    void lockTicked(const LockState& state) override { lockStateChanged(state); }

private:
    void update();
    bool coveredByFullScreen(const Rect& r) const;
    void show(const Rect& r);
    void hide();

    Screens& screens_;
    TopWindows& windows_;
    EdgeFrameView* view_ = nullptr;
    bool on_ = false;
    uint32_t rgb_ = 0xFF0000;
    std::optional<Rect> held_;  // the rectangle the cursor is held in now
    std::optional<Rect> shown_;
    uint32_t shownRgb_ = 0;
};

}  // namespace veltrum
