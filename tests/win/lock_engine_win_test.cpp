// The lock engine against the real desktop under the system: the clip it sets holds the cursor,
// and a lock whose clip stays intact makes no ClipCursor call after the first.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_screens.h"
#include "platform/win32/win32_windows.h"
#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

struct RealDesktopLock : ::testing::Test {
    void SetUp() override {
        engine.attachHost(tray);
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
    LockEngine engine{screens, windows, files, "C:\\Prog\\"};
};

TEST_F(RealDesktopLock, IntactClipIsSetOnceForAWholeLock) {
    files.files["C:\\Prog\\Veltrum.cfg"] =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n";
    engine.loadConfiguration();
    engine.toggle();
    SetCursorPos(300, 300);
    const uint64_t before = screens.clipCallCount();

    for (int i = 0; i < 80; ++i) engine.tick();  // ten seconds of ticks
    EXPECT_EQ(screens.clipCallCount() - before, 1u);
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
