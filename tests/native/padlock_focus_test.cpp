// The padlock is shown by the program on its own, over whatever the user works in: it must never
// take the keyboard focus, and a cursor resting in the corner must not keep poking its window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

std::vector<std::string> opsOf(const std::vector<std::string>& ops, const std::string& form) {
    std::vector<std::string> mine;
    for (const auto& op : ops) {
        if (op.starts_with(form + " ")) mine.push_back(op);
    }
    return mine;
}

TEST(PadlockFocus, TheProgramInFrontKeepsTheKeyboardWhileTheCursorRestsInTheCorner) {
    ProgramRig rig;
    rig.desk.files.files[kCfgPath] =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=200\r\ny2=400\r\n";
    rig.start();
    auto& backend = rig.headless.backend;
    backend.foreground = nullptr;  // another program's window has the focus
    backend.windowOps.clear();

    rig.desk.moveMouse({300, 300});
    rig.tray().LockKurzorClick();
    rig.tick();
    rig.desk.moveMouse({0, 0});  // stops at the area's corner
    rig.tick();
    ASSERT_TRUE(rig.padlock().visible());
    EXPECT_EQ(rig.padlock().bounds(), (Rect{99, 199, 122, 225}));
    EXPECT_EQ(backend.foreground, nullptr) << "the padlock took the focus";
    EXPECT_EQ(opsOf(backend.windowOps, "fClose"),
              (std::vector<std::string>{"fClose move", "fClose show", "fClose front"}));

    // A second of resting in the corner: nothing reaches the padlock's window.
    backend.windowOps.clear();
    rig.tick(8);
    EXPECT_TRUE(rig.padlock().visible());
    EXPECT_EQ(backend.foreground, nullptr);
    EXPECT_EQ(opsOf(backend.windowOps, "fClose"), std::vector<std::string>{});

    // Leaving the corner hides it once; coming back shows it once, still without the focus.
    rig.desk.moveMouse({300, 300});
    rig.tick(3);
    rig.desk.moveMouse({0, 0});
    rig.tick(3);
    EXPECT_EQ(opsOf(backend.windowOps, "fClose"),
              (std::vector<std::string>{"fClose hide", "fClose show", "fClose front"}));
    EXPECT_EQ(backend.foreground, nullptr);
}

}  // namespace
}  // namespace veltrum::test
