// Other programs' top-level windows over Xlib: the outer rectangle as the user sees it, with the
// window manager's frame (_NET_FRAME_EXTENTS) and without the shadows that client-side decorations
// draw inside the window (_GTK_FRAME_EXTENTS).
#pragma once

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_screens.h"

namespace veltrum::x11 {

class X11Windows : public TopWindows {
public:
    // Rectangles are in desktop coordinates, converted by `screens`.
    X11Windows(X11Connection& x, X11Screens& screens) : x_(x), screens_(screens) {}

    // Asked afresh every time, so a moved window is followed at the next tick.
    std::optional<Rect> windowRect(WindowHandle w) override;
    // The outer rectangle, and minimised while the window manager says it is hidden
    // (_NET_WM_STATE_HIDDEN).
    std::optional<WindowFrame> windowFrame(WindowHandle w) override;
    bool isWindow(WindowHandle w) override;
    // Mapped and viewable (not withdrawn, not iconified by an unmap).
    bool isWindowVisible(WindowHandle w) override;
    // The X11 program shows no indicator yet.
    bool fullScreenWindowCovers(const Rect&) override { return false; }

private:
    X11Connection& x_;
    X11Screens& screens_;
};

}  // namespace veltrum::x11
