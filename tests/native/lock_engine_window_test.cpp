// Locking to an application window: the clip follows the window and the lock ends when the
// window goes away.
#include <gtest/gtest.h>

#include <optional>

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

TEST(WindowLockNoTarget, NoTargetWindowEndsTheLockAtOnce) {
    LockRig rig;
    rig.load();
    rig.engine.selectMode(kApplication);
    rig.engine.confirmMode();
    rig.engine.toggle();
    EXPECT_EQ(rig.ticks, 0);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.tray.timerRunning);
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

// ---- the window as the user sees it

// Windows 10 and 11 put invisible resize borders outside the visible frame, and a maximised
// window's borders hang over its monitor. Two monitors side by side, a taskbar at the bottom of
// the first: the clip is what the user sees of the window, and the cursor never reaches the
// next monitor or the taskbar.
TEST(WindowLockFrame, TheClipIsTheVisibleFrameAndAMaximisedWindowStaysOnItsMonitor) {
    constexpr Rect kWorkArea1{0, 0, 1920, 1040};
    const struct {
        const char* what;
        Rect outer;                // GetWindowRect
        std::optional<Rect> frame;  // what the window manager reports; nothing under Wine
        bool maximized;
        Rect clip;
    } cases[] = {
        {"frame inside its invisible borders", {293, 200, 1107, 807}, Rect{300, 200, 1100, 800},
         false, {300, 200, 1100, 800}},
        {"no window manager: the outer rectangle", {300, 200, 1100, 800}, std::nullopt, false,
         {300, 200, 1100, 800}},
        {"maximised, no window manager: cut to the work area", {-8, -8, 1928, 1048}, std::nullopt,
         true, kWorkArea1},
        {"maximised, the frame the window manager reports", {-8, -8, 1928, 1048}, kWorkArea1,
         true, kWorkArea1},
        {"maximised on the second monitor", {1912, -8, 3208, 1032}, std::nullopt, true,
         {1920, 0, 3200, 1024}},
        {"maximised without a caption: over the taskbar", {0, 0, 1920, 1080}, std::nullopt, true,
         {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LockRig rig;
        rig.desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
        rig.desk.setWorkArea(0, kWorkArea1);
        rig.load();
        const WindowHandle w = rig.desk.createWindow({300, 200, 1100, 800});
        if (c.maximized) {
            rig.desk.maximizeWindow(w, c.outer, c.frame);
        } else {
            rig.desk.moveWindow(w, c.outer);
            rig.desk.setVisibleFrame(w, c.frame);
        }
        rig.engine.selectMode(kApplication);
        rig.engine.chooseWindow(w, "C:\\Games\\game.exe");
        rig.engine.confirmMode();
        rig.engine.toggle();
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.desk.clip(), c.clip);
        rig.desk.moveMouse({5000, 5000});
        EXPECT_EQ(rig.desk.cursorPos(), (Point{c.clip.right - 1, c.clip.bottom - 1}));
        rig.desk.moveMouse({-5000, -5000});
        EXPECT_EQ(rig.desk.cursorPos(), (Point{c.clip.left, c.clip.top}));
    }
}

// Minimised, a window sits at (-32000, -32000), where Windows would pin the cursor in an empty
// clip at the screen's corner. The lock waits with the cursor free and holds it again once the
// window is back.
TEST_F(WindowLock, AMinimisedTargetFreesTheCursorAndTheLockResumesWhenItIsRestored) {
    rig.desk.moveMouse({300, 200});
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.button.visible);
    const size_t before = rig.desk.clipCalls.size();

    rig.desk.minimizeWindow(target);
    rig.advance(4 * kLockTickMs);
    EXPECT_TRUE(rig.engine.locked());
    EXPECT_TRUE(rig.tray.timerRunning);
    EXPECT_EQ(rig.tray.hint, "Windows application [Locked]");
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_FALSE(rig.button.visible) << "no padlock over a free desktop";
    rig.desk.moveMouse({1700, 1000});
    EXPECT_EQ(rig.desk.cursorPos(), (Point{1700, 1000})) << "the cursor is not pinned";
    // One release for the four ticks: each ClipCursor sends the program in front a mouse move.
    EXPECT_EQ(rig.desk.clipCalls.size() - before, 1u);
    EXPECT_TRUE(rig.desk.clipCalls.back().release);

    rig.desk.restoreWindow(target);
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), (Rect{300, 200, 1100, 800}));
    EXPECT_EQ(rig.desk.cursorPos(), (Point{1099, 799}));
}

TEST_F(WindowLock, ATargetOffTheScreensWaitsLikeAMinimisedOne) {
    const struct {
        Rect place;
        bool waits;
    } cases[] = {
        {{-3000, 200, -2200, 800}, true},   // wholly left of the screens
        {{300, 1080, 1100, 1680}, true},    // just below them
        {{-700, 200, 100, 800}, false},     // partly on them: held to the part on the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.place);
        rig.desk.moveWindow(target, c.place);
        rig.advance(kLockTickMs);
        EXPECT_TRUE(rig.engine.locked());
        EXPECT_EQ(rig.desk.cursorConfined(), !c.waits);
        rig.desk.moveWindow(target, {300, 200, 1100, 800});
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.desk.clip(), (Rect{300, 200, 1100, 800}));
    }
}

// ---- a tighter clip of the program in front

// A game confines the cursor to its own window inside the lock's rectangle: the ticks leave its
// clip alone (each ClipCursor would send it a mouse move). A clip that reaches outside the lock,
// an empty one or none at all is replaced at the next tick.
TEST(TighterClip, AClipInsideTheLockIsLeftAloneAndAnyOtherIsReplaced) {
    const Rect kFirstMonitor{0, 0, 1920, 1080};
    const struct {
        const char* what;
        Rect other;
        bool leftAlone;
    } cases[] = {
        {"inside", {400, 300, 1200, 900}, true},
        {"the lock's own rectangle", kFirstMonitor, true},
        {"reaching onto the next monitor", {1500, 300, 2500, 900}, false},
        {"empty", {400, 300, 400, 900}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LockRig rig;
        rig.lockInMode(kMonitor1);
        rig.desk.moveMouse({960, 540});
        rig.advance(kLockTickMs);
        ASSERT_EQ(rig.desk.clip(), kFirstMonitor);

        rig.desk.clipByOtherProgram(c.other);
        const size_t before = rig.desk.clipCalls.size();
        rig.advance(8 * kLockTickMs);
        if (c.leftAlone) {
            EXPECT_EQ(rig.desk.clip(), c.other);
            EXPECT_EQ(rig.desk.clipCalls.size(), before) << "no ClipCursor call";
        } else {
            EXPECT_EQ(rig.desk.clip(), kFirstMonitor);
        }

        // The game lets go: the lock holds the cursor again at the next tick.
        rig.desk.dropClip();
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.desk.clip(), kFirstMonitor);
    }
}

TEST_F(WindowLock, AGamesClipInsideTheWindowIsLeftAloneAsTheWindowGrows) {
    const Rect game{400, 300, 900, 700};
    rig.desk.clipByOtherProgram(game);
    rig.desk.moveMouse({300, 200});  // held at the game's corner, out of the padlock's reach
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), game);
    EXPECT_FALSE(rig.button.visible);
    // The window grows past the game's clip: still inside the lock, still left alone.
    rig.desk.moveWindow(target, {100, 100, 1500, 1000});
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), game);
}

}  // namespace
}  // namespace veltrum::test
