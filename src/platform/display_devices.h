// The system's display devices (outputs of the display adapters), their current modes and the
// monitors they show on the desktop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace veltrum {

struct DisplayDevice {
    std::string name;         // the system's name of the output, e.g. "\\.\DISPLAY1"
    std::string description;  // the adapter's description
    bool attachedToDesktop = false;
};

struct DisplayMode {
    int width = 0;  // pixels
    int height = 0;
    int bitsPerPixel = 0;
    // Where the output's top-left corner lies on the desktop (the primary monitor's is 0, 0).
    int left = 0;
    int top = 0;
};

// A monitor of the desktop: the display device that shows it and where it lies on the virtual
// screen, in the pixels the cursor's clip takes.
struct DisplayMonitor {
    std::string deviceName;  // as DisplayDevice::name, e.g. "\\.\DISPLAY1"
    Rect bounds;
};

// The display devices the windows look at, by index from 0 up to this many: every adapter's
// outputs, so a laptop with two graphics chips or a dock may show its second screen at index 4.
inline constexpr int kMostDisplayDevices = 64;

class DisplayDevices {
public:
    virtual ~DisplayDevices() = default;
    // The device at an index of the system's list (0, 1, ...); nothing when there is no such
    // device or it cannot be read.
    virtual std::optional<DisplayDevice> device(int index) = 0;
    // The device's current mode; nothing when the system reports none (an output that is off).
    virtual std::optional<DisplayMode> currentMode(const std::string& deviceName) = 0;
    // The desktop's monitors in the system's order; mirrored outputs show as one monitor, named
    // after one of them.
    virtual std::vector<DisplayMonitor> monitors() = 0;
};

}  // namespace veltrum
