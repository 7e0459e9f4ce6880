// The lock engine driven through the fake desktop on a virtual clock: what the user sees is the
// clip rectangle, the tray hint, the unlock button and the settings file.
#include <gtest/gtest.h>

#include <functional>

#include "settings/settings_files.h"
#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

constexpr Rect kScreen1{0, 0, 1920, 1080};

std::string cfgPath() { return std::string(LockRig::kProgramDir) + kCfgFileName; }

void writeCfg(LockRig& rig, const std::string& text) { rig.desk.files.files[cfgPath()] = text; }

std::array<bool, 4> flags(std::initializer_list<int> set) {
    std::array<bool, 4> f{};
    for (int m : set) f[m] = true;
    return f;
}

TEST(LockEngine, FirstStartSelectsMonitor1AndTheToggleLocksToIt) {
    LockRig rig;
    rig.load();

    const LockConfiguration& c = rig.engine.config();
    EXPECT_EQ(c.modeFlags, flags({kMonitor1}));
    EXPECT_EQ(c.currentMode, kMonitor1);
    EXPECT_EQ(c.lockArea, kScreen1);
    EXPECT_TRUE(c.unlockButtonOption);
    EXPECT_TRUE(c.modeConfirmed);
    EXPECT_TRUE(c.enforceAllowed);
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");
    // The close that ends the load creates Veltrum.cfg at once.
    EXPECT_EQ(rig.cfgBytes(), "[General]\r\nUnlock=1\r\n");

    rig.desk.setMonitors({kScreen1, {1920, 0, 3200, 1024}});
    rig.desk.moveMouse({2500, 500});
    rig.engine.toggle();
    EXPECT_TRUE(rig.engine.locked());
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Locked]");
    EXPECT_TRUE(rig.tray.timerRunning);
    // Confined by the toggle itself, before any tick; the ticks hold it from then on.
    EXPECT_EQ(rig.ticks, 0);
    EXPECT_EQ(rig.desk.clip(), kScreen1);
    EXPECT_EQ(rig.desk.cursorPos(), (Point{1919, 500}));
    rig.desk.dropClip();
    rig.advance(125);
    EXPECT_EQ(rig.desk.clip(), kScreen1) << "the first tick confines again";

    rig.engine.refreshHint();
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [locked]");

    rig.engine.toggle();
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_FALSE(rig.desk.cursorConfined());
    const int ticks = rig.ticks;
    rig.advance(1000);
    EXPECT_EQ(rig.ticks, ticks) << "no timer runs while unlocked";
}

TEST(LockEngine, StartValueSelectsTheMode) {
    struct Case {
        const char* cfg;
        int monitors;
        std::array<bool, 4> flags;
        int currentMode;
    };
    const Case cases[] = {
        {"[Config]\r\nstart=0\r\n", 1, flags({kUserDefined}), kUserDefined},
        {"[Config]\r\nstart=1\r\n", 2, flags({kMonitor1}), kMonitor1},
        {"[Config]\r\nstart=2\r\n", 2, flags({kMonitor2}), kMonitor2},
        {"[Config]\r\nstart=2\r\n", 1, flags({kMonitor1}), kMonitor1},
        {"[Config]\r\nstart=3\r\n", 2, flags({}), kUserDefined},
        {"[Config]\r\nstart=-1\r\n", 1, flags({}), kUserDefined},
        {"[Config]\r\nstart=abc\r\n", 1, flags({kMonitor1}), kMonitor1},
        {"[config]\r\nSTART=0x2\r\n", 2, flags({kMonitor2}), kMonitor2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.cfg) + " monitors=" + std::to_string(k.monitors));
        LockRig rig;
        if (k.monitors == 2) rig.desk.setMonitors({kScreen1, {1920, 0, 3200, 1024}});
        writeCfg(rig, k.cfg);
        rig.load();
        EXPECT_EQ(rig.engine.config().modeFlags, k.flags);
        EXPECT_EQ(rig.engine.config().currentMode, k.currentMode);
    }
}

