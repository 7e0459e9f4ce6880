// Printing the shortcut list from the shortcuts dialog, headless: the lines that reach the
// printer, the printer setup dialog's cancel, and the message on an input/output error.
#include <gtest/gtest.h>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

using ui::test::click;

const std::vector<std::string> kDefaultList = {
    " ",
    "Veltrum Tools - ShortCuts    ( 15.12.2026 10:20:30 )",
    "________________________________________________________",
    " ",
    "  Ctrl+Alt+I : Lock / Unlock Cursor ",
    " ",
    "  None : Lock User Defined Area ",
    " ",
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

struct PrintShortcuts : ::testing::Test, ProgramRig {
    // The user opens the shortcuts dialog and presses its print button.
    void print() {
        headless.backend.onModal(shortcuts(), [](ui::Form& f) {
            TFHOT& d = static_cast<TFHOT&>(f);
            click(d.XiButton8);
            click(d.XiButton4);
        });
        pick(tray().Shortcuts1);
    }
    FakePrinter::State& printer() { return desk.printer.state(); }
};

TEST_F(PrintShortcuts, TheEightLinesInTwelvePoints) {
    start();
    print();
    ASSERT_EQ(printer().jobs.size(), 1u);
    const FakePrinter::Job& job = printer().jobs[0];
    EXPECT_EQ(job.lines, kDefaultList);
    EXPECT_EQ(job.fontPoints, 12);
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(printer().setups.size(), 1u) << "the printer setup dialog came first";
    EXPECT_EQ(desk.clock.reads, (std::vector<std::string>{"date", "time"}));
    EXPECT_EQ(shortcuts().Memo1.caption(), joined(kDefaultList));
    EXPECT_TRUE(headless.backend.messageBoxes.empty());
}

TEST_F(PrintShortcuts, TheListShowsTheShortcutsInForce) {
    desk.files.files[kSetPath] =
        "[Options]\r\nHotKey1=Shift+F12\r\nHotKey2=alt+左边\r\nHotKey3=Ctrl+Alt+L\r\n";
    desk.clock.date = "2026/12/15";
    desk.clock.time = "9:05:07 AM";
    start();
    print();
    ASSERT_EQ(printer().jobs.size(), 1u);
    const auto& lines = printer().jobs[0].lines;
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Veltrum Tools - ShortCuts    ( 2026/12/15 9:05:07 AM )");
    EXPECT_EQ(lines[4], "  Shift+F12 : Lock / Unlock Cursor ");
    EXPECT_EQ(lines[6], "  Alt+左边 : Lock User Defined Area ")
        << "the lock shortcut is not listed";
}

TEST_F(PrintShortcuts, CancellingThePrinterSetupPrintsNothing) {
    start();
    print();
    desk.clock.time = "11:00:00";
    printer().chooses = false;
    print();
    EXPECT_EQ(printer().setups.size(), 2u);
    EXPECT_EQ(printer().jobs.size(), 1u) << "no second job";
    EXPECT_EQ(shortcuts().Memo1.caption(), joined(kDefaultList)) << "the last list stays";
}

TEST_F(PrintShortcuts, AnInputOutputErrorIsReported) {
    const struct {
        const char* what;
        std::function<void(FakePrinter::State&)> fault;
        size_t linesPrinted;  // of the job, when one started
        bool jobStarted;
    } cases[] = {
        {"opening", [](FakePrinter::State& s) { s.openFails = true; }, 0, false},
        {"the fourth line", [](FakePrinter::State& s) { s.writeFailsAt = 3; }, 3, true},
        {"ending the job", [](FakePrinter::State& s) { s.endFails = true; }, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        desk = FakeDesktop();
        headless.backend.messageBoxes.clear();
        start();
        c.fault(printer());
        print();
        ASSERT_EQ(printer().jobs.size(), c.jobStarted ? 1u : 0u);
        if (c.jobStarted) {
            EXPECT_EQ(printer().jobs[0].lines.size(), c.linesPrinted);
            EXPECT_TRUE(printer().jobs[0].ended) << "ended with what was written";
        }
        ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
        const auto& box = headless.backend.messageBoxes[0];
        EXPECT_EQ(box.text, "Error Printing text.");
        EXPECT_EQ(box.flags, ui::mb::kOk | ui::mb::kIconError);
        EXPECT_EQ(box.owner, &shortcuts());
    }
}

TEST_F(PrintShortcuts, NoPrinterAtAllGoesToTheErrorBox) {
    start();
    printer().none = true;
    print();
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text,
              "There is no default printer currently selected.");
    EXPECT_EQ(headless.backend.messageBoxes[0].caption, "Veltrum Tools");
}

}  // namespace
}  // namespace veltrum::test
