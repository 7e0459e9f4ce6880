#include "lock/lock_indicator.h"

namespace veltrum {

LockIndicator::LockIndicator(Screens& screens, TopWindows& windows)
    : screens_(screens), windows_(windows) {}

void LockIndicator::setOptions(bool on, uint32_t rgb) {
    on_ = on;
    rgb_ = rgb & 0xFFFFFF;
    update();
}

void LockIndicator::lockStateChanged(const LockState& state) {
    held_ = state.cursorHeld() ? state.held : std::nullopt;
    update();
}

bool LockIndicator::coveredByFullScreen(const Rect& r) const {
    for (int i = 0; i < screens_.monitorCount(); ++i) {
        const auto m = screens_.monitorBounds(i);
        if (m && !isEmpty(intersection(*m, r)) && windows_.fullScreenWindowCovers(*m)) return true;
    }
    return false;
}

void LockIndicator::update() {
    if (!view_) return;
    if (!on_ || !held_ || isEmpty(*held_) || coveredByFullScreen(*held_)) {
        hide();
        return;
    }
    show(*held_);
}

void LockIndicator::show(const Rect& r) {
    if (shown_ == r && shownRgb_ == rgb_) return;
    view_->showFrame(r, rgb_);
    shown_ = r;
    shownRgb_ = rgb_;
}

void LockIndicator::hide() {
    if (!shown_) return;
    view_->hideFrame();
    shown_.reset();
}

}  // namespace veltrum
