// Auto-lock end to end: Veltrum.set lists this driver's own program, and the real program locks
// the cursor to the driver's window whenever that window comes to the front, frees it while
// another program (notepad) is in front, and follows the window when it moves.
#include <gtest/gtest.h>

#include "e2e/driver.h"  // windows.h first
#include "e2e/test_printer.h"
#include "support/test_window_class.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace veltrum::e2e {
namespace {

constexpr wchar_t kListedClass[] = L"VeltrumListedProgram";

// The listed window passes its focus to its text box, as an editor or a dialog does.
LRESULT CALLBACK listedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETFOCUS) {
        if (HWND box = GetWindow(hwnd, GW_CHILD)) SetFocus(box);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring driverPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

Rect frameOf(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect clientOf(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(w, nullptr, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The visible top-level window of a process, or nothing yet.
HWND topWindowOf(DWORD pid) {
    for (HWND w : windowsOf(pid)) {
        if (IsWindowVisible(w) && !GetWindow(w, GW_OWNER)) return w;
    }
    return nullptr;
}

// Pumps this thread's messages (the listed window's) until the condition holds or time is up.
bool pumpFor(const std::function<bool()>& condition, DWORD limitMs = 5000) {
    return waitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return condition();
        },
        limitMs);
}

// A program of the system folder (notepad, Wine's minesweeper) started for a test, and ended.
bool startSystemProgram(const wchar_t* name, PROCESS_INFORMATION& started) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring exe = std::wstring(system) + L"\\" + name;
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    return CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &si, &started) != FALSE;
}

void endProgram(PROCESS_INFORMATION& started) {
    if (!started.hProcess) return;
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, 5000);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    started = {};
}

