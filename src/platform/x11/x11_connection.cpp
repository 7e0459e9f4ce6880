#include "platform/x11/x11_connection.h"

#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

namespace veltrum::x11 {

X11Connection::X11Connection(const std::string& name)
    : display_(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {
    if (!display_) return;
    root_ = DefaultRootWindow(display_);
    int event = 0, error = 0;
    if (XFixesQueryExtension(display_, &event, &error)) {
        int minor = 0;
        XFixesQueryVersion(display_, &fixesMajor_, &minor);
    }
    if (XRRQueryExtension(display_, &randrEvent_, &error))
        XRRQueryVersion(display_, &randrMajor_, &randrMinor_);
}

X11Connection::~X11Connection() {
    if (display_) XCloseDisplay(display_);
}

int X11Connection::fd() const { return display_ ? ConnectionNumber(display_) : -1; }

namespace {
int firstError = 0;
int recordError(Display*, XErrorEvent* e) {
    if (firstError == 0) firstError = e->error_code;
    return 0;
}
}  // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    firstError = 0;
    previous_ = XSetErrorHandler(recordError);
}

ErrorTrap::~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

int ErrorTrap::error() {
    XSync(display_, False);
    return firstError;
}

}  // namespace veltrum::x11
