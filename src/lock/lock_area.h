// The area a lock holds the cursor in, found again at every tick: a monitor's bounds, a set of
// monitors (with its layout cache), what the user sees of a window or its client area, or the
// monitor a window is on. Each answer says whether to hold, wait or end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/display_devices.h"
#include "settings/settings_files.h"

namespace veltrum {

// A window's area, and what became of the window.
struct WindowArea {
    enum class Seen {
        Held,    // `rect` is the part of the window held; `window` what the user sees of it
        Lost,    // no such window any more
        Hidden,  // not visible
        Away,    // minimised, or lying off the screens
    };
    Seen seen = Seen::Lost;
    Rect rect;
    Rect window;
};

class LockArea {
public:
    LockArea(Screens& screens, TopWindows& windows, DisplayDevices& displays);

    // Monitor `index` of the system's list (0 or 1 for the options' monitor modes); nothing when
    // it went away.
    std::optional<Rect> monitor(int index) { return screens_.monitorBounds(index); }
    // The rectangle of monitors numbered as the monitor details window numbers them; nothing
    // when a monitor is gone or they no longer make one rectangle, with the tray hint that says
    // so in `endHint`. Found again only when the layout changed (or forgetLayout was called), so
    // a tick asks the display devices nothing while the layout stays.
    std::optional<Rect> monitors(const std::vector<int>& numbers, std::string& endHint);
    // The monitors are found again at the next ask: a new lock, or the displays changed.
    void forgetLayout() { monitorAreaKnown_ = false; }
    // The window's area: its visible frame, its client area (where the system answers one) or
    // the monitor that shows the most of it.
    WindowArea window(WindowHandle w, AutoLockArea part);
    // The monitor that shows the most of the rectangle; the nearest by its corner when none does.
    Rect monitorOf(const Rect& window);

private:
    Screens& screens_;
    TopWindows& windows_;
    DisplayDevices& displays_;
    bool monitorAreaKnown_ = false;
    Rect monitorArea_;
    int layoutCount_ = 0;
    Rect layoutScreen_;
};

}  // namespace veltrum
