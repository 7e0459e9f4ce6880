// Locks to any monitor, numbered as the monitor details window numbers them, or to monitors whose
// union is one rectangle; a set that is not one rectangle is refused with the reason; a chosen
// monitor that goes away ends the lock with the hint saying so.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lock/monitor_set.h"
#include "settings/settings_files.h"
#include "support/fake_lock_host.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

// Three heads: monitor 1 the primary one, monitor 2 right of it, monitor 3 left of it and lower.
constexpr Rect kHead1{0, 0, 1920, 1080};
constexpr Rect kHead2{1920, 0, 3840, 1080};
constexpr Rect kHead3{-1280, 0, 0, 1024};

TEST(MonitorSet, UnionIsOneRectangleOnlyWithoutNotchOrGap) {
    const struct {
        const char* what;
        std::vector<Rect> rects;
        std::optional<Rect> bounds;
    } cases[] = {
        {"one monitor", {kHead3}, kHead3},
        {"side by side, same height", {kHead1, kHead2}, Rect{0, 0, 3840, 1080}},
        {"three in a row", {kHead3, kHead1, kHead2}, std::nullopt},  // monitor 3 is lower
        {"different heights", {kHead3, kHead1}, std::nullopt},
        {"a gap between", {{0, 0, 100, 100}, {200, 0, 300, 100}}, std::nullopt},
        {"one above the other", {{0, 0, 100, 100}, {0, 100, 100, 250}}, Rect{0, 0, 100, 250}},
        {"a square of four",
         {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 10, 20}, {10, 10, 20, 20}},
         Rect{0, 0, 20, 20}},
        {"an L of three", {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 10, 20}}, std::nullopt},
        {"mirrored outputs", {kHead1, kHead1}, kHead1},
        {"touching at a corner", {{0, 0, 10, 10}, {10, 10, 20, 20}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rect bounds;
        const bool one = unionIsOneRectangle(c.rects, bounds);
        EXPECT_EQ(one, c.bounds.has_value());
        if (c.bounds && one) {
            EXPECT_EQ(bounds, *c.bounds);
        }
    }
}

TEST(MonitorSet, NumbersAreReadAndWrittenAsTheSettingHoldsThem) {
    const struct {
        const char* text;
        std::optional<std::vector<int>> numbers;
    } cases[] = {
        {"", std::vector<int>{}},       {"3", std::vector<int>{3}},
        {"1,3", std::vector<int>{1, 3}}, {" 2 , 1 ", std::vector<int>{2, 1}},
        {"1,1", std::vector<int>{1}},   {"0", std::nullopt},
        {"-1", std::nullopt},           {"a", std::nullopt},
        {"1,,2", std::nullopt},         {"1;2", std::nullopt},
        {"1,", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMonitorNumbers(c.text), c.numbers);
    }
    EXPECT_EQ(formatMonitorNumbers({1, 3}), "1,3");
    EXPECT_EQ(parseMonitorNumbers(formatMonitorNumbers({12, 2})), (std::vector<int>{12, 2}));
}

struct ThreeHeads : LockRig {
    ThreeHeads() {
        placeMonitors(desk, {kHead1, kHead2, kHead3});
        load();
        desk.moveMouse({-600, 500});
    }
};

TEST(MonitorSet, AnyMonitorOrRectangleOfMonitorsIsLockedToAndAnyOtherSetRefusedWithTheReason) {
    const struct {
        std::vector<int> numbers;
        std::optional<Rect> clip;  // nothing: refused
        std::string text;          // the hint, or the refusal
    } cases[] = {
        {{3}, kHead3, "Monitor 3 [Locked]"},
        {{2}, kHead2, "Monitor 2 [Locked]"},
        {{1, 2}, Rect{0, 0, 3840, 1080}, "Monitors 1,2 [Locked]"},
        {{1, 3}, std::nullopt,
         "Monitors 1 and 3 do not make one rectangle together: the cursor can only be held in "
         "one rectangle. Choose monitors that sit side by side and line up."},
        {{4}, std::nullopt, "Monitor 4 is not part of the desktop."},
        {{}, std::nullopt, "No monitor is chosen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(formatMonitorNumbers(c.numbers));
        ThreeHeads rig;
        const std::string refusal = rig.engine.lockToMonitors(c.numbers);
        if (c.clip) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(rig.desk.clip(), *c.clip) << "held at once";
            EXPECT_EQ(rig.tray.hint, c.text);
            rig.advance(250);
            EXPECT_EQ(rig.desk.clip(), *c.clip);
            rig.engine.toggle();
            EXPECT_FALSE(rig.desk.cursorConfined());
            EXPECT_EQ(rig.tray.hint, c.text.substr(0, c.text.find(" [")) + " [Unlocked]");
        } else {
            EXPECT_EQ(refusal, c.text);
            EXPECT_FALSE(rig.engine.locked());
            EXPECT_FALSE(rig.desk.cursorConfined());
        }
    }
}

