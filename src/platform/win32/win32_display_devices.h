// The display devices over EnumDisplayDevicesW and EnumDisplaySettingsW, their monitors over
// EnumDisplayMonitors and GetMonitorInfoW.
#pragma once

#include "platform/display_devices.h"

namespace veltrum::win32 {

class Win32DisplayDevices : public DisplayDevices {
public:
    std::optional<DisplayDevice> device(int index) override;
    std::optional<DisplayMode> currentMode(const std::string& deviceName) override;
    std::vector<DisplayMonitor> monitors() override;
};

}  // namespace veltrum::win32
