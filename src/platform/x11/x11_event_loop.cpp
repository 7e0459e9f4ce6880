#include "platform/x11/x11_event_loop.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace veltrum::x11 {

X11EventLoop::X11EventLoop(X11Connection& x)
    : x_(x),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      alarm_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

X11EventLoop::~X11EventLoop() {
    if (timer_ >= 0) close(timer_);
    if (wake_ >= 0) close(wake_);
    if (signals_ >= 0) close(signals_);
    if (alarm_ >= 0) close(alarm_);
}

void X11EventLoop::setAlarm(std::optional<std::chrono::steady_clock::time_point> when) {
    itimerspec at{};
    if (when) {
        // steady_clock is CLOCK_MONOTONIC; a time already past fires at once (zero disarms).
        const auto ns = std::max<int64_t>(
            1, std::chrono::duration_cast<std::chrono::nanoseconds>(when->time_since_epoch()).count());
        at.it_value.tv_sec = ns / 1000000000;
        at.it_value.tv_nsec = ns % 1000000000;
    }
    timerfd_settime(alarm_, TFD_TIMER_ABSTIME, &at, nullptr);
}

void X11EventLoop::quitOnSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    signals_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

void X11EventLoop::startTicking(int ms) {
    itimerspec period{};
    period.it_interval.tv_sec = ms / 1000;
    period.it_interval.tv_nsec = (ms % 1000) * 1000000L;
    period.it_value = period.it_interval;
    timerfd_settime(timer_, 0, &period, nullptr);
    ticking_ = true;
}

void X11EventLoop::stopTicking() {
    const itimerspec off{};
    timerfd_settime(timer_, 0, &off, nullptr);
    ticking_ = false;
}

void X11EventLoop::post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> hold(postedLock_);
        posted_.push_back(std::move(call));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
}

void X11EventLoop::quit() { quit_ = true; }

void X11EventLoop::runPosted() {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(wake_, &count, sizeof count);
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> hold(postedLock_);
        calls.swap(posted_);
    }
    for (auto& call : calls) call();
}

void X11EventLoop::processPending() {
    Display* d = x_.display();
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (onEvent) onEvent(e);
    }
}

bool X11EventLoop::run() {
    quit_ = false;
    ended_ = false;
    while (!quit_) {
        if (!runOnce()) return ended_;  // a signal ends well, a broken connection does not
    }
    return true;
}

bool X11EventLoop::runOnce() {
    processPending();
    if (quit_) return true;
    if (beforeWait) beforeWait();
    XFlush(x_.display());
    pollfd fds[5] = {{x_.fd(), POLLIN, 0}, {timer_, POLLIN, 0}, {wake_, POLLIN, 0},
                     {alarm_, POLLIN, 0}, {signals_, POLLIN, 0}};
    if (poll(fds, signals_ >= 0 ? 5 : 4, -1) < 0) return true;
    if (fds[0].revents & (POLLERR | POLLHUP)) return false;
    if (signals_ >= 0 && (fds[4].revents & POLLIN)) {
        signalfd_siginfo info;
        [[maybe_unused]] const ssize_t n = read(signals_, &info, sizeof info);
        ended_ = true;
        return false;
    }
    if (fds[2].revents & POLLIN) runPosted();
    if (fds[1].revents & POLLIN) {
        uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t n = read(timer_, &expirations, sizeof expirations);
        if (ticking_ && onTick) onTick();  // missed expirations make one tick, not a burst
    }
    if (fds[3].revents & POLLIN) {
        uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t n = read(alarm_, &expirations, sizeof expirations);
        if (onAlarm) onAlarm();
    }
    return true;
}

}  // namespace veltrum::x11
