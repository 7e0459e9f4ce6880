// Cursor confinement and the screens over Xlib, XFixes and RandR.
//
// A lock is four pointer barriers, one on each edge of the area, each letting the pointer cross
// towards the inside only and reaching from beyond one end of the screen to beyond the other: a
// barrier that ends at the area's corner can be passed at that corner by a fast diagonal move.
// Barriers hold back relative motion only; an absolute move (a tablet, XTest) or another
// program's XWarpPointer passes them, so every confinement also reads the pointer and warps it
// back to the nearest point inside. Never a pointer grab: it would take the pointer's events
// from every other program and fail while another one (a menu, a game) holds a grab.
//
// Desktop coordinates have their origin at the primary monitor's top-left corner, as on Windows;
// X root coordinates start at the screen's corner. The two differ when a monitor lies left of or
// above the primary one.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"

namespace veltrum::x11 {

class X11Screens : public Screens {
public:
    // Reads the monitors and asks for RandR's screen and monitor notifications on the root.
    explicit X11Screens(X11Connection& x);
    ~X11Screens() override;
    X11Screens(const X11Screens&) = delete;
    X11Screens& operator=(const X11Screens&) = delete;

    void confineCursor(const Rect& r) override;
    void releaseCursor() override;
    Point cursorPos() override;
    int monitorCount() override;
    std::optional<Rect> monitorBounds(int index) override;
    Size primaryScreenSize() override;
    Rect virtualScreen() override;

    // The screen changed (a RandR notification): the monitors are read again, and a confinement
    // in force gets its barriers made again.
    void screenChanged();
    // Whether an event from the connection is a RandR notification.
    bool isScreenChange(const XEvent& e) const;
    // The confinement in force (desktop coordinates), if any.
    std::optional<Rect> confinement() const { return confined_; }
    // A rectangle on the root in desktop coordinates.
    Rect toDesktop(const Rect& onRoot) const;
    // How many times the pointer was found outside the area and warped back.
    uint64_t warpsBack() const { return warpsBack_; }

private:
    void readMonitors();
    void makeBarriers();
    void removeBarriers();
    // Reads the pointer and warps it back inside the confinement when it is outside.
    void bringPointerBack();

    X11Connection& x_;
    // Root coordinates, the primary monitor first; never empty (the whole screen without RandR).
    std::vector<Rect> monitors_;
    std::optional<Rect> confined_;  // desktop coordinates
    std::array<PointerBarrier, 4> barriers_{};
    uint64_t warpsBack_ = 0;
};

}  // namespace veltrum::x11