TEST(LockEngine, XyRectangleKeepsSixteenBitsAtStartUp) {
    struct Case {
        const char* xy;
        Rect lockArea;
    };
    const Case cases[] = {
        {"x1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n", {100, 100, 500, 400}},
        {"x1=-1920\r\nx2=0\r\ny1=-300\r\ny2=780\r\n", {-1920, -300, 0, 780}},
        {"x1=40000\r\nx2=65535\r\ny1=32768\r\ny2=100000\r\n", {-25536, -32768, -1, -31072}},
        {"x1=0x10\r\nx2=junk\r\n", {16, 0, 1920, 1080}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.xy);
        LockRig rig;
        writeCfg(rig, std::string("[Config]\r\nstart=0\r\n[Xy]\r\n") + k.xy);
        rig.load();
        EXPECT_EQ(rig.engine.config().lockArea, k.lockArea);
        EXPECT_EQ(rig.engine.config().startupRect(), k.lockArea);
    }
}

TEST(LockEngine, UnlockValueSetsTheButtonOptionAndIsWrittenBack) {
    struct Case {
        const char* value;
        bool option;
        const char* written;
    };
    const Case cases[] = {{"1", true, "1"}, {"0", false, "0"}, {"5", true, "1"}, {"x", true, "1"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        LockRig rig;
        writeCfg(rig, std::string("[General]\r\nUnlock=") + k.value + "\r\n");
        rig.load();
        EXPECT_EQ(rig.engine.config().unlockButtonOption, k.option);
        EXPECT_EQ(rig.cfgBytes(), std::string("[General]\r\nUnlock=") + k.written + "\r\n");
    }
}

TEST(LockEngine, ToggleWithNoModeSelectedStaysUnlocked) {
    LockRig rig;
    writeCfg(rig, "[Config]\r\nstart=3\r\n");
    rig.load();
    const std::string hint = rig.tray.hint;
    rig.desk.confineCursor({0, 0, 10, 10});  // left behind by another program

    rig.engine.toggle();
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_EQ(rig.tray.hint, hint);
    EXPECT_FALSE(rig.desk.cursorConfined());
}

struct LockedUserArea : ::testing::Test {
    void SetUp() override {
        writeCfg(rig, "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
        rig.load();
        rig.engine.toggle();
        rig.advance(kLockTickMs);
    }
    LockRig rig;
};

TEST_F(LockedUserArea, ConfinesToTheArea) {
    EXPECT_EQ(rig.tray.hint, "User defined [Locked]");
    EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 500, 400}));
    rig.desk.moveMouse({900, 900});
    EXPECT_EQ(rig.desk.cursorPos(), (Point{499, 399}));
}

TEST_F(LockedUserArea, ClipDroppedByAnotherProgramComesBackAtTheNextTick) {
    rig.desk.dropClip();
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 500, 400}));
}

TEST_F(LockedUserArea, UnlockButtonShowsAtTheTopLeftCorner) {
    struct Case {
        Point cursor;
        bool shown;
    };
    const Case cases[] = {
        {{118, 118}, true}, {{100, 100}, true},  {{119, 100}, false},
        {{100, 119}, false}, {{300, 300}, false}, {{118, 118}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "cursor " << k.cursor);
        rig.desk.moveMouse(k.cursor);
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.button.visible, k.shown);
        if (k.shown) {
            EXPECT_EQ(rig.button.pos, (Point{99, 99}));
        }
        EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 500, 400})) << "the clip holds either way";
    }
}

TEST_F(LockedUserArea, ButtonOptionOffNeverShowsAndHidesAVisibleButton) {
    rig.desk.moveMouse({100, 100});
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.button.visible);

    rig.engine.setUnlockButtonOption(false);
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.button.visible);
    const int shows = rig.button.shows;
    rig.advance(10 * kLockTickMs);
    EXPECT_EQ(rig.button.shows, shows);
}

