// A lock to chosen monitors: any monitor the system reports, or a set of monitors whose union is
// one rectangle (the system confines the cursor to one rectangle). Monitors are numbered as the
// monitor details window numbers them: monitor n is the display device at index n - 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_devices.h"
#include "platform/geometry.h"

namespace veltrum {

// "1,3": monitor numbers from 1, separated by commas, blanks allowed around them. The empty text
// is no monitor; nothing for a text that names no valid list (a number below 1, a stray
// character). Each number is kept once, in the order first given.
std::optional<std::vector<int>> parseMonitorNumbers(std::string_view text);
// The numbers as parseMonitorNumbers reads them: "1,3".
std::string formatMonitorNumbers(const std::vector<int>& numbers);

// The rectangle a lock to the monitors holds, or why there is none.
struct MonitorSetArea {
    enum class Fault {
        None,
        NoMonitor,        // no number given
        Missing,          // `monitor` is not reported, or is not part of the desktop
        NotOneRectangle,  // the monitors' union has a notch or a gap
    };
    Fault fault = Fault::None;
    Rect area;        // with Fault::None
    int monitor = 0;  // with Fault::Missing: the first number the system does not report
    bool ok() const { return fault == Fault::None; }
};
// Monitor n's rectangle is that of the system's monitor shown by display device n - 1 (matched by
// the device's name); an attached device that no monitor names (an output mirroring another)
// lies where its current mode places it.
MonitorSetArea monitorSetArea(DisplayDevices& displays, const std::vector<int>& numbers);

// Whether the rectangles together cover exactly their bounding rectangle (overlaps allowed, as
// mirrored outputs overlap); the bounding rectangle goes to `bounds`.
bool unionIsOneRectangle(const std::vector<Rect>& rects, Rect& bounds);

// The message that tells the user why the monitors cannot be locked to; empty when they can.
std::string monitorSetMessage(const MonitorSetArea& result, const std::vector<int>& numbers);
// The tray hints of a lock to monitors: "Monitor 3 [Locked]", "Monitors 1,3 [Unlocked]".
std::string monitorSetHint(const std::vector<int>& numbers, bool locked);
// The tray hint when a chosen monitor went away during the lock: "Monitor 3 is gone [Unlocked]".
std::string monitorGoneHint(int monitor);

}  // namespace veltrum
