// Commands from the command line: carried out once the program has started, handed to a copy
// already running from the same path, and taken by the running program.
#include <gtest/gtest.h>

#include "support/monitor_layouts.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

constexpr Rect kScreen1 = layouts::kPrimary;
constexpr Rect kScreen2 = layouts::kRightOfPrimary;
constexpr Rect kFree = layouts::kTwoHeadsSpan;

class CommandHandOver : public ProgramRig, public ::testing::Test {
protected:
    CommandHandOver() { desk.setMonitors(layouts::kTwoHeads); }
    // A later start hands the running program a command: what the sender learns.
    bool handOver(std::string_view text) {
        EXPECT_TRUE(desk.commandListener) << "the program does not listen";
        if (!desk.commandListener) return false;
        const bool taken = desk.commandListener(text);
        settle();
        return taken;
    }
};

TEST_F(CommandHandOver, AStartWithACommandCarriesItOutOnceStarted) {
    program = std::make_unique<Program>(desk.desktop(), headless.app, ProgramOptions{});
    ASSERT_TRUE(program->start(Command{CommandKind::Lock, kMonitor2}));
    // Carried out from the loop, once every window exists.
    EXPECT_FALSE(engine().locked());
    settle();
    EXPECT_TRUE(engine().locked());
    EXPECT_EQ(desk.clip(), kScreen2);
    EXPECT_EQ(tray().cti.hint(), "Monitor 2 [ Lock ]");
}

TEST_F(CommandHandOver, ALaterStartHandsItsCommandToTheRunningCopyAndCreatesNothing) {
    start();
    ui::test::HeadlessApp second;
    desk.exePath = "c:\\PROG\\veltrum.EXE";
    Program again(desk.desktop(), second.app, {});
    EXPECT_FALSE(again.start(Command{CommandKind::Lock, kMonitor1}));
    EXPECT_EQ(again.claimed(), Claim::HandedOver);
    EXPECT_EQ(desk.handedOver, std::vector<std::string>{"/lock monitor1"});
    EXPECT_EQ(desk.broughtToFront, 0);  // a command does not bring the copy to the front
    EXPECT_TRUE(second.app.forms().empty());
}

TEST_F(CommandHandOver, TheRunningProgramTakesEachCommand) {
    start();
    const struct {
        const char* command;
        bool locked;
        Rect clip;
        int mode;  // the mode confirmed afterwards
    } steps[] = {
        {"/lock monitor1", true, kScreen1, kMonitor1},
        {"/lock monitor2", true, kScreen2, kMonitor2},  // from one lock to another
        {"/unlock", false, kFree, kMonitor2},
        {"/toggle", true, kScreen2, kMonitor2},
        {"/toggle", false, kFree, kMonitor2},
        {"/lock", true, kScreen2, kMonitor2},  // the mode selected now
        {"/lock area", true, kScreen1, kUserDefined},  // the start-up area: the primary screen
        {"/unlock", false, kFree, kUserDefined},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(handOver(s.command)) << s.command;
        EXPECT_EQ(engine().locked(), s.locked) << s.command;
        EXPECT_EQ(desk.clip(), s.clip) << s.command;
        EXPECT_EQ(config().currentMode, s.mode) << s.command;
        // The lock holds on the timer's ticks.
        tick(2);
        EXPECT_EQ(desk.clip(), s.clip) << s.command << ", after two ticks";
    }
    // The options dialog shows the mode a command chose.
    EXPECT_TRUE(fmain().RB0.checked());
}

TEST_F(CommandHandOver, TextThatIsNoCommandIsRefusedAndChangesNothing) {
    start();
    ASSERT_TRUE(handOver("/lock monitor1"));
    for (const char* text : {"", "/lock monitor:x", "/?", "/lock area now", "lock"}) {
        EXPECT_FALSE(handOver(text)) << text;
        EXPECT_TRUE(engine().locked()) << text;
        EXPECT_EQ(desk.clip(), kScreen1) << text;
        EXPECT_EQ(config().currentMode, kMonitor1) << text;
    }
}

TEST_F(CommandHandOver, AMonitorByNumberHoldsThisLockAndOneTheSystemDoesNotReportIsRefused) {
    constexpr Rect kScreen3 = layouts::kLeftOfPrimary;
    placeMonitors(desk, {kScreen1, kScreen2, kScreen3});
    start();
    ASSERT_TRUE(handOver("/lock monitor2"));
    const auto& boxes = headless.backend.messageBoxes;

    ASSERT_TRUE(handOver("/lock monitor:3"));
    EXPECT_EQ(desk.clip(), kScreen3);
    EXPECT_EQ(tray().cti.hint(), "Monitor 3 [Locked]");
    tick(2);
    EXPECT_EQ(desk.clip(), kScreen3);
    EXPECT_TRUE(boxes.empty());

    // Well-formed, so the sender handed it over; the running copy says why it cannot.
    ASSERT_TRUE(handOver("/lock monitor:4"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Monitor 4 is not part of the desktop.");
    EXPECT_EQ(desk.clip(), kScreen3) << "the lock on stays";

    ASSERT_TRUE(handOver("/lock monitor:1"));
    EXPECT_EQ(desk.clip(), kScreen1);
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Locked]");
    ASSERT_TRUE(handOver("/unlock"));
    EXPECT_FALSE(desk.cursorConfined());
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Unlocked]");

    // This lock only: the next one holds the options dialog's mode again.
    EXPECT_EQ(config().currentMode, kMonitor2);
    ASSERT_TRUE(handOver("/toggle"));
    EXPECT_EQ(desk.clip(), kScreen2);
    EXPECT_EQ(tray().cti.hint(), "Monitor 2 [Locked]");
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(CommandHandOver, SelectAreaOpensTheAreaSelection) {
    start();
    bool opened = false;
    headless.backend.onModal("fGrab", [&](ui::Form& f) {
        opened = true;
        f.userClose();
    });
    ASSERT_TRUE(handOver("/selectarea"));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(engine().locked());  // cancelled: nothing changed
}

}  // namespace
}  // namespace veltrum::test