// A game's own button in the corner of a full-screen window must not end its lock: no padlock
// over a window that is full screen on the corner's monitor. The shortcuts still end the lock.
TEST_F(LockedUserArea, NoPadlockOverAFullScreenWindowInFront) {
    rig.desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    struct Case {
        const char* what;
        std::function<WindowHandle(FakeDesktop&)> front;
        bool padlock;
    };
    const Case cases[] = {
        {"a borderless window over the whole monitor",
         [](FakeDesktop& d) {
             const WindowHandle w = d.createWindow({0, 0, 1920, 1080});
             d.setCaptioned(w, false);
             return w;
         },
         false},
        {"a window whose visible frame covers the monitor, invisible borders around it",
         [](FakeDesktop& d) {
             const WindowHandle w = d.createWindow({-7, 0, 1927, 1087});
             d.setVisibleFrame(w, Rect{0, 0, 1920, 1080});
             return w;
         },
         false},
        {"a maximised window with its title bar on a monitor without a taskbar",
         [](FakeDesktop& d) {
             const WindowHandle w = d.createWindow({200, 200, 800, 600});
             d.maximizeWindow(w, {-8, -8, 1928, 1088}, std::nullopt);
             return w;
         },
         true},
        {"a maximised window without a caption (a game's full screen)",
         [](FakeDesktop& d) {
             const WindowHandle w = d.createWindow({200, 200, 800, 600});
             d.setCaptioned(w, false);
             d.maximizeWindow(w, {0, 0, 1920, 1080}, std::nullopt);
             return w;
         },
         false},
        {"a window one pixel short of the monitor",
         [](FakeDesktop& d) { return d.createWindow({0, 0, 1920, 1079}); }, true},
        {"a full-screen window on the other monitor",
         [](FakeDesktop& d) { return d.createWindow({1920, 0, 3200, 1024}); }, true},
        {"a full-screen window minimised",
         [](FakeDesktop& d) {
             const WindowHandle w = d.createWindow({0, 0, 1920, 1080});
             d.minimizeWindow(w);
             return w;
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        rig.desk.foregroundWindow = 0;
        rig.desk.moveMouse({300, 300});
        rig.advance(kLockTickMs);
        ASSERT_FALSE(rig.button.visible);
        rig.desk.foregroundWindow = k.front(rig.desk);
        rig.desk.moveMouse({100, 100});
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.button.visible, k.padlock);
        EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 500, 400})) << "the clip holds either way";
    }
    // The padlock at hand, then a full-screen window comes to the front: gone at the next tick.
    rig.desk.foregroundWindow = 0;
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.button.visible);
    const WindowHandle game = rig.desk.createWindow({0, 0, 1920, 1080});
    rig.desk.setCaptioned(game, false);
    rig.desk.foregroundWindow = game;
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.button.visible);
    rig.engine.unlock();
    EXPECT_FALSE(rig.desk.cursorConfined()) << "the shortcut still ends the lock";
}

TEST_F(LockedUserArea, UnlockingHidesTheButton) {
    rig.desk.moveMouse({100, 100});
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.button.visible);
    rig.engine.toggle();
    EXPECT_FALSE(rig.button.visible);
    EXPECT_FALSE(rig.desk.cursorConfined());
}

TEST_F(LockedUserArea, OpeningTheOptionsEndsTheLockAtTheNextTicks) {
    // The options command releases and stops enforcement; the dialog's activation clears the
    // confirmation.
    rig.engine.suspendForOptions();
    rig.options.showDialog();
    rig.engine.optionsActivated();
    const int shows = rig.options.shows;

    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_EQ(rig.tray.hint, "User defined [Unlocked]");
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_EQ(rig.options.shows, shows + 1);

    // Closed without OK: the next lock holds nothing, ends at its first tick and asks for a mode
    // again.
    rig.options.visible = false;
    rig.engine.finishConfiguration();
    rig.engine.toggle();
    EXPECT_TRUE(rig.engine.locked());
    EXPECT_FALSE(rig.desk.cursorConfined()) << "held before the tick ends the lock";
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_TRUE(rig.options.visible);
}

