// Steps the end-to-end tests share around the window picker: application windows of the
// driver's own for it to list, finding the picker once its list is built, and choosing a row
// with the mouse as the user does.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "e2e/driver.h"

namespace veltrum::e2e {

// Application windows of the driver's own, made and shown on one thread that takes their
// messages until hang() is called: from then on it takes none (a program stuck in a long
// computation) until the end, when they are destroyed.
class AppWindows {
public:
    struct Place {
        std::wstring title;
        Rect rect;
    };
    explicit AppWindows(std::vector<Place> windows);
    AppWindows(const wchar_t* title, Rect rect) : AppWindows({{title, rect}}) {}
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    void hang();
    int count() const { return static_cast<int>(hwnds_.size()); }
    HWND hwnd(int i = 0) const { return hwnds_[i]; }
    Rect rect(int i = 0) const;

private:
    HANDLE stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hang_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<HWND> hwnds_;
    std::atomic<bool> ready_{false};
    std::thread thread_;
};

// The visible top-level windows of a process with this caption, in the system's order.
std::vector<HWND> visibleWindows(DWORD pid, const std::wstring& caption);

// A left click at a point of a window's client area, as the user makes it.
void clickClient(HWND window, Point client);

// Clicks the window's button that opens the picker (the options dialog's "选择应用", the advanced
// options' "添加…") and waits for the picker (the program's other window with the picker's
// caption) and for its list (the footer's "关闭" shows). The picker, or nullptr when it or its
// list did not show within the limit.
HWND openPicker(const RunningProgram& program, HWND dialog, DWORD limitMs = 10000,
                const wchar_t* button = L"选择应用");

// Clicks the body of the picker's first row and waits for the picker to close. A click made
// while the program was still busy drawing the list can be lost, as a user's can: the user clicks
// again, and so does this, up to three times. False when the picker stayed open.
bool chooseFirstRow(HWND picker);

}  // namespace veltrum::e2e
