// The naive cursor lock a tray lock is measured against: the empty tray program plus a 125 ms
// timer that calls ClipCursor at every tick, whether the clip is still there or not. A left click
// on the icon toggles the lock. The area is the command line's "left top right bottom"; a fifth
// word "bare" leaves the ClipCursor out: the timer alone, the floor of any 125 ms tick.
#include <cwchar>

#include "tray_window.h"

namespace {

constexpr UINT_PTR kTimer = 1;
RECT area{100, 100, 900, 700};
bool locked = false;
bool bare = false;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case bench::kTrayCallback:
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
        case WM_CLOSE:
            bench::removeTrayIcon(hwnd);
            if (locked && !bare) ClipCursor(nullptr);
            PostQuitMessage(0);
            return 0;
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
    bench::makeTrayWindow(instance, L"NaiveLockWindow", windowProc, L"Naive lock");
    return bench::runMessageLoop();
}
