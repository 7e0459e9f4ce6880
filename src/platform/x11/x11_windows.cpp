#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <array>

namespace veltrum::x11 {
namespace {

// A CARDINAL[4] property (left, right, top, bottom); zeros when the window has none. Format-32
// properties arrive as an array of long, whatever its size.
std::array<long, 4> extents(Display* d, Window w, const char* name) {
    std::array<long, 4> e{};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 4) {
        const long* values = reinterpret_cast<const long*>(data);
        for (size_t i = 0; i < 4; ++i) e[i] = values[i];
    }
    if (data) XFree(data);
    return e;
}

// Whether the window's _NET_WM_STATE holds the state `name`.
bool hasState(Display* d, Window w, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    const Atom wanted = XInternAtom(d, name, False);
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const long* atoms = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = Atom(atoms[i]) == wanted;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

std::optional<WindowFrame> X11Windows::windowFrame(WindowHandle w) {
    const auto outer = windowRect(w);
    if (!outer) return std::nullopt;
    // The window manager maximises inside the work area and the frame is the one drawn: the
    // rectangle needs no cutting, so the window is never reported maximised.
    WindowFrame frame;
    frame.frame = *outer;
    ErrorTrap trap(x_.display());
    frame.minimized = hasState(x_.display(), w, "_NET_WM_STATE_HIDDEN");
    return frame;
}

bool X11Windows::isWindow(WindowHandle w) {
    if (w == 0) return false;
    ErrorTrap trap(x_.display());
    XWindowAttributes a;
    return XGetWindowAttributes(x_.display(), w, &a) != 0 && trap.error() == 0;
}

bool X11Windows::isWindowVisible(WindowHandle w) {
    if (w == 0) return false;
    ErrorTrap trap(x_.display());
    XWindowAttributes a;
    return XGetWindowAttributes(x_.display(), w, &a) != 0 && trap.error() == 0 &&
           a.map_state == IsViewable;
}

std::optional<Rect> X11Windows::windowRect(WindowHandle w) {
    if (w == 0) return std::nullopt;
    Display* d = x_.display();
    ErrorTrap trap(d);
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(d, w, &a) ||
        !XTranslateCoordinates(d, w, x_.root(), 0, 0, &x, &y, &child) || trap.error() != 0)
        return std::nullopt;
    const auto frame = extents(d, w, "_NET_FRAME_EXTENTS");
    const auto shadow = extents(d, w, "_GTK_FRAME_EXTENTS");
    const Rect onRoot{static_cast<int32_t>(x - frame[0] + shadow[0]),
                      static_cast<int32_t>(y - frame[2] + shadow[2]),
                      static_cast<int32_t>(x + a.width + frame[1] - shadow[1]),
                      static_cast<int32_t>(y + a.height + frame[3] - shadow[3])};
    return screens_.toDesktop(onRoot);
}

}  // namespace veltrum::x11
