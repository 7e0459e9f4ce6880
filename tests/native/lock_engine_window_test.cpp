// Locking to an application window: the clip follows the window and the lock ends when the
// window goes away.
#include <gtest/gtest.h>

#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

struct WindowLock : ::testing::Test {
    void SetUp() override {
        rig.load();
        target = rig.desk.createWindow({300, 200, 1100, 800});
        rig.engine.selectMode(kApplication);
        rig.engine.chooseWindow(target, "C:\\Games\\game.exe");
        rig.engine.confirmMode();
        rig.engine.finishConfiguration();
        rig.engine.toggle();
        rig.advance(kLockTickMs);
    }

    void expectWindowLost() {
        const LockConfiguration& c = rig.engine.config();
        EXPECT_FALSE(rig.engine.locked());
        EXPECT_FALSE(rig.tray.timerRunning);
        EXPECT_FALSE(rig.desk.cursorConfined());
        EXPECT_FALSE(rig.button.visible);
        EXPECT_EQ(c.selectedMode(), -1) << "no mode is selected any more";
        EXPECT_EQ(c.chosenApplication, "");
        EXPECT_EQ(rig.tray.hint, "No selection [Unlocked]");
        EXPECT_GE(rig.options.refreshes, 1) << "the options dialog shows no mode and no program";
    }

    LockRig rig;
    WindowHandle target = 0;
};

TEST_F(WindowLock, ClipFollowsTheWindow) {
    EXPECT_EQ(rig.tray.hint, "Windows application [Locked]");
    EXPECT_EQ(rig.desk.clip(), (Rect{300, 200, 1100, 800}));

    rig.desk.moveWindow(target, {50, 60, 650, 460});
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), (Rect{50, 60, 650, 460}));

    rig.desk.moveWindow(target, {50, 60, 1850, 1060});  // resized
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), (Rect{50, 60, 1850, 1060}));
}

TEST_F(WindowLock, UnlockButtonAtTheWindowsCorner) {
    rig.desk.moveMouse({0, 0});
    rig.advance(kLockTickMs);
    EXPECT_TRUE(rig.button.visible);
    EXPECT_EQ(rig.button.pos, (Point{299, 199}));
}

TEST_F(WindowLock, ClosingTheWindowEndsTheLockWithinOneTick) {
    rig.desk.moveMouse({300, 200});
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.button.visible);

    rig.desk.closeWindow(target);
    rig.advance(kLockTickMs);
    expectWindowLost();
}

TEST_F(WindowLock, HidingTheWindowEndsTheLock) {
    rig.desk.showWindow(target, false);
    rig.advance(kLockTickMs);
    expectWindowLost();
}

TEST(WindowLockNoTarget, NoTargetWindowEndsTheLockAtTheFirstTick) {
    LockRig rig;
    rig.load();
    rig.engine.selectMode(kApplication);
    rig.engine.confirmMode();
    rig.engine.toggle();
    EXPECT_TRUE(rig.engine.locked());
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_EQ(rig.tray.hint, "No selection [Unlocked]");
    EXPECT_TRUE(rig.desk.clipCalls.back().release);
}

TEST_F(WindowLock, UnlockDuringTheTicksMessagesLeavesTheCursorReleased) {
    // A shortcut handler runs while the tick dispatches pending messages and ends the lock.
    rig.tray.onPendingMessages = [this] {
        rig.tray.onPendingMessages = nullptr;
        rig.engine.toggle();
    };
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_EQ(rig.tray.hint, "Windows application [Unlocked]");
    EXPECT_FALSE(rig.tray.timerRunning);
}

TEST_F(WindowLock, OptionsOpenedDuringTheTicksMessagesStopsTheConfinement) {
    rig.tray.onPendingMessages = [this] {
        rig.tray.onPendingMessages = nullptr;
        rig.engine.suspendForOptions();
    };
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.desk.cursorConfined());
}

TEST_F(WindowLock, ATimerMessageInsideTheTickDoesNotStartASecondTick) {
    int pumps = 0;
    rig.tray.onPendingMessages = [&] {
        ++pumps;
        rig.engine.tick();  // a WM_TIMER among the pending messages
    };
    const size_t calls = rig.desk.clipCalls.size();
    rig.advance(kLockTickMs);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(rig.desk.clip(), (Rect{300, 200, 1100, 800}));
    EXPECT_LE(rig.desk.clipCalls.size() - calls, 4u);
}

}  // namespace
}  // namespace veltrum::test
