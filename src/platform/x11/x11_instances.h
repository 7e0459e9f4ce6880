// One running copy per executable path per display: the first copy owns an X selection named
// after its path (ownership ends with its connection, so a crashed copy leaves nothing behind);
// a second start finds the owner, sends it a hand-over message and ends.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"

namespace veltrum::x11 {

class X11Instances : public InstanceGuard {
public:
    explicit X11Instances(X11Connection& x) : x_(x) {}
    ~X11Instances() override;

    // The X11 program takes no commands yet: a later start only tells this copy it came.
    Claim claim(const std::string& exePath, std::string_view command) override;
    void publish(WindowHandle) override {}  // no windows of its own on X11 yet
    void listen(std::function<bool(std::string_view)>) override {}

    // Whether an event is a later start's hand-over to this copy.
    bool isHandOver(const XEvent& e) const;
    // Whether an event tells that a copy started at the same moment took the claim over.
    bool lostClaim(const XEvent& e) const;

private:
    X11Connection& x_;
    Window window_ = 0;
    Atom handOver_ = 0;
};

}  // namespace veltrum::x11
