// Other programs' top-level windows.
#include "platform/win32/win32_windows.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/handles.h"
#include "platform/win32/win32_dwm.h"

namespace veltrum::win32 {
namespace {

Rect toRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

std::optional<Rect> Win32Windows::windowRect(WindowHandle w) {
    if (!isWindow(w)) return std::nullopt;
    RECT r;
    if (!GetWindowRect(toHwnd(w), &r)) return std::nullopt;
    return toRect(r);
}

std::optional<WindowFrame> Win32Windows::windowFrame(WindowHandle w) {
    if (!isWindow(w)) return std::nullopt;
    const HWND h = toHwnd(w);
    RECT outer;
    if (!GetWindowRect(h, &outer)) return std::nullopt;
    WindowFrame f;
    f.frame = toRect(extendedFrameBounds(h).value_or(outer));
    f.minimized = IsIconic(h) != FALSE;
    f.maximized = IsZoomed(h) != FALSE;
    if (f.maximized) {
        // The monitor the window was maximised on: the one it covers most.
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &info)) {
            f.monitor = toRect(info.rcMonitor);
            f.workArea = toRect(info.rcWork);
        } else {
            f.maximized = false;  // no monitor to cut it to: the frame as it is
        }
    }
    return f;
}

bool Win32Windows::isWindow(WindowHandle w) { return w != 0 && IsWindow(toHwnd(w)); }

std::optional<Rect> Win32Windows::clientRect(WindowHandle w) {
    if (!isWindow(w)) return std::nullopt;
    const HWND h = toHwnd(w);
    RECT c;
    if (!GetClientRect(h, &c)) return std::nullopt;
    // The rectangle as two points in one call: a right-to-left (mirrored) window's client x runs
    // from its right edge, and corner by corner the rectangle would come back inverted.
    SetLastError(ERROR_SUCCESS);
    if (MapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<POINT*>(&c), 2) == 0 &&
        GetLastError() != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return Rect{std::min(c.left, c.right), c.top, std::max(c.left, c.right), c.bottom};
}

bool Win32Windows::isWindowVisible(WindowHandle w) { return w != 0 && IsWindowVisible(toHwnd(w)); }

bool Win32Windows::fullScreenWindowCovers(const Rect& monitor) {
    const HWND front = GetForegroundWindow();
    if (!front || front == GetShellWindow() || !IsWindowVisible(front) || IsIconic(front)) {
        return false;
    }
    // The desktop's icons live in a worker window of the shell when the wallpaper is animated.
    wchar_t cls[16] = {};
    GetClassNameW(front, cls, 16);
    if (lstrcmpW(cls, L"WorkerW") == 0 || lstrcmpW(cls, L"Progman") == 0) return false;
    RECT outer{};
    if (!GetWindowRect(front, &outer)) return false;
    const LONG_PTR style = GetWindowLongPtrW(front, GWL_STYLE);
    return fullScreenOn(toRect(extendedFrameBounds(front).value_or(outer)), IsZoomed(front) != FALSE,
                        (style & WS_CAPTION) == WS_CAPTION, monitor);
}

}  // namespace veltrum::win32
