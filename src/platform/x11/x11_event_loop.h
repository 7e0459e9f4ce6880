// The X11 program's event loop: the X connection's descriptor, a timerfd for the lock's tick and
// an eventfd for calls posted from other threads or signal handlers, in one poll(). It sleeps
// while nothing is due: no timer runs while the tick is stopped.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <mutex>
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

    // Runs `call` on the loop's thread; from any thread.
    void post(std::function<void()> call);

    // SIGINT, SIGTERM and SIGHUP end the loop as quit() does (through a signalfd in the poll).
    void quitOnSignals();

    // Runs until quit(); false when the X connection broke.
    bool run();
    void quit();
    // Dispatches the X events that have arrived, without waiting.
    void processPending();

private:
    void runPosted();

    X11Connection& x_;
    int timer_ = -1;
    int wake_ = -1;
    int signals_ = -1;
    bool ticking_ = false;
    bool quit_ = false;
    std::mutex postedLock_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace veltrum::x11