// Veltrum started with one rule for the driver's program (area: 0 window, 1 client area), notepad
// in front, and the listed window behind it.
class AutoLockE2E : public testing::Test {
protected:
    // More rules (for programs that never run) come after the driver's own.
    void startWith(int area, int moreRules = 0) {
        std::string rules = "[AutoLock]\r\nCount=" + std::to_string(1 + moreRules) +
                            "\r\nProgram1=" + utf8(driverPath()) + "\r\nArea1=" +
                            std::to_string(area) + "\r\nWhen1=0\r\n";
        for (int i = 2; i <= 1 + moreRules; ++i) {
            const std::string n = std::to_string(i);
            rules += "Program" + n + "=C:\\Games\\game" + n + ".exe\r\nArea" + n + "=0\r\nWhen" + n +
                     "=0\r\n";
        }
        folder_.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n" + rules);
        folder_.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
        // The user's area, which the toggle shortcut (Ctrl+Alt+I) locks to.
        folder_.write(L"Veltrum.cfg",
                      "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");

        test::registerTestClass({kListedClass, listedProc});
        listed_ = CreateWindowExW(0, kListedClass, L"listed program", WS_OVERLAPPEDWINDOW, 150, 120,
                                  420, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(listed_, nullptr);
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                        listed_, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(listed_, SW_SHOWNOACTIVATE);

        ASSERT_TRUE(startSystemProgram(L"notepad.exe", notepad_));
        ASSERT_TRUE(pumpFor([&] { return (other_ = topWindowOf(notepad_.dwProcessId)); }));
        SetWindowPos(other_, nullptr, 600, 450, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(bringToFront(other_));

        program_ = std::make_unique<RunningProgram>(folder_);
        ASSERT_TRUE(waitFor([&] { return program_->trayIconPresent(); }, 15000) &&
                    program_->waitIdle())
            << "no tray icon";
        ASSERT_EQ(clipRect(), virtualScreen()) << "locked before the listed program came";
    }
    void TearDown() override {
        program_.reset();
        endProgram(notepad_);
        if (listed_) DestroyWindow(listed_);
    }
    bool bringToFront(HWND w) {
        // A running program has read a message since Veltrum set its hooks (input, paint,
        // timers): Wine 8 tells a thread of hooks set since its last message only with its next
        // one, and until then the thread's focus changes reach no hook.
        PostMessageW(listed_, WM_NULL, 0, 0);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        SetForegroundWindow(w);
        const bool inFront = pumpFor([&] { return GetForegroundWindow() == w; });
        // At a person's pace: both programs have finished the switch.
        pumpFor([] { return false; }, 200);
        return inFront;
    }
    bool clipBecomes(const Rect& expected) {
        return pumpFor([&] { return clipRect() == expected; });
    }

    ScratchFolder folder_{L"auto-lock"};
    std::unique_ptr<RunningProgram> program_;
    PROCESS_INFORMATION notepad_{};
    HWND listed_ = nullptr;
    HWND other_ = nullptr;
};

TEST_F(AutoLockE2E, TheListedWindowInFrontHoldsTheCursorToItsFrameAndFollowsItsMoves) {
    startWith(0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(bringToFront(listed_));
        EXPECT_TRUE(clipBecomes(frameOf(listed_))) << "clip " << clipRect();
        ASSERT_TRUE(bringToFront(other_));
        EXPECT_TRUE(clipBecomes(virtualScreen())) << "clip " << clipRect();
    }

    ASSERT_TRUE(bringToFront(listed_));
    ASSERT_TRUE(clipBecomes(frameOf(listed_)));
    SetWindowPos(listed_, nullptr, 260, 200, 500, 340, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(frameOf(listed_), (Rect{260, 200, 760, 540}));
    EXPECT_TRUE(clipBecomes(Rect{260, 200, 760, 540})) << "clip " << clipRect();
}

// The user drags the listed window by its title bar, then a program moves it: the clip follows
// both. The program hears the window's location only between the system's move/size start and
// end events, and its tick finds any other move (Wine 8 raises neither event for another
// process's window: the tick follows both here).
TEST_F(AutoLockE2E, TheClipFollowsTheWindowDraggedByTheUserAndMovedByAProgram) {
    startWith(0);
    ASSERT_TRUE(bringToFront(listed_));
    ASSERT_TRUE(clipBecomes(frameOf(listed_)));
    const Rect before = frameOf(listed_);
    const Point grip{before.left + 150,
                     before.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    ASSERT_EQ(SendMessageW(listed_, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTCAPTION);
    mouseMove(grip);
    mouseButton(true);
    for (int step = 1; step <= 4; ++step) mouseMove({grip.x + 10 * step, grip.y + 8 * step});
    mouseButton(false);
    // The drag runs in this thread's window: its messages are pumped until it has moved.
    const Rect dragged{before.left + 40, before.top + 32, before.right + 40, before.bottom + 32};
    ASSERT_TRUE(pumpFor([&] { return frameOf(listed_) == dragged; }))
        << "frame " << frameOf(listed_);
    EXPECT_TRUE(clipBecomes(dragged)) << "clip " << clipRect();

    SetWindowPos(listed_, nullptr, 300, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(clipBecomes(frameOf(listed_))) << "clip " << clipRect();
    EXPECT_EQ(clipRect().left, 300);
}

// Wine 8 raises no foreground event when its minesweeper takes the front: the tick sees it and
// ends the auto-lock. The listed program back in front is a change all the same, though it was
// the last window an event told: the lock comes again, every time.
TEST_F(AutoLockE2E, TheListedProgramBackAfterAProgramSeenOnlyByTheTickLocksAgain) {
    startWith(0);
    PROCESS_INFORMATION mine{};
    ASSERT_TRUE(startSystemProgram(L"winemine.exe", mine));
    HWND other = nullptr;
    EXPECT_TRUE(pumpFor([&] { return (other = topWindowOf(mine.dwProcessId)) != nullptr; }));
    if (other) {
        SetWindowPos(other, nullptr, 700, 500, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(bringToFront(listed_));
            EXPECT_TRUE(clipBecomes(frameOf(listed_))) << "clip " << clipRect();
            ASSERT_TRUE(bringToFront(other));
            EXPECT_TRUE(clipBecomes(virtualScreen())) << "clip " << clipRect();
        }
    }
    endProgram(mine);
}

TEST_F(AutoLockE2E, TheClientAreaRuleHoldsTheCursorToTheClientAreaExactly) {
    startWith(1);
    ASSERT_TRUE(bringToFront(listed_));
    const Rect client = clientOf(listed_);
    EXPECT_NE(client, frameOf(listed_));
    EXPECT_TRUE(clipBecomes(client)) << "clip " << clipRect() << " client " << client;
    ASSERT_TRUE(bringToFront(other_));
    EXPECT_TRUE(clipBecomes(virtualScreen())) << "clip " << clipRect();
}

// At 150 % (144 DPI, tools/high-dpi): the driver is per-monitor aware, as the program is, so both
// read physical pixels; the clip is the client area in those pixels, not in 96-DPI units.
class HighDpiAutoLockE2E : public AutoLockE2E {
protected:
    void SetUp() override {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        if (dpi != 144) GTEST_SKIP() << "needs Wine at 144 DPI: tools/high-dpi (here " << dpi << ")";
        SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        ASSERT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
                  DPI_AWARENESS_PER_MONITOR_AWARE);
    }
};

TEST_F(HighDpiAutoLockE2E, TheClientAreaRuleHoldsTheClientAreaInPhysicalPixels) {
    startWith(1);
    EXPECT_EQ(GetDpiForWindow(listed_), 144u);
    ASSERT_TRUE(bringToFront(listed_));
    const Rect client = clientOf(listed_);
    EXPECT_EQ(frameOf(listed_).left, 150) << "placed in physical pixels, not scaled";
    EXPECT_NE(client, frameOf(listed_));
    EXPECT_TRUE(clipBecomes(client)) << "clip " << clipRect() << " client " << client;
    ASSERT_TRUE(bringToFront(other_));
    EXPECT_TRUE(clipBecomes(virtualScreen())) << "clip " << clipRect();

    // Moved and resized: held to the new client area, as exactly.
    ASSERT_TRUE(bringToFront(listed_));
    SetWindowPos(listed_, nullptr, 300, 240, 630, 450, SWP_NOZORDER | SWP_NOACTIVATE);
    const Rect moved = clientOf(listed_);
    EXPECT_EQ(moved.width(), client.width() + 210);
    EXPECT_TRUE(clipBecomes(moved)) << "clip " << clipRect() << " client " << moved;
}

// Figures for the notes (make bench, not make test): how soon the clip follows what happens, with
// three rules set. The clip is polled every millisecond. Under WINEDEBUG=+timestamp,+pid,+debugstr
// each timed step leaves a mark in Wine's trace, to set beside the program's own lines.
class FiguresAutoLock : public AutoLockE2E {
public:
    // Milliseconds from t0 until the clip is `expected`, this thread's messages pumped meanwhile;
    // -1 when it is not within 5 s.
    static double msUntilClip(const Rect& expected, LARGE_INTEGER t0) {
        LARGE_INTEGER freq, t1;
        QueryPerformanceFrequency(&freq);
        const ULONGLONG end = GetTickCount64() + 5000;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            if (clipRect() == expected) break;
            if (GetTickCount64() >= end) return -1;
            Sleep(1);
        }
        QueryPerformanceCounter(&t1);
        return 1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    }
    static LARGE_INTEGER now() {
        LARGE_INTEGER t;
        QueryPerformanceCounter(&t);
        return t;
    }
    static void print(const char* what, std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        std::printf("[ figure   ] %s: median %.1f ms, max %.1f ms (%zu runs)\n", what,
                    ms[ms.size() / 2], ms.back(), ms.size());
    }
};

TEST_F(FiguresAutoLock, ThreeRulesTheTimesToTheClip) {
    startWith(0, 2);
    std::vector<double> front, move;
    for (int run = 0; run < 10; ++run) {
        PostMessageW(listed_, WM_NULL, 0, 0);  // read a message first, as bringToFront does
        pumpFor([] { return false; }, 0);
        // A mark in Wine's trace (WINEDEBUG=+timestamp,+debugstr), beside the program's own.
        OutputDebugStringA("figure: the listed program to the front\n");
        const LARGE_INTEGER t0 = now();
        SetForegroundWindow(listed_);
        std::vector<Rect> clips{clipRect()};
        // Every clip on the way, for the first run.
        for (int i = 0; run == 0 && i < 300 && clips.back() != frameOf(listed_); ++i) {
            Sleep(1);
            if (clipRect() != clips.back()) clips.push_back(clipRect());
        }
        front.push_back(msUntilClip(frameOf(listed_), t0));
        if (run == 0) {
            for (const Rect& c : clips) {
                std::printf("[ clip     ] %d,%d,%d,%d\n", c.left, c.top, c.right, c.bottom);
            }
        }
        // Under Wine the tick follows a move (no location event): moved at a different point of
        // the 125 ms tick each run, as a user would, not always just after the lock started.
        const ULONGLONG moveAt = GetTickCount64() + static_cast<ULONGLONG>(run * 125 / 10);
        while (GetTickCount64() < moveAt) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(1);
        }
        const int x = 150 + 40 * (run % 2);
        const LARGE_INTEGER t1 = now();
        SetWindowPos(listed_, nullptr, x, 120, 420, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        move.push_back(msUntilClip(Rect{x, 120, x + 420, 420}, t1));
        ASSERT_TRUE(bringToFront(other_));
        ASSERT_TRUE(clipBecomes(virtualScreen()));
    }
    print("listed program to the front -> clip", front);
    print("followed window moved -> clip", move);
}

TEST(FiguresShortcut, ToggleShortcutToTheClip) {
    // The copy of the figures before has ended and let go of the combination.
    ASSERT_TRUE(waitFor(toggleCombinationFree)) << "Ctrl+Alt+I is held by another program";
    ScratchFolder folder(L"toggle-figures");
    folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n");
    folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
    folder.write(L"Veltrum.cfg",
                 "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
    RunningProgram program(folder);
    ASSERT_TRUE(waitFor([&] { return program.trayIconPresent(); }, 15000) && program.waitIdle());
    const HWND front =
        CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600,
                        500, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(front);
    ASSERT_TRUE(pumpFor([&] { return GetForegroundWindow() == front; }));
    const Rect area{100, 100, 500, 400};
    // Untimed, a lock and an unlock first. The program goes idle while it shows its tray icon
    // (a round trip to the shell), before it registers its shortcuts: a press that early is
    // lost, and pressed again.
    int presses = 1;
    pressToggle();
    while (!pumpFor([&] { return clipRect() == area; }, 1000) && presses < 5) {
        ++presses;
        pressToggle();
    }
    ASSERT_EQ(clipRect(), area) << presses << " presses";
    if (presses > 1) std::printf("[ note     ] %d presses before the first lock\n", presses);
    pressToggle();
    ASSERT_TRUE(pumpFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();

    std::vector<double> toggle;
    for (int run = 0; run < 10; ++run) {
        // At a person's pace: the program has finished with the press before.
        ASSERT_TRUE(program.waitIdle());
        pumpFor([] { return false; }, 200);
        OutputDebugStringA("figure: the toggle shortcut pressed\n");
        const LARGE_INTEGER t0 = FiguresAutoLock::now();
        pressToggle();
        toggle.push_back(FiguresAutoLock::msUntilClip(area, t0));
        ASSERT_GE(toggle.back(), 0) << "clip " << clipRect();
        ASSERT_TRUE(program.waitIdle());
        pumpFor([] { return false; }, 200);
        pressToggle();
        ASSERT_TRUE(pumpFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
    }
    DestroyWindow(front);
    FiguresAutoLock::print("toggle shortcut -> clip", toggle);
}

}  // namespace
}  // namespace veltrum::e2e
