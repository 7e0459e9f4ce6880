#include "ui/timer.h"

#include "ui/application.h"

namespace veltrum::ui {

Timer::Timer(int intervalMs, bool enabled)
    : interval_(intervalMs), enabled_(enabled), peer_(app().backend().createTimerPeer(*this)) {}

Timer::~Timer() = default;

void Timer::setInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (peer_) peer_->update();
}

void Timer::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (peer_) peer_->update();
}

void Timer::fire() {
    if (!enabled_ || !onTimer) return;
    const std::function<void()> handler = onTimer;
    app().handle(handler);
}

}  // namespace veltrum::ui
