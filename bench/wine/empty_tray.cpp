// The floor a tray program is measured against: a hidden window, one icon in the notification
// area, a message loop. Nothing else. WM_CLOSE to the window removes the icon and ends it.
#include "tray_window.h"

namespace {

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        bench::removeTrayIcon(hwnd);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    bench::makeTrayWindow(instance, L"EmptyTrayWindow", windowProc, L"Empty tray");
    return bench::runMessageLoop();
}
