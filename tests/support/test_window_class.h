// The window classes of the tests' own windows (Windows only): one registration per process under
// the class's name, whichever test makes the first window of it.
#pragma once

#include <windows.h>

namespace veltrum::test {

struct TestWindowClass {
    const wchar_t* name;
    WNDPROC proc = DefWindowProcW;
    HBRUSH background = nullptr;
    HICON icon = nullptr;       // the class's large icon
    HICON smallIcon = nullptr;  // and its small one
};

// Registers the class unless a class of that name is registered already; its name for
// CreateWindowExW, or nullptr when the system refused it.
inline const wchar_t* registerTestClass(const TestWindowClass& c) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = c.proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = c.background;
    wc.hIcon = c.icon;
    wc.hIconSm = c.smallIcon;
    wc.lpszClassName = c.name;
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    return c.name;
}

}  // namespace veltrum::test
