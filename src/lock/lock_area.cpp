/*
 * Works out the rectangle a lock confines the cursor to, from a set of monitors or from a window.
 * The monitor set's rectangle is cached against the monitor count and the virtual screen, while a
 * window is measured anew at each call, since it can move between ticks. Failures come back as an
 * empty optional with a hint, or as a state in WindowArea.
 */
#include "lock/lock_area.h"

#include "lock/monitor_set.h"

namespace veltrum {

LockArea::LockArea(Screens& screens, TopWindows& windows, DisplayDevices& displays)
    : screens_(screens), windows_(windows), displays_(displays) {}

std::optional<Rect> LockArea::monitors(const std::vector<int>& numbers, std::string& endHint) {
    const int count = screens_.monitorCount();
    const Rect screen = screens_.virtualScreen();
    // The numbers are not compared with those of the cached set, so forgetLayout must come before
    // asking for a different set, as startUserLock does.
    if (!monitorAreaKnown_ || count != layoutCount_ || screen != layoutScreen_) {
        const MonitorSetArea area = monitorSetArea(displays_, numbers);
        if (!area.ok()) {
            endHint = area.fault == MonitorSetArea::Fault::Missing
                          ? monitorGoneHint(area.monitor)
                          : monitorSetHint(numbers, false);
            // Left unknown, the set is looked up again at the next call even if count and screen
            // stay the same.
            monitorAreaKnown_ = false;
            return std::nullopt;
        }
        monitorArea_ = area.area;
        layoutCount_ = count;
        layoutScreen_ = screen;
        monitorAreaKnown_ = true;
    }
    return monitorArea_;
}

WindowArea LockArea::window(WindowHandle w, AutoLockArea part) {
    WindowArea a;
    const auto frame = windows_.windowFrame(w);
    // Seen starts as Lost, so returning the untouched area reports the window as gone.
    if (!frame) return a;
    if (!windows_.isWindowVisible(w)) {
        a.seen = WindowArea::Seen::Hidden;
        return a;
    }
    a.window = frame->visible();
    a.rect = a.window;
    if (frame->minimized) {
        // Minimised, the window sits far off the screens (about -32000, -32000), where Windows
        // would pin the cursor in an empty clip at the nearest corner.
        a.seen = WindowArea::Seen::Away;
        return a;
    }
    if (part == AutoLockArea::ClientArea) {
        if (const auto client = windows_.clientRect(w)) a.rect = *client;
    } else if (part == AutoLockArea::Monitor) {
        a.rect = monitorOf(a.window);
    }
    a.seen = isEmpty(intersection(a.rect, screens_.virtualScreen())) ? WindowArea::Seen::Away
                                                                       : WindowArea::Seen::Held;
    return a;
}

Rect LockArea::monitorOf(const Rect& window) {
    Rect best = screens_.virtualScreen();
    // Below zero, so that a monitor sharing nothing with the window (area 0) still replaces the
    // virtual screen, which remains only when no monitor gives its bounds.
    int64_t bestArea = -1;
    const int count = screens_.monitorCount();
    for (int i = 0; i < count; ++i) {
        const auto m = screens_.monitorBounds(i);
        if (!m) continue;
        const Rect shared = intersection(*m, window);
        const int64_t area = isEmpty(shared) ? 0
                                             : int64_t{shared.right - shared.left} *
                                                   (shared.bottom - shared.top);
        // Strictly greater: on a tie the monitor listed first stays. A window from x 1800 to 2200
        // across a border at 1920 shares 120 columns with the left monitor and 280 with the right,
        // so the right one wins.
        if (area > bestArea) {
            best = *m;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace veltrum
