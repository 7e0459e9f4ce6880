#include "platform/win32/win32_display_devices.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace veltrum::win32 {

namespace {

// A field up to its first zero character, at most its whole width: the system fills a name that
// is as long as the field without a terminating zero.
template <size_t N>
std::string field(const wchar_t (&chars)[N]) {
    return toUtf8(std::wstring_view(chars, wcsnlen(chars, N)));
}

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<std::vector<DisplayMonitor>*>(data);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        list.push_back({field(info.szDevice), Rect{r.left, r.top, r.right, r.bottom}});
    }
    return TRUE;
}

}  // namespace

std::optional<DisplayDevice> Win32DisplayDevices::device(int index) {
    if (index < 0) return std::nullopt;
    DISPLAY_DEVICEW d{};
    d.cb = sizeof(d);
    if (!EnumDisplayDevicesW(nullptr, static_cast<DWORD>(index), &d,
                             EDD_GET_DEVICE_INTERFACE_NAME)) {
        return std::nullopt;
    }
    return DisplayDevice{field(d.DeviceName), field(d.DeviceString),
                         (d.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0};
}

std::optional<DisplayMode> Win32DisplayDevices::currentMode(const std::string& deviceName) {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsW(toWide(deviceName).c_str(), ENUM_CURRENT_SETTINGS, &mode)) {
        return std::nullopt;
    }
    // The current settings of an output on the desktop carry its place (DM_POSITION).
    const bool placed = (mode.dmFields & DM_POSITION) != 0;
    return DisplayMode{static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight),
                       static_cast<int>(mode.dmBitsPerPel),
                       placed ? static_cast<int>(mode.dmPosition.x) : 0,
                       placed ? static_cast<int>(mode.dmPosition.y) : 0};
}

std::vector<DisplayMonitor> Win32DisplayDevices::monitors() {
    std::vector<DisplayMonitor> list;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

}  // namespace veltrum::win32
