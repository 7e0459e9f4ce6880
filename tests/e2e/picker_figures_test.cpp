// Figure of the real program under Wine, printed for the notes (run by make bench): the time the
// window picker takes to open with its list built, with 100 windows of another program open.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/driver.h"

namespace veltrum::e2e {
namespace {

constexpr wchar_t kCaption[] = L"Nardeko工具";

// n windows of the driver on a thread that keeps taking messages.
class ManyWindows {
public:
    explicit ManyWindows(int n) {
        thread_ = std::thread([this, n] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"VeltrumFigureWindow";
            RegisterClassExW(&wc);
            std::vector<HWND> windows;
            for (int i = 0; i < n; ++i) {
                const std::wstring title = L"Figure window " + std::to_wstring(i);
                HWND h = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                         20 + i * 5, 20 + i * 3, 400, 300, nullptr, nullptr,
                                         wc.hInstance, nullptr);
                ShowWindow(h, SW_SHOWNOACTIVATE);
                windows.push_back(h);
            }
            ready_ = true;
            MSG m;
            while (WaitForSingleObject(stop_, 0) == WAIT_TIMEOUT) {
                while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
                MsgWaitForMultipleObjects(1, &stop_, FALSE, 50, QS_ALLINPUT);
            }
            for (HWND h : windows) DestroyWindow(h);
        });
        while (!ready_) Sleep(1);
    }
    ~ManyWindows() {
        SetEvent(stop_);
        thread_.join();
        CloseHandle(stop_);
    }

private:
    HANDLE stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> ready_{false};
    std::thread thread_;
};

TEST(Figures, PickerOpensWithAHundredWindows) {
    ManyWindows windows(100);
    ScratchFolder folder(L"veltrum-picker-figures");
    folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n");
    folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
    RunningProgram program(folder);
    ASSERT_TRUE(waitFor([&] { return program.trayIconPresent(); }, 20000));
    ASSERT_TRUE(program.waitIdle());
    ASSERT_TRUE(program.pickMenuItem(3));  // the options
    HWND dialog = program.waitWindow(kCaption);
    ASSERT_NE(dialog, nullptr);
    HWND button = childWithText(dialog, L"选择应用");
    ASSERT_NE(button, nullptr);

    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    PostMessageW(button, BM_CLICK, 0, 0);
    HWND footerButton = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
                if (h == dialog || !IsWindowVisible(h)) continue;
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                if (pid != program.pid()) continue;
                HWND close = childWithText(h, L"关闭");
                if (close && IsWindowVisible(close)) footerButton = close;
            }
            return footerButton != nullptr;
        },
        20000));
    QueryPerformanceCounter(&t1);
    std::printf("[ figure   ] picker open with its list built, 100 windows: %.0f ms\n",
                1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart));
}

}  // namespace
}  // namespace veltrum::e2e
