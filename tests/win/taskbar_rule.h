// Whether the shell gives a window a taskbar button and a task-switcher entry: the rule the
// taskbar applies to top-level windows (visible; unowned, or marked WS_EX_APPWINDOW; not a tool
// window).
#pragma once

#include <windows.h>

namespace veltrum::test {

inline bool taskbarShows(HWND h) {
    if (!IsWindowVisible(h)) return false;
    const auto ex = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE));
    if (ex & WS_EX_TOOLWINDOW) return false;
    return GetWindow(h, GW_OWNER) == nullptr || (ex & WS_EX_APPWINDOW) != 0;
}

}  // namespace veltrum::test
