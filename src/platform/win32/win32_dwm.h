// What the desktop window manager tells of a top-level window. dwmapi.dll is loaded from the
// system folder only; where it or its answer is missing (no window manager, as under Wine) the
// callers go on without it.
#pragma once

#include <windows.h>

#include <optional>

namespace veltrum::win32 {

// The visible frame, without the invisible resize borders that GetWindowRect includes
// (DWMWA_EXTENDED_FRAME_BOUNDS); nothing when the window manager answers nothing or an empty
// rectangle.
std::optional<RECT> extendedFrameBounds(HWND w);

// Whether the window is cloaked (DWMWA_CLOAKED): visible to the system but not shown to the user,
// as a window on another virtual desktop, a suspended app or parts of the shell.
bool isCloaked(HWND w);

}  // namespace veltrum::win32
