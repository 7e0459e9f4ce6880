// Figure of the real program under Wine, printed for the notes (run by make bench): the time the
// window picker takes to open with its list built, with 100 windows of another program open:
// three rounds, each a program of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/driver.h"
#include "e2e/picker_steps.h"

namespace veltrum::e2e {
namespace {

constexpr wchar_t kCaption[] = L"Nardeko工具";

std::vector<AppWindows::Place> figureWindows(int n) {
    std::vector<AppWindows::Place> places;
    for (int i = 0; i < n; ++i) {
        places.push_back({L"Figure window " + std::to_wstring(i),
                          Rect{20 + i * 5, 20 + i * 3, 420 + i * 5, 320 + i * 3}});
    }
    return places;
}

TEST(Figures, PickerOpensWithAHundredWindows) {
    AppWindows windows(figureWindows(100));
    // VELTRUM_FIGURES_EXE measures another build of the program (the code before a change).
    std::wstring exe = builtExecutable();
    if (const wchar_t* other = _wgetenv(L"VELTRUM_FIGURES_EXE")) exe = other;
    // Three rounds, each the first opening of the picker in a program of its own: a later opening
    // shows the window with the last list's footer for a moment before it builds the new list,
    // which the figure would take for the list built.
    constexpr int kRounds = 3;
    for (int round = 1; round <= kRounds; ++round) {
        QuietProgram quiet(L"veltrum-picker-figures");
        RunningProgram& program = quiet.start(exe);
        ASSERT_TRUE(waitFor([&] { return program.trayIconPresent(); }, 20000));
        ASSERT_TRUE(program.waitIdle());
        ASSERT_TRUE(program.pickMenuItem(menu::kOptions));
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
        std::printf("[ figure   ] picker open with its list built, 100 windows: %.0f ms (round %d "
                    "of %d)\n",
                    1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart), round,
                    kRounds);
    }
}

}  // namespace
}  // namespace veltrum::e2e
