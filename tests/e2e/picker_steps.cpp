#include "e2e/picker_steps.h"
#include "support/test_window_class.h"

namespace veltrum::e2e {

AppWindows::AppWindows(std::vector<Place> windows) {
    thread_ = std::thread([this, windows = std::move(windows)] {
        const wchar_t* const appClass = test::registerTestClass(
            {.name = L"VeltrumE2eApplication", .background = CreateSolidBrush(RGB(250, 250, 245))});
        for (const Place& w : windows) {
            HWND h = CreateWindowExW(0, appClass, w.title.c_str(), WS_OVERLAPPEDWINDOW,
                                     w.rect.left, w.rect.top, w.rect.width(), w.rect.height(),
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            ShowWindow(h, SW_SHOWNOACTIVATE);
            hwnds_.push_back(h);
        }
        ready_ = true;
        HANDLE events[] = {stop_, hang_};
        MSG m;
        while (WaitForSingleObject(stop_, 0) == WAIT_TIMEOUT &&
               WaitForSingleObject(hang_, 0) == WAIT_TIMEOUT) {
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            MsgWaitForMultipleObjects(2, events, FALSE, 50, QS_ALLINPUT);
        }
        WaitForSingleObject(stop_, INFINITE);  // hung: takes no message meanwhile
        for (HWND h : hwnds_) DestroyWindow(h);
    });
    while (!ready_) Sleep(1);
}

AppWindows::~AppWindows() {
    SetEvent(stop_);
    thread_.join();
    CloseHandle(stop_);
    CloseHandle(hang_);
}

void AppWindows::hang() { SetEvent(hang_); }

Rect AppWindows::rect(int i) const {
    RECT r{};
    GetWindowRect(hwnds_[i], &r);
    return {r.left, r.top, r.right, r.bottom};
}

std::vector<HWND> visibleWindows(DWORD pid, const std::wstring& caption) {
    std::vector<HWND> found;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner != pid || !IsWindowVisible(h)) continue;
        wchar_t text[256] = {};
        GetWindowTextW(h, text, 256);
        if (caption == text) found.push_back(h);
    }
    return found;
}

void clickClient(HWND window, Point client) {
    POINT screen{client.x, client.y};
    ClientToScreen(window, &screen);
    mouseMove({screen.x, screen.y});
    mouseButton(true);
    mouseButton(false);
}

HWND openPicker(const RunningProgram& program, HWND dialog, DWORD limitMs, const wchar_t* button) {
    HWND opener = childWithText(dialog, button);
    if (!opener) return nullptr;
    PostMessageW(opener, BM_CLICK, 0, 0);  // the picker's modal loop runs in the program
    HWND picker = nullptr;
    const bool listed = waitFor(
        [&] {
            for (HWND h : visibleWindows(program.pid(), L"Nardeko工具")) {
                if (h != dialog) picker = h;
            }
            HWND close = picker ? childWithText(picker, L"关闭") : nullptr;
            return close && IsWindowVisible(close);
        },
        limitMs);
    return listed ? picker : nullptr;
}

bool chooseFirstRow(HWND picker) {
    const Point row{300, 33 + 30};  // the first row's body, below the picker's header
    for (int attempt = 0; attempt < 3; ++attempt) {
        // From a point beside it first, so the program sees the mouse come onto the row.
        POINT beside{row.x + 1, row.y + 1};
        ClientToScreen(picker, &beside);
        mouseMove({beside.x, beside.y});
        clickClient(picker, row);
        if (waitFor([&] { return !IsWindowVisible(picker); }, 3000)) return true;
    }
    return false;
}

}  // namespace veltrum::e2e
