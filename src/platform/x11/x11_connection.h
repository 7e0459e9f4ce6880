// The connection to the X server that the X11 services share, with the extensions they use.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace veltrum::x11 {

class X11Connection {
public:
    // Opens the display named by `name`, or $DISPLAY when it is empty; check open() afterwards.
    explicit X11Connection(const std::string& name = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool open() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    Window root() const { return root_; }
    // The connection's descriptor, for poll().
    int fd() const;

    // XFixes 5 (pointer barriers) and RandR 1.5 (monitors): without them there is no lock.
    bool hasBarriers() const { return fixesMajor_ >= 5; }
    bool hasMonitors() const { return randrMajor_ > 1 || (randrMajor_ == 1 && randrMinor_ >= 5); }
    int randrEventBase() const { return randrEvent_; }

private:
    Display* display_ = nullptr;
    Window root_ = 0;
    int fixesMajor_ = 0;
    int randrEvent_ = 0;
    int randrMajor_ = 0;
    int randrMinor_ = 0;
};

// Catches the X errors of the requests made while it lives (the default handler ends the
// process); error() tells the first one's code, 0 for none. Not for use from two threads.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits for the server's answer to every request made so far, then tells the first error.
    int error();

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace veltrum::x11
