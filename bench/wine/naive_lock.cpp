// The naive cursor lock a tray lock is measured against: the empty tray program plus a 125 ms
// timer that calls ClipCursor at every tick, whether the clip is still there or not. A left click
// on the icon toggles the lock. The area is the command line's "left top right bottom"; a fifth
// word "bare" leaves the ClipCursor out: the timer alone, the floor of any 125 ms tick.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

constexpr UINT kTrayCallback = WM_APP + 1;
constexpr UINT_PTR kTimer = 1;
RECT area{100, 100, 900, 700};
bool locked = false;
bool bare = false;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case kTrayCallback:
            if (LOWORD(lp) == WM_LBUTTONUP) {
                locked = !locked;
                if (locked) {
                    SetTimer(hwnd, kTimer, 125, nullptr);
                } else {
                    KillTimer(hwnd, kTimer);
                    if (!bare) ClipCursor(nullptr);
                }
            }
            return 0;
        case WM_TIMER:
            if (!bare) ClipCursor(&area);
            return 0;
        case WM_CLOSE: {
            NOTIFYICONDATAW icon{};
            icon.cbSize = sizeof icon;
            icon.hWnd = hwnd;
            icon.uID = 1;
            Shell_NotifyIconW(NIM_DELETE, &icon);
            if (locked && !bare) ClipCursor(nullptr);
            PostQuitMessage(0);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR cmdLine, int) {
    RECT r;
    wchar_t word[8] = L"";
    const int n = std::swscanf(cmdLine, L"%ld %ld %ld %ld %7ls", &r.left, &r.top, &r.right,
                               &r.bottom, word);
    if (n >= 4) area = r;
    bare = n == 5 && std::wcscmp(word, L"bare") == 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"NaiveLockWindow";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, instance, nullptr);
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = hwnd;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    icon.uCallbackMessage = kTrayCallback;
    icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpyW(icon.szTip, L"Naive lock");
    Shell_NotifyIconW(NIM_ADD, &icon);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
