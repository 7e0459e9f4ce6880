#include "lock/lock_indicator.h"

namespace veltrum {

LockIndicator::LockIndicator(const LockEngine& engine, Screens& screens, TopWindows& windows)
    : engine_(engine), screens_(screens), windows_(windows) {}

void LockIndicator::setOptions(bool on, uint32_t rgb) {
    on_ = on;
    rgb_ = rgb & 0xFFFFFF;
    update();
}

std::optional<Rect> LockIndicator::lockedRect() const {
    if (!engine_.locked()) return std::nullopt;
    const LockConfiguration& c = engine_.config();
    switch (c.selectedMode()) {
        case kUserDefined:
            return c.lockArea;
        case kMonitor1:
            return screens_.monitorBounds(0);
        case kMonitor2:
            return screens_.monitorBounds(1);
        case kApplication: {
            const auto frame = windows_.windowFrame(c.targetWindow);
            if (!frame || frame->minimized || !windows_.isWindowVisible(c.targetWindow)) {
                return std::nullopt;
            }
            return frame->visible();
        }
        default:
            return std::nullopt;
    }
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
    const std::optional<Rect> r = on_ ? lockedRect() : std::nullopt;
    if (!r || isEmpty(*r) || coveredByFullScreen(*r)) {
        hide();
        return;
    }
    show(*r);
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