TEST(LockEngine, WhileEnforcementIsNotAllowedTheTickConfinesNothing) {
    LockRig rig;
    rig.load();
    rig.engine.toggle();
    rig.engine.suspendForOptions();  // the options command
    rig.desk.clipCalls.clear();
    rig.advance(5 * kLockTickMs);
    EXPECT_TRUE(rig.engine.locked());
    EXPECT_TRUE(rig.tray.timerRunning);
    EXPECT_TRUE(rig.desk.clipCalls.empty());
}

TEST(LockEngine, MonitorModesTakeEachMonitorsOwnBounds) {
    struct Case {
        std::vector<Rect> monitors;
        int mode;
        Rect clip;
    };
    const Case cases[] = {
        {{kScreen1, {1920, 0, 3200, 1024}}, kMonitor2, {1920, 0, 3200, 1024}},
        {{kScreen1, {-1280, -300, 0, 724}}, kMonitor2, {-1280, -300, 0, 724}},
        {{kScreen1, {0, 1080, 1280, 2104}}, kMonitor2, {0, 1080, 1280, 2104}},
        {{{0, 1080, 1280, 2104}, kScreen1}, kMonitor1, {0, 1080, 1280, 2104}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << " clip " << k.clip);
        LockRig rig;
        rig.desk.setMonitors(k.monitors);
        rig.load();
        rig.engine.selectMode(k.mode);
        rig.engine.confirmMode();
        rig.engine.toggle();
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.desk.clip(), k.clip);
        EXPECT_EQ(rig.tray.hint, k.mode == kMonitor1 ? "Monitor 1 [Locked]" : "Monitor 2 [Locked]");
    }
}

TEST(LockEngine, Monitor2RemovedDuringALockEndsTheLock) {
    LockRig rig;
    rig.desk.setMonitors({kScreen1, {1920, 0, 3200, 1024}});
    writeCfg(rig, "[Config]\r\nstart=2\r\n");
    rig.load();
    rig.engine.toggle();
    rig.advance(kLockTickMs);
    ASSERT_EQ(rig.desk.clip(), (Rect{1920, 0, 3200, 1024}));

    rig.desk.setMonitors({kScreen1});
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_EQ(rig.tray.hint, "Monitor 2 [Unlocked]");
    EXPECT_EQ(rig.engine.config().modeFlags, flags({kMonitor2})) << "the choice stays";
}

TEST(LockEngine, DrawnAreaIsTakenOnceByConfirm) {
    LockRig rig;
    writeCfg(rig, "[Config]\r\nstart=0\r\n[Xy]\r\nx1=10\r\nx2=20\r\ny1=30\r\ny2=40\r\n");
    rig.load();
    const LockConfiguration& c = rig.engine.config();
    EXPECT_EQ(c.storedArea, (Rect{10, 30, 20, 40})) << "read at start-up";
    rig.engine.recordDrawing({200, 150, 900, 700});
    // Saved at once, with the start mode, and what the options dialog shows from now on.
    EXPECT_EQ(rig.cfgBytes(),
              "[Config]\r\nstart=0\r\n[Xy]\r\nx1=200\r\nx2=900\r\ny1=150\r\ny2=700\r\n\r\n"
              "[General]\r\nUnlock=1\r\n");
    EXPECT_EQ(c.storedArea, (Rect{200, 150, 900, 700}));

    rig.engine.confirmMode();
    EXPECT_EQ(c.lockArea, (Rect{200, 150, 900, 700}));
    EXPECT_FALSE(c.drawnAreaFresh);
    rig.engine.confirmMode();
    EXPECT_EQ(c.lockArea, (Rect{10, 30, 20, 40}));
}

