// What the two reference programs share: a hidden window with one icon in the notification area
// and the message loop around it. The icon's clicks arrive as kTrayCallback; WM_CLOSE to the
// window removes the icon and ends the loop.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace bench {

// The message the icon's clicks arrive as (the figures' driver posts it too).
inline constexpr UINT kTrayCallback = WM_APP + 1;

inline void removeTrayIcon(HWND hwnd) {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = hwnd;
    icon.uID = 1;
    Shell_NotifyIconW(NIM_DELETE, &icon);
}

// The hidden window of a class of this name, run by `proc`, with its icon (the tip `tip`) added.
inline HWND makeTrayWindow(HINSTANCE instance, const wchar_t* className, WNDPROC proc,
                           const wchar_t* tip) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, className, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, instance, nullptr);
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = hwnd;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    icon.uCallbackMessage = kTrayCallback;
    icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpynW(icon.szTip, tip, static_cast<int>(sizeof icon.szTip / sizeof icon.szTip[0]));
    Shell_NotifyIconW(NIM_ADD, &icon);
    return hwnd;
}

// Dispatches messages until WM_QUIT.
inline int runMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace bench
