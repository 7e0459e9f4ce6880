// The hold-to-free key against the real system (under Wine): raw input with RIDEV_INPUTSINK on
// the watch's hidden window sees a key typed through SendInput go down and up, the key still
// reaches the window in front, the registration goes with the watch; and the lock engine frees
// the clip while the key is held and holds the cursor again when it is let go.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/absent_services.h"
#include "platform/win32/win32_key_watch.h"
#include "platform/win32/win32_screens.h"
#include "platform/win32/win32_windows.h"
#include "support/fake_lock_host.h"
#include "win/ui_test_support.h"
#include "support/test_window_class.h"

namespace veltrum::win32 {
namespace {

using Clock = std::chrono::steady_clock;
using ui::win32::test::sendKey;
using ui::win32::test::sendMouse;
using ui::win32::test::waitUntil;
using ui::win32::test::Win32App;

UINT registeredDevices() {
    UINT count = 0;
    GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
    return count;
}

long long msSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// A window of the test in front, counting the key-downs it receives.
struct FrontWindow {
    FrontWindow() {
        test::registerTestClass({L"VeltrumTestFront", [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_KEYDOWN && wp == VK_F13) ++keyDowns;
            return DefWindowProcW(h, m, wp, lp);
        }});
        hwnd = CreateWindowExW(0, L"VeltrumTestFront", L"front", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               600, 300, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(hwnd);
        SetFocus(hwnd);
    }
    ~FrontWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
    static inline int keyDowns = 0;
};

TEST(KeyWatchWin, AKeyTypedAnywhereIsSeenGoingDownAndUpAndStillReachesTheWindowInFront) {
    Win32App app;
    FrontWindow front;
    ASSERT_TRUE(waitUntil(app.backend, [&] { return GetForegroundWindow() == front.hwnd; }));
    Win32KeyWatch watch;
    const UINT before = registeredDevices();
    std::vector<bool> seen;
    ASSERT_TRUE(watch.start(VK_F13, [&](bool down) { seen.push_back(down); }));
    EXPECT_EQ(registeredDevices(), before + 1) << "the keyboard only: no mouse moves wake it";

    FrontWindow::keyDowns = 0;
    const auto pressed = Clock::now();
    sendKey(VK_F13, false);
    ASSERT_TRUE(waitUntil(app.backend, [&] { return seen.size() == 1; }, 1000));
    std::printf("[ figure ] key down seen after %lld ms\n", msSince(pressed));
    sendKey(VK_F13, true);
    ASSERT_TRUE(waitUntil(app.backend, [&] { return seen.size() == 2; }, 1000));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(waitUntil(app.backend, [&] { return FrontWindow::keyDowns == 1; }, 1000))
        << "raw input consumes nothing: the window in front gets the key";

    // Another key is not reported.
    sendKey(VK_F14, false);
    sendKey(VK_F14, true);
    ui::win32::test::settle(app.backend, 200);
    EXPECT_EQ(seen.size(), 2u);

    // Moves are followed only while asked for: the mouse is registered then, and removed after.
    int moves = 0;
    watch.followMoves([&] { ++moves; });
    EXPECT_EQ(registeredDevices(), before + 2);
    sendMouse(MOUSEEVENTF_MOVE, {200, 200});
    EXPECT_TRUE(waitUntil(app.backend, [&] { return moves > 0; }, 1000));
    watch.stopFollowingMoves();
    EXPECT_EQ(registeredDevices(), before + 1);

    watch.stop();
    EXPECT_EQ(registeredDevices(), before) << "RIDEV_REMOVE took the registration away";
    sendKey(VK_F13, false);
    sendKey(VK_F13, true);
    ui::win32::test::settle(app.backend, 200);
    EXPECT_EQ(seen.size(), 2u) << "a stopped watch reports nothing";
}

// A side button is looked at, not heard: the mouse's raw input is registered only while the
// watch follows the moves (the cursor's return into the area), so a game's mouse moves do not
// wake the program for the whole lock.
TEST(KeyWatchWin, AMouseSideButtonIsPolledAndTheMouseIsTakenOnlyWhileItsMovesAreFollowed) {
    Win32App app;
    Win32KeyWatch watch;
    const UINT before = registeredDevices();
    std::vector<bool> seen;
    ASSERT_TRUE(watch.start(VK_XBUTTON1, [&](bool down) { seen.push_back(down); }));
    EXPECT_EQ(registeredDevices(), before) << "no raw input for a mouse button alone";
    // (That the moves then arrive is shown with a keyboard key above.)
    watch.followMoves([] {});
    EXPECT_EQ(registeredDevices(), before + 1) << "the mouse, while its moves are followed";
    watch.stopFollowingMoves();
    EXPECT_EQ(registeredDevices(), before) << "and removed once they are not";

    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_XDOWN;
    in.mi.mouseData = XBUTTON1;
    const auto pressed = Clock::now();
    SendInput(1, &in, sizeof(in));
    // Held as a user holds it: the 25 ms look sees it.
    EXPECT_TRUE(waitUntil(app.backend, [&] { return seen.size() == 1; }, 1000));
    std::printf("[ figure ] side button down seen after %lld ms\n", msSince(pressed));

    in.mi.dwFlags = MOUSEEVENTF_XUP;
    SendInput(1, &in, sizeof(in));
    EXPECT_TRUE(waitUntil(app.backend, [&] { return seen.size() == 2; }, 1000));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    watch.stop();
    EXPECT_EQ(registeredDevices(), before);
}

Rect systemClip() {
    RECT r;
    GetClipCursor(&r);
    return {r.left, r.top, r.right, r.bottom};
}

TEST(KeyWatchWin, HoldingTheKeyFreesTheClipAndLettingGoHoldsTheCursorAgain) {
    Win32App app;
    Win32Screens screens;
    Win32Windows windows;
    Win32KeyWatch watch;
    test::MemoryFiles files;
    test::FakeTray tray;
    AbsentDisplays displays;
    LockEngine engine{{.screens = screens,
                       .windows = windows,
                       .files = files,
                       .keyWatch = watch,
                       .displays = displays},
                      "C:\\Prog\\"};
    engine.attachHost(tray);
    engine.addListener(tray);
    files.files["C:\\Prog\\Veltrum.cfg"] =
        "[Config]\r\nstart=0\r\n[General]\r\nUnlock=0\r\n"
        "[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n";
    engine.loadConfiguration();
    engine.setHoldKey(VK_F13);
    SetCursorPos(300, 300);
    engine.toggle();
    ASSERT_EQ(systemClip(), (Rect{100, 100, 500, 400}));
    const Rect everywhere = screens.virtualScreen();

    long long worstFree = 0, worstHold = 0;
    for (int i = 0; i < 5; ++i) {
        const auto pressed = Clock::now();
        sendKey(VK_F13, false);
        ASSERT_TRUE(waitUntil(app.backend, [&] { return systemClip() == everywhere; }, 1000))
            << "cycle " << i;
        worstFree = std::max(worstFree, msSince(pressed));
        SetCursorPos(700, 600);  // free: outside the area
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ((Point{p.x, p.y}), (Point{700, 600}));
        SetCursorPos(300 + i, 300);  // back inside before the key is let go
        const auto letGo = Clock::now();
        sendKey(VK_F13, true);
        ASSERT_TRUE(waitUntil(
            app.backend, [&] { return systemClip() == Rect{100, 100, 500, 400}; }, 1000))
            << "cycle " << i;
        worstHold = std::max(worstHold, msSince(letGo));
    }
    std::printf("[ figure ] press to free: at most %lld ms; let go to locked: at most %lld ms\n",
                worstFree, worstHold);

    // Let go outside: no jump; the lock holds the cursor once it is back.
    sendKey(VK_F13, false);
    ASSERT_TRUE(waitUntil(app.backend, [&] { return systemClip() == everywhere; }, 1000));
    SetCursorPos(700, 600);
    sendKey(VK_F13, true);
    ui::win32::test::settle(app.backend, 200);
    for (int i = 0; i < 3; ++i) engine.tick();
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ((Point{p.x, p.y}), (Point{700, 600})) << "not pulled across the screen";
    EXPECT_EQ(systemClip(), everywhere);
    sendMouse(MOUSEEVENTF_MOVE, {250, 250});
    EXPECT_TRUE(waitUntil(
        app.backend, [&] { return systemClip() == Rect{100, 100, 500, 400}; }, 1000))
        << "held again as the cursor came back";

    engine.toggle();
    EXPECT_EQ(registeredDevices(), 0u) << "no raw input once the lock is off";
    ClipCursor(nullptr);
}

}  // namespace
}  // namespace veltrum::win32
