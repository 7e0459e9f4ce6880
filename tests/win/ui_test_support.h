// What the Win32 toolkit tests share: an application on the Win32 backend, waiting while the
// messages run, real input through SendInput, and reading pixels back from the screen.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/win32/win32_backend.h"

namespace veltrum::ui::win32::test {

// An application on the Win32 backend, for one test.
struct Win32App {
    Win32App() : app(backend) {
        app.title = "Veltrum Tools";
        ClipCursor(nullptr);  // another test may have left the cursor confined
    }
    Win32Backend backend;
    Application app;
};

// Runs the messages until pred() holds or the (generous) limit passes; returns pred().
inline bool waitUntil(Win32Backend& backend, const std::function<bool()>& pred,
                      int limitMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        backend.processMessages();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Runs the messages for a while (the screen catches up after a show or a paint).
inline void settle(Win32Backend& backend, int ms = 200) {
    const auto never = [] { return false; };
    waitUntil(backend, never, ms);
}

// A window's outer rectangle and client size, as the system reports them.
inline Rect windowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return {r.left, r.top, r.right, r.bottom};
}

inline Size clientSize(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return {r.right, r.bottom};
}

// --- input, as the user's ---

inline void sendMouse(DWORD flags, POINT at = {}) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_MOVE) {
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        in.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        in.mi.dx = (at.x * 65536 + w - 1) / w;
        in.mi.dy = (at.y * 65536 + h - 1) / h;
    }
    SendInput(1, &in, sizeof(in));
}

inline void moveMouse(POINT at) { sendMouse(MOUSEEVENTF_MOVE, at); }

inline void sendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // With its scan code, as a keyboard sends it: the hot-key field reads the key from it.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

// Presses the keys in order and releases them in reverse: a chord.
inline void pressKeys(std::initializer_list<WORD> keys) {
    for (WORD k : keys) sendKey(k, false);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) sendKey(*it, true);
}

// --- what is on the screen ---

// The centre of a control on the screen: its window's, or its rectangle in its form's window.
inline POINT screenCenter(Control& c) {
    if (HWND h = windowOf(c)) {
        RECT r{};
        GetWindowRect(h, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    const Rect r = c.rectInForm();
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(windowOf(*c.form()), &p);
    return p;
}

// The colour (0x00BBGGRR) of a screen pixel.
inline Color screenPixel(POINT at) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, 1, 1, screen, at.x, at.y, SRCCOPY);
    GdiFlush();
    const uint32_t argb = *static_cast<uint32_t*>(bits);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return Bitmap::toColor(argb);
}

// Visible top-level windows of this process with the class name.
inline std::vector<HWND> ownWindows(const wchar_t* className) {
    struct Search {
        const wchar_t* cls;
        std::vector<HWND> found;
    } search{className, {}};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            wchar_t cls[64] = {};
            GetClassNameW(h, cls, 64);
            if (pid == GetCurrentProcessId() && IsWindowVisible(h) && wcscmp(cls, s->cls) == 0) {
                s->found.push_back(h);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::wstring windowText(HWND h) {
    wchar_t text[512] = {};
    GetWindowTextW(h, text, 512);
    return text;
}

// The texts of a window's children (a message box's caption and message, its buttons).
inline std::vector<std::wstring> childTexts(HWND parent) {
    std::vector<std::wstring> texts;
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(windowText(h));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

}  // namespace veltrum::ui::win32::test