TEST(MonitorSet, EachMonitorLiesWhereTheSystemsMonitorOfItsDeviceLiesElseWhereItsModePlacesIt) {
    // What the system may report besides the monitors of placeMonitors: current modes of 0 x 0
    // at the origin for all but the primary output, monitors listed in another order than the
    // devices, and an output mirroring monitor 1 that no monitor is named after.
    const std::string name1 = "\\\\.\\DISPLAY1", name2 = "\\\\.\\DISPLAY2",
                      name3 = "\\\\.\\DISPLAY3", name4 = "\\\\.\\DISPLAY4";
    const struct {
        const char* what;
        std::function<void(FakeDisplayDevices&)> report;
        std::vector<int> numbers;
        std::optional<Rect> clip;  // nothing: refused
    } cases[] = {
        {"no mode but the primary output's",
         [&](FakeDisplayDevices& d) {
             d.modes[name2] = d.modes[name3] = DisplayMode{0, 0, 32, 0, 0};
         },
         {3}, kHead3},
        {"no mode at all for output 2", [&](FakeDisplayDevices& d) { d.modes.erase(name2); },
         {1, 2}, Rect{0, 0, 3840, 1080}},
        {"monitors listed from the left",
         [&](FakeDisplayDevices& d) {
             d.monitorList = {{name3, kHead3}, {name1, kHead1}, {name2, kHead2}};
         },
         {2}, kHead2},
        {"an output mirroring monitor 1",
         [&](FakeDisplayDevices& d) {
             d.devices.push_back(DisplayDevice{name4, "Adapter", true});
             d.modes[name4] = DisplayMode{1920, 1080, 32, 0, 0};
         },
         {1, 4}, kHead1},
        {"the mode of a device whose monitor is listed is not taken",
         [&](FakeDisplayDevices& d) { d.modes[name2] = DisplayMode{800, 600, 32, -800, 0}; },
         {2}, kHead2},
        {"an attached output with neither monitor nor mode",
         [&](FakeDisplayDevices& d) {
             d.monitorList.pop_back();
             d.modes.erase(name3);
         },
         {3}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeHeads rig;
        c.report(rig.desk.displays);
        const std::string refusal = rig.engine.lockToMonitors(c.numbers);
        if (c.clip) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(rig.desk.clip(), *c.clip);
        } else {
            EXPECT_EQ(refusal, "Monitor 3 is not part of the desktop.");
            EXPECT_FALSE(rig.desk.cursorConfined());
        }
    }
}

TEST(MonitorSet, AnOutputThatIsNotOnTheDesktopIsRefused) {
    ThreeHeads rig;
    rig.desk.displays.devices[1]->attachedToDesktop = false;
    EXPECT_EQ(rig.engine.lockToMonitors({2}), "Monitor 2 is not part of the desktop.");
    EXPECT_FALSE(rig.engine.locked());
}

TEST(MonitorSet, AChosenMonitorThatGoesAwayEndsTheLockAndTheHintSaysSo) {
    ThreeHeads rig;
    ASSERT_EQ(rig.engine.lockToMonitors({3}), "");
    rig.advance(250);
    const int reads = static_cast<int>(rig.desk.displays.asked.size());
    rig.advance(1000);
    EXPECT_EQ(static_cast<int>(rig.desk.displays.asked.size()), reads)
        << "the ticks ask the display devices nothing while the layout stays";

    placeMonitors(rig.desk, {kHead1, kHead2});
    rig.advance(125);
    EXPECT_FALSE(rig.engine.locked());
    EXPECT_FALSE(rig.desk.cursorConfined());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_EQ(rig.tray.hint, "Monitor 3 is gone [Unlocked]");

    // The next lock is the options dialog's mode again.
    rig.engine.toggle();
    EXPECT_EQ(rig.desk.clip(), kHead1);
}