TEST(LockEngine, SelectModeKeepsOneFlagAndAsksForConfirmation) {
    LockRig rig;
    rig.load();
    rig.engine.selectMode(kApplication);
    EXPECT_EQ(rig.engine.config().modeFlags, flags({kApplication}));
    EXPECT_FALSE(rig.engine.config().modeConfirmed);
    rig.engine.selectMode(kApplication);
    EXPECT_EQ(rig.engine.config().modeFlags, flags({kApplication}));
    rig.engine.confirmMode();
    EXPECT_EQ(rig.engine.config().currentMode, kApplication);
    // Hintaj names the mode confirmed last, whatever the flags say now.
    rig.engine.selectMode(kUserDefined);
    rig.engine.refreshHint();
    EXPECT_EQ(rig.tray.hint, "Windows application [Unlocked]");
}

TEST(LockEngine, FinishConfigurationRaisesWhenTheFileCannotBeWritten) {
    LockRig rig;
    rig.desk.files.readOnly.insert(cfgPath());
    try {
        rig.load();
        FAIL() << "no error raised";
    } catch (const SettingsWriteError& e) {
        EXPECT_STREQ(e.what(), "Unable to write to C:\\Prog\\Veltrum.cfg");
    }
    EXPECT_FALSE(rig.desk.files.exists(cfgPath()));
}

TEST(LockEngine, LockAndUnlockShortcutsNeverToggle) {
    struct Case {
        const char* what;
        const char* start;  // [Config] start
        bool lockedBefore;
        bool lockShortcut;  // else the unlock shortcut
        bool lockedAfter;
        const char* hint;   // nullptr: unchanged
        bool timerAfter;
    };
    const Case cases[] = {
        {"lock, unlocked", "1", false, true, true, "Monitor 1 [ Lock ]", true},
        {"lock, locked", "1", true, true, true, "Monitor 1 [ Lock ]", true},
        {"unlock, locked", "0", true, false, false, "User defined [ Unlock ]", false},
        {"unlock, unlocked", "0", false, false, false, "User defined [ Unlock ]", false},
        {"lock, no mode", "3", false, true, false, nullptr, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LockRig rig;
        rig.desk.setMonitors({kScreen1, {1920, 0, 3200, 1024}});
        writeCfg(rig, std::string("[Config]\r\nstart=") + k.start +
                          "\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
        rig.load();
        if (k.lockedBefore) {
            rig.engine.toggle();
            rig.desk.moveMouse({0, 0});
            rig.advance(kLockTickMs);
            ASSERT_TRUE(rig.desk.cursorConfined());
        }
        const std::string hintBefore = rig.tray.hint;
        const int64_t phase = rig.tray.timerStartedAt;
        k.lockShortcut ? rig.engine.lock() : rig.engine.unlock();
        EXPECT_EQ(rig.engine.locked(), k.lockedAfter);
        EXPECT_EQ(rig.tray.hint, k.hint ? k.hint : hintBefore);
        EXPECT_EQ(rig.tray.timerRunning, k.timerAfter);
        if (k.lockedBefore && k.lockedAfter) {
            EXPECT_EQ(rig.tray.timerStartedAt, phase) << "the running timer keeps its phase";
        }
        if (!k.lockedAfter) {
            EXPECT_FALSE(rig.desk.cursorConfined());
            EXPECT_FALSE(rig.button.visible);
        }
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.desk.cursorConfined(), k.lockedAfter) << "the next tick confines";
    }
}

TEST(LockEngine, UnlockShortcutWithNoModeFreesTheCursorAndLeavesHintAndTimer) {
    LockRig rig;
    rig.lockInMode(kApplication);
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.desk.cursorConfined());
    // The window goes: the lock ends with no mode selected; a new lock shortcut cannot lock.
    rig.desk.closeWindow(rig.engine.config().targetWindow);
    rig.advance(kLockTickMs);
    ASSERT_EQ(rig.engine.config().selectedMode(), -1);
    rig.engine.lock();
    EXPECT_FALSE(rig.engine.locked());
    rig.engine.unlock();
    EXPECT_EQ(rig.tray.hint, "No selection [Unlocked]");
    EXPECT_FALSE(rig.desk.cursorConfined());
}

