// Cursor and screens, top-level windows, the shell and the Run key.
#include "platform/win32/win32_desktop.h"

#include <shellapi.h>

#include <array>

#include "platform/win32/text.h"

namespace veltrum::win32 {
namespace {

Rect toRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// Monitors in the order the system enumerates them, collected without touching the heap: the
// lock tick asks for them eight times a second.
struct MonitorList {
    std::array<RECT, 32> bounds{};
    int count = 0;
};

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<MonitorList*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        list.bounds[static_cast<size_t>(list.count++)] = info.rcMonitor;
    }
    return list.count < static_cast<int>(list.bounds.size());
}

MonitorList monitors() {
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Write-only, and the 64-bit view of the key whatever the process.
constexpr REGSAM kRunAccess = KEY_WRITE | KEY_WOW64_64KEY;
static_assert(kRunAccess == 0x20106);

}  // namespace

void Win32Desktop::clipCursor(const RECT* r) {
    ++clipCalls_;
    ClipCursor(r);
}

void Win32Desktop::confineCursor(const Rect& r) {
    // Each ClipCursor sends a mouse move to the foreground program and, under Wine, grabs the
    // pointer again, so a clip that is still the one set here is left alone.
    if (clipKnown_ && r == clipRequested_) {
        RECT now;
        if (GetClipCursor(&now) && EqualRect(&now, &clipApplied_)) return;
    }
    const RECT rc{r.left, r.top, r.right, r.bottom};
    clipCursor(&rc);
    clipRequested_ = r;
    clipKnown_ = GetClipCursor(&clipApplied_) != FALSE;
    // Another program's release can land between the set and the read-back (Wine hands it to
    // the clipping process asynchronously): a read-back of the whole screen for a smaller
    // rectangle is that release, not our clip, and must not pass for intact at the next tick.
    const Rect v = virtualScreen();
    const bool coversScreen =
        r.left <= v.left && r.top <= v.top && r.right >= v.right && r.bottom >= v.bottom;
    if (!coversScreen && Rect{clipApplied_.left, clipApplied_.top, clipApplied_.right,
                              clipApplied_.bottom} == v) {
        clipKnown_ = false;
    }
}

void Win32Desktop::releaseCursor() {
    clipCursor(nullptr);
    clipKnown_ = false;
}

Point Win32Desktop::cursorPos() {
    POINT p{};
    if (!GetCursorPos(&p)) return {};
    return Point{p.x, p.y};
}

int Win32Desktop::monitorCount() { return monitors().count; }

std::optional<Rect> Win32Desktop::monitorBounds(int index) {
    const MonitorList list = monitors();
    if (index < 0 || index >= list.count) return std::nullopt;
    return toRect(list.bounds[static_cast<size_t>(index)]);
}

Size Win32Desktop::primaryScreenSize() {
    return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect Win32Desktop::virtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::optional<Rect> Win32Desktop::windowRect(WindowHandle w) {
    if (!isWindow(w)) return std::nullopt;
    RECT r;
    if (!GetWindowRect(toHwnd(w), &r)) return std::nullopt;
    return toRect(r);
}

bool Win32Desktop::isWindow(WindowHandle w) { return w != 0 && IsWindow(toHwnd(w)); }

bool Win32Desktop::isWindowVisible(WindowHandle w) { return w != 0 && IsWindowVisible(toHwnd(w)); }

bool Win32Desktop::setRunValue(std::string_view name, std::string_view data) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, kRunAccess, &key) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring value = toWide(data);
    const auto size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(key, toWide(name).c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(value.c_str()), size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool Win32Desktop::deleteRunValue(std::string_view name) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE, kRunAccess,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS status = RegDeleteValueW(key, toWide(name).c_str());
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void Win32Desktop::openDocument(std::string_view target) {
    ShellExecuteW(nullptr, nullptr, toWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace veltrum::win32
