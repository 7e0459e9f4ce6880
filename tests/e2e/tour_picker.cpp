// The tour's steps for the window picker: two application windows of the tour's own, the
// options dialog's "选择应用", the picker with its rows, a row's locate frame, the choice shown
// in the options dialog.
#include "e2e/tour_picker.h"

#include "e2e/picker_steps.h"

#include <atomic>
#include <thread>

namespace veltrum::e2e {

namespace {

constexpr wchar_t kCaption[] = L"Nardeko工具";

// Application windows on a thread that keeps taking messages, for as long as the tour needs.
class TourWindows {
public:
    TourWindows() {
        thread_ = std::thread([this] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hbrBackground = CreateSolidBrush(RGB(250, 250, 245));
            wc.lpszClassName = L"VeltrumTourApplication";
            RegisterClassExW(&wc);
            HWND a = CreateWindowExW(0, wc.lpszClassName, L"Quarterly report - Editor",
                                     WS_OVERLAPPEDWINDOW, 120, 420, 700, 450, nullptr, nullptr,
                                     wc.hInstance, nullptr);
            HWND b = CreateWindowExW(0, wc.lpszClassName, L"Budget 2027 - Sheets",
                                     WS_OVERLAPPEDWINDOW, 1000, 160, 760, 520, nullptr, nullptr,
                                     wc.hInstance, nullptr);
            ShowWindow(a, SW_SHOWNOACTIVATE);
            ShowWindow(b, SW_SHOWNOACTIVATE);
            ready_ = true;
            MSG m;
            while (WaitForSingleObject(stop_, 0) == WAIT_TIMEOUT) {
                while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
                MsgWaitForMultipleObjects(1, &stop_, FALSE, 50, QS_ALLINPUT);
            }
            DestroyWindow(a);
            DestroyWindow(b);
        });
        while (!ready_) Sleep(1);
    }
    ~TourWindows() {
        SetEvent(stop_);
        thread_.join();
        CloseHandle(stop_);
    }

private:
    HANDLE stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> ready_{false};
    std::thread thread_;
};

}  // namespace

void tourPicker(RunningProgram& program, void (*shot)(const wchar_t*)) {
    TourWindows windows;
    program.pickMenuItem(3);  // the options
    HWND dialog = program.waitWindow(kCaption);
    if (!dialog) return;
    HWND picker = openPicker(program, dialog);
    if (!picker) return;
    shot(L"picker");

    // The first row's locate button: the frame overlay outlines its window for a second.
    clickClient(picker, {1 + 645 + 15, 33 + 12 + 12});
    shot(L"picker-locate");
    Sleep(1200);

    chooseFirstRow(picker);
    Sleep(300);
    shot(L"options-application");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    waitFor([&] { return !IsWindowVisible(dialog); });
}

}  // namespace veltrum::e2e