TEST(LockEngine, LockToAreaSavesItAndLocksWhenLargeEnough) {
    struct Case {
        Rect area;
        bool tooSmall;
    };
    const Case cases[] = {
        {{100, 100, 110, 110}, false},
        {{100, 100, 109, 300}, true},
        {{-50, 20, 400, 29}, true},
        {{2147483640, 0, 2147483647, 100}, true},  // near the edge of the range: no wrap
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.area);
        LockRig rig;
        rig.load();  // monitor 1
        const AreaLock answer = rig.engine.lockToArea(k.area);
        EXPECT_EQ(answer, k.tooSmall ? AreaLock::TooSmall : AreaLock::Toggled);
        EXPECT_EQ(rig.tray.tooSmallMessages, k.tooSmall ? 1 : 0);
        EXPECT_EQ(rig.engine.locked(), !k.tooSmall);
        if (!k.tooSmall) {
            EXPECT_EQ(rig.desk.clip(), k.area) << "confined at once, before any tick";
            EXPECT_EQ(rig.tray.hint, "Monitor 1 [Locked]") << "the mode the flags named then";
        }
        const LockConfiguration& c = rig.engine.config();
        EXPECT_EQ(c.lockArea, k.area);
        EXPECT_EQ(c.modeFlags, flags({kUserDefined}));
        EXPECT_EQ(c.currentMode, kMonitor1) << "the confirmed mode stays";
        EXPECT_GE(rig.options.refreshes, 1) << "the options dialog shows the new selection";
        const Rect& a = k.area;
        EXPECT_NE(rig.cfgBytes().find("[Xy]\r\nx1=" + std::to_string(a.left) +
                                      "\r\nx2=" + std::to_string(a.right) +
                                      "\r\ny1=" + std::to_string(a.top) +
                                      "\r\ny2=" + std::to_string(a.bottom) + "\r\n"),
                  std::string::npos)
            << rig.cfgBytes();
    }
}

TEST(LockEngine, TooSmallAreaIsToldWhileTheOldLockStillHolds) {
    LockRig rig;
    rig.desk.setMonitors({kScreen1, {1920, 0, 3200, 1024}});
    rig.load();
    rig.engine.toggle();
    rig.advance(kLockTickMs);
    ASSERT_EQ(rig.desk.clip(), kScreen1);

    rig.tray.whileTooSmallShows = [&] {
        rig.desk.dropClip();
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.desk.clip(), kScreen1) << "the user can still reach the message";
    };
    EXPECT_EQ(rig.engine.lockToArea({100, 100, 105, 300}), AreaLock::TooSmall);
    EXPECT_TRUE(rig.engine.locked());
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 105, 300})) << "then the small area, in mode 0";
}

}  // namespace
}  // namespace veltrum::test

namespace veltrum::test {
namespace {

// The display layout changes during an area lock (a monitor removed, the resolution changed):
// the area is the user's rectangle, not a monitor's, and the lock keeps it.
TEST(LockEngine, TheAreaLockKeepsItsRectangleWhenTheDisplayLayoutChanges) {
    const std::vector<Rect> layouts[] = {
        {kScreen1},                        // the second monitor removed
        {{0, 0, 1280, 1024}},              // the resolution lowered
        {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.size());
        LockRig rig;
        rig.desk.setMonitors({kScreen1, {1920, 0, 3200, 1024}});
        writeCfg(rig, "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
        rig.load();
        rig.engine.toggle();
        rig.advance(kLockTickMs);
        ASSERT_EQ(rig.desk.clip(), (Rect{100, 100, 500, 400}));

        rig.desk.setMonitors(layout);
        rig.desk.dropClip();  // the system drops the clip with the change
        rig.advance(kLockTickMs);
        EXPECT_TRUE(rig.engine.locked());
        EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 500, 400}));
    }
}

}  // namespace
}  // namespace veltrum::test
