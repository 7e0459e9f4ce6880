// The lock engine driven through the fake desktop on a virtual clock: what the user sees is the
// clip rectangle, the tray hint, the unlock button and the settings file.
#include <gtest/gtest.h>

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
    EXPECT_EQ(c.LockArea, kScreen1);
    EXPECT_TRUE(c.unlockButtonOption);
    EXPECT_TRUE(c.ModeConfirmed);
    EXPECT_TRUE(c.EnforceAllowed);
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");
    // The close that ends the load creates Veltrum.cfg at once.
    EXPECT_EQ(rig.cfgBytes(), "[General]\r\nUnlock=1\r\n");

    rig.desk.setMonitors({kScreen1, {1920, 0, 3200, 1024}});
    rig.desk.moveMouse({2500, 500});
    rig.engine.LockKurzorClick();
    EXPECT_TRUE(rig.engine.locked());
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Locked]");
    EXPECT_TRUE(rig.tray.timerRunning);
    // Not confined by the toggle itself: the first tick, 125 ms later, confines.
    EXPECT_FALSE(rig.desk.cursorConfined());
    rig.advance(124);
    EXPECT_FALSE(rig.desk.cursorConfined());
    rig.advance(1);
    EXPECT_EQ(rig.desk.clip(), kScreen1);
    EXPECT_EQ(rig.desk.cursorPos(), (Point{1919, 500}));

    rig.engine.Hintaj();
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [locked]");

    rig.engine.LockKurzorClick();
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
        EXPECT_EQ(rig.engine.config().LockArea, k.lockArea);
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

    rig.engine.LockKurzorClick();
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_EQ(rig.tray.hint, hint);
    EXPECT_FALSE(rig.desk.cursorConfined());
}

struct LockedUserArea : ::testing::Test {
    void SetUp() override {
        writeCfg(rig, "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
        rig.load();
        rig.engine.LockKurzorClick();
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

    rig.engine.config().unlockButtonOption = false;
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.button.visible);
    const int shows = rig.button.shows;
    rig.advance(10 * kLockTickMs);
    EXPECT_EQ(rig.button.shows, shows);
}

TEST_F(LockedUserArea, UnlockingHidesTheButton) {
    rig.desk.moveMouse({100, 100});
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.button.visible);
    rig.engine.LockKurzorClick();
    EXPECT_FALSE(rig.button.visible);
    EXPECT_FALSE(rig.desk.cursorConfined());
}

TEST_F(LockedUserArea, OpeningTheOptionsEndsTheLockAtTheNextTicks) {
    // The options command releases and stops enforcement; the dialog's activation clears the
    // confirmation.
    rig.desk.releaseCursor();
    rig.engine.config().EnforceAllowed = false;
    rig.options.showDialog();
    rig.engine.config().ModeConfirmed = false;
    const int shows = rig.options.shows;

    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_EQ(rig.tray.hint, "User defined [Unlocked]");
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_EQ(rig.options.shows, shows + 1);

    // Closed without OK: the next lock ends at its first tick and asks for a mode again.
    rig.options.visible = false;
    rig.engine.FinishConfiguration();
    rig.engine.LockKurzorClick();
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_TRUE(rig.options.visible);
}

TEST(LockEngine, WhileEnforcementIsNotAllowedTheTickConfinesNothing) {
    LockRig rig;
    rig.load();
    rig.engine.LockKurzorClick();
    rig.engine.config().EnforceAllowed = false;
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
        rig.engine.SelectMode(k.mode);
        rig.engine.ConfirmMode();
        rig.engine.LockKurzorClick();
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
    rig.engine.LockKurzorClick();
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
    LockConfiguration& c = rig.engine.config();
    c.DrawnArea = {200, 150, 900, 700};
    c.DrawnAreaFresh = true;

    rig.engine.ConfirmMode();
    EXPECT_EQ(c.LockArea, (Rect{200, 150, 900, 700}));
    EXPECT_FALSE(c.DrawnAreaFresh);
    rig.engine.ConfirmMode();
    EXPECT_EQ(c.LockArea, (Rect{10, 30, 20, 40}));
}

TEST(LockEngine, SelectModeKeepsOneFlagAndAsksForConfirmation) {
    LockRig rig;
    rig.load();
    rig.engine.SelectMode(kApplication);
    EXPECT_EQ(rig.engine.config().modeFlags, flags({kApplication}));
    EXPECT_FALSE(rig.engine.config().ModeConfirmed);
    rig.engine.SelectMode(kApplication);
    EXPECT_EQ(rig.engine.config().modeFlags, flags({kApplication}));
    rig.engine.ConfirmMode();
    EXPECT_EQ(rig.engine.config().currentMode, kApplication);
    // Hintaj names the mode confirmed last, whatever the flags say now.
    rig.engine.SelectMode(kUserDefined);
    rig.engine.Hintaj();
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

}  // namespace
}  // namespace veltrum::test
