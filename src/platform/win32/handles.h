// Window handles between the program's plain type and the Windows API's.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/geometry.h"

namespace veltrum::win32 {

// Window handles carry 32 significant bits, also in a 64-bit process.
inline HWND toHwnd(WindowHandle h) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(h)); }
inline WindowHandle toHandle(HWND hwnd) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}

}  // namespace veltrum::win32
