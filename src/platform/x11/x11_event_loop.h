// The X11 program's event loop: the X connection's descriptor, a timerfd for the lock's tick and
// an eventfd for calls posted from other threads or signal handlers, in one poll(). It sleeps
// while nothing is due: no timer runs while the tick is stopped.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace veltrum::x11 {

class X11EventLoop {
public:
    explicit X11EventLoop(X11Connection& x);
    ~X11EventLoop();
    X11EventLoop(const X11EventLoop&) = delete;
    X11EventLoop& operator=(const X11EventLoop&) = delete;

    // Every event from the X connection goes here.
    std::function<void(XEvent&)> onEvent;
    // The tick: runs every `ms` milliseconds from startTicking until stopTicking.
    std::function<void()> onTick;
    void startTicking(int ms);
    void stopTicking();
    bool ticking() const { return ticking_; }

    // One more alarm for the toolkit's timers: onAlarm runs once at `when` (nothing: none set).
    // Setting it again replaces the earlier one.
    std::function<void()> onAlarm;
    void setAlarm(std::optional<std::chrono::steady_clock::time_point> when);

    // Runs `call` on the loop's thread; from any thread.
    void post(std::function<void()> call);

    // SIGINT, SIGTERM and SIGHUP end the loop as quit() does (through a signalfd in the poll).
    void quitOnSignals();

    // Runs until quit(); false when the X connection broke.
    bool run();
    // Dispatches what has arrived, waiting for something when nothing has: one turn of run();
    // false when the X connection broke or a signal asked to end (ended() then tells which).
    bool runOnce();
    bool ended() const { return ended_; }
    // Runs before each wait: the toolkit paints what it damaged.
    std::function<void()> beforeWait;
    void quit();
    // Dispatches the X events that have arrived, without waiting.
    void processPending();

private:
    void runPosted();

    X11Connection& x_;
    int timer_ = -1;
    int wake_ = -1;
    int signals_ = -1;
    int alarm_ = -1;
    bool ended_ = false;
    bool ticking_ = false;
    bool quit_ = false;
    std::mutex postedLock_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace veltrum::x11