// Two monitors swap places (the user rearranges them): the count and the virtual screen stay, so
// only the display change tells; the lock follows monitor 2 to its new place at once.
TEST(MonitorSet, AfterADisplayChangeTheMonitorsAreFoundAgainEvenWhenTheLayoutKeepsItsSize) {
    ProgramRig rig;
    placeMonitors(rig.desk, {kHead1, kHead2, kHead3});
    rig.start();
    rig.desk.commandListener("/lock monitor:2");
    rig.settle();
    ASSERT_EQ(rig.desk.clip(), kHead2);

    // Monitors 2 and 3 trade places: monitor 2 now lies where monitor 3 was, and the other way.
    placeMonitors(rig.desk, {kHead1, kHead3, kHead2});
    rig.desk.events.desktopComesBack();
    EXPECT_EQ(rig.desk.clip(), kHead3);
    rig.tick();
    EXPECT_EQ(rig.desk.clip(), kHead3);
}

TEST(MonitorSet, ChosenMonitorsTakeThePlaceOfTheModeForEveryLockButADrawnArea) {
    ThreeHeads rig;
    EXPECT_EQ(rig.engine.chooseMonitors({1, 3}).empty(), false) << "not one rectangle";
    EXPECT_TRUE(rig.engine.chosenMonitors().empty());
    ASSERT_EQ(rig.engine.chooseMonitors({3}), "");

    rig.engine.toggle();
    EXPECT_EQ(rig.desk.clip(), kHead3);
    EXPECT_EQ(rig.tray.hint, "Monitor 3 [Locked]");
    rig.engine.unlock();
    EXPECT_EQ(rig.tray.hint, "Monitor 3 [Unlocked]");
    rig.engine.lock();
    EXPECT_EQ(rig.desk.clip(), kHead3);
    rig.engine.toggle();

    // Select area and lock holds the drawn area.
    ASSERT_EQ(rig.engine.lockToArea({100, 100, 600, 500}), AreaLock::Toggled);
    EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 600, 500}));
    rig.advance(250);
    EXPECT_EQ(rig.desk.clip(), (Rect{100, 100, 600, 500}));
    rig.engine.toggle();

    ASSERT_EQ(rig.engine.chooseMonitors({}), "");
    rig.engine.selectMode(kMonitor1);
    rig.engine.confirmMode();
    rig.engine.toggle();
    EXPECT_EQ(rig.desk.clip(), kHead1);
}

TEST(AdvancedHoldKeyAndMonitors, TheSettingsAreReadAtStartAndWrittenAsGiven) {
    ProgramRig rig;
    placeMonitors(rig.desk, {kHead1, kHead2, kHead3});
    rig.desk.files.files[kSetPath] = "[Advanced]\r\nHoldKey=XButton1\r\nMonitors=2\r\n";
    rig.start();
    EXPECT_EQ(rig.engine().holdKey(), 0x05u);
    EXPECT_EQ(rig.engine().chosenMonitors(), (std::vector<int>{2}));

    SetFile set(rig.desk.files, "C:\\Prog\\");
    set.writeHoldKey("F13");
    set.writeLockMonitors("1,2");
    EXPECT_EQ(set.holdKey(), "F13");
    EXPECT_EQ(set.lockMonitors(), "1,2");
    EXPECT_NE(rig.desk.files.files[kSetPath].find("HoldKey=F13\r\nMonitors=1,2\r\n"),
              std::string::npos);
}

TEST(AdvancedHoldKeyAndMonitors, WithoutTheSettingNoHoldKeyAndTheModesLock) {
    ProgramRig rig;
    rig.start();
    EXPECT_EQ(rig.engine().holdKey(), 0u);
    EXPECT_TRUE(rig.engine().chosenMonitors().empty());
    EXPECT_EQ(SetFile(rig.desk.files, "C:\\Prog\\").holdKey(), "None");
}

}  // namespace
}  // namespace veltrum::test
