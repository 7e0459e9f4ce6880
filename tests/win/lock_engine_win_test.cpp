// The lock engine against the real desktop under the system: the clip it sets holds the cursor,
// and a lock whose clip stays intact makes no ClipCursor call after the first.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/absent_services.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_screens.h"
#include "platform/win32/win32_windows.h"
#include "support/fake_lock_host.h"
#include "support/test_window_class.h"

namespace veltrum::test {
namespace {

struct RealDesktopLock : ::testing::Test {
    void SetUp() override {
        engine.attachHost(tray);
        engine.addListener(tray);
        engine.attachUnlockButton(button);
        engine.attachOptionsDialog(options);
    }
    void TearDown() override { ClipCursor(nullptr); }

    Rect systemClip() {
        RECT r;
        GetClipCursor(&r);
        return {r.left, r.top, r.right, r.bottom};
    }

    win32::Win32Screens screens;
    win32::Win32Windows windows;
    MemoryFiles files;
    FakeTray tray;
    FakeUnlockButton button;
    FakeOptionsDialog options;
    AbsentKeyWatch keyWatch;
    AbsentDisplays displays;
    LockEngine engine{{.screens = screens,
                       .windows = windows,
                       .files = files,
                       .keyWatch = keyWatch,
                       .displays = displays},
                      "C:\\Prog\\"};
};

TEST_F(RealDesktopLock, IntactClipIsSetOnceForAWholeLock) {
    files.files["C:\\Prog\\Veltrum.cfg"] =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n";
    engine.loadConfiguration();
    SetCursorPos(300, 300);
    const uint64_t before = screens.clipCallCount();
    engine.toggle();  // holds the cursor at once
    EXPECT_EQ(screens.clipCallCount() - before, 1u);
    EXPECT_EQ(systemClip(), (Rect{100, 100, 500, 400}));

    for (int i = 0; i < 80; ++i) engine.tick();  // ten seconds of ticks
    EXPECT_EQ(screens.clipCallCount() - before, 1u) << "the clip is intact: no tick sets it";
    EXPECT_EQ(systemClip(), (Rect{100, 100, 500, 400}));
    SetCursorPos(0, 0);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ((Point{p.x, p.y}), (Point{100, 100}));

    // Another program drops the clip: the next tick sets it again, once.
    ClipCursor(nullptr);
    for (int i = 0; i < 8; ++i) engine.tick();
    EXPECT_EQ(screens.clipCallCount() - before, 2u);
    EXPECT_EQ(systemClip(), (Rect{100, 100, 500, 400}));

    engine.toggle();
    EXPECT_EQ(systemClip(), screens.virtualScreen());
}

// A window of the test's own as the target: minimised, the cursor goes free and the lock waits;
// restored, the next tick holds the cursor to it again.
TEST_F(RealDesktopLock, AMinimisedTargetFreesTheCursorUntilItIsRestored) {
    const wchar_t* const targetClass = test::registerTestClass({L"VeltrumLockTargetWindow"});
    const HWND target = CreateWindowExW(0, targetClass, L"Veltrum lock target",
                                        WS_OVERLAPPEDWINDOW, 200, 150, 500, 400, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(target, nullptr);
    ShowWindow(target, SW_SHOWNOACTIVATE);
    engine.loadConfiguration();
    engine.selectMode(kApplication);
    engine.chooseWindow(win32::toHandle(target), "target.exe");
    engine.confirmMode();
    engine.toggle();
    engine.tick();
    EXPECT_EQ(systemClip(), (Rect{200, 150, 700, 550}));

    ShowWindow(target, SW_SHOWMINNOACTIVE);
    for (int i = 0; i < 4; ++i) engine.tick();
    EXPECT_TRUE(engine.locked());
    EXPECT_EQ(systemClip(), screens.virtualScreen()) << "the cursor is free";
    const Point corner{screens.virtualScreen().right - 1, screens.virtualScreen().bottom - 1};
    SetCursorPos(corner.x, corner.y);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ((Point{p.x, p.y}), corner);

    ShowWindow(target, SW_SHOWNOACTIVATE);  // restored where it was
    engine.tick();
    EXPECT_EQ(systemClip(), (Rect{200, 150, 700, 550}));
    engine.toggle();
    DestroyWindow(target);
}

// A game confines the cursor inside the lock's rectangle (here the test, after the engine's own
// clip): the ticks leave it and make no ClipCursor call; once it lets go the lock's clip is back.
TEST_F(RealDesktopLock, ATighterClipOfAnotherProgramIsLeftAlone) {
    files.files["C:\\Prog\\Veltrum.cfg"] =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n";
    engine.loadConfiguration();
    engine.toggle();
    engine.tick();
    ASSERT_EQ(systemClip(), (Rect{100, 100, 500, 400}));

    const RECT game{150, 120, 350, 300};
    ClipCursor(&game);
    const uint64_t before = screens.clipCallCount();
    for (int i = 0; i < 16; ++i) engine.tick();
    EXPECT_EQ(screens.clipCallCount(), before);
    EXPECT_EQ(systemClip(), (Rect{150, 120, 350, 300}));

    ClipCursor(nullptr);
    engine.tick();
    EXPECT_EQ(systemClip(), (Rect{100, 100, 500, 400}));
    engine.toggle();
}

TEST_F(RealDesktopLock, Monitor1LockHoldsTheCursorOnTheFirstMonitor) {
    engine.loadConfiguration();
    ASSERT_EQ(engine.config().selectedMode(), kMonitor1);
    engine.toggle();
    engine.tick();
    EXPECT_EQ(systemClip(), screens.monitorBounds(0).value());
    EXPECT_EQ(tray.hint, "Monitor 1 [Locked]");
}

}  // namespace
}  // namespace veltrum::test
