// The system's display devices (outputs of the display adapters) and their current modes.
#pragma once

#include <optional>
#include <string>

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

class DisplayDevices {
public:
    virtual ~DisplayDevices() = default;
    // The device at an index of the system's list (0, 1, ...); nothing when there is no such
    // device or it cannot be read.
    virtual std::optional<DisplayDevice> device(int index) = 0;
    // The device's current mode; nothing when the system reports none (an output that is off).
    virtual std::optional<DisplayMode> currentMode(const std::string& deviceName) = 0;
};

}  // namespace veltrum
