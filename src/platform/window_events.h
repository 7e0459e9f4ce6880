// What the system tells about windows as it happens: the foreground window changing, the one
// window the program follows moving, resizing, minimised, hidden or destroyed, and the user's
// desktop coming back (from the secure desktop, a display layout change).
#pragma once

#include "platform/geometry.h"

namespace veltrum {

// What happened to the followed window.
enum class WindowChange { Moved, Minimized, Restored, Hidden, Destroyed };

class WindowEventSink {
public:
    virtual ~WindowEventSink() = default;
    // The window in front, at each event the system sends about the foreground (a focus change
    // inside the same window, an uncloaked window in front): the same window may be told again,
    // and the sink tells a change from what it last saw; 0 when none is in front.
    virtual void foregroundChanged(WindowHandle w) = 0;
    virtual void followedWindowChanged(WindowHandle w, WindowChange change) = 0;
    // The user's desktop is back: the input desktop switched back from the secure desktop (the
    // elevation prompt, Ctrl+Alt+Del) or the display layout changed. A clip may have been lost.
    virtual void desktopBack() = 0;
};

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Starts telling sink of the desktop's return (0 stops all telling). Until watchForeground,
    // no foreground change is told.
    virtual void listen(WindowEventSink* sink) = 0;
    // Tells foreground changes while on. Off, the program hears nothing when the user switches
    // programs.
    virtual void watchForeground(bool on) = 0;
    // Follows one window's place and state (0 follows none).
    virtual void follow(WindowHandle w) = 0;
    // The window in front now; 0 when none is.
    virtual WindowHandle foregroundWindow() = 0;
};

}  // namespace veltrum
