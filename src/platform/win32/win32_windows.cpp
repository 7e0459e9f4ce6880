// Other programs' top-level windows.
#include "platform/win32/win32_windows.h"

#include <windows.h>

#include "platform/win32/handles.h"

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

bool Win32Windows::isWindow(WindowHandle w) { return w != 0 && IsWindow(toHwnd(w)); }

bool Win32Windows::isWindowVisible(WindowHandle w) { return w != 0 && IsWindowVisible(toHwnd(w)); }

}  // namespace veltrum::win32
