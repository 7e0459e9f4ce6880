// The window class of a service's hidden windows, registered once per process.
#pragma once

#include <windows.h>

namespace veltrum::win32 {

// A second set of services finds the class registered already: the refusal is harmless.
inline void registerWindowClass(const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace veltrum::win32
