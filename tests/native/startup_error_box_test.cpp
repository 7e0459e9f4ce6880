// An error box during start-up runs a message loop of its own, which passes the tray icon's
// clicks on while later windows are still being built.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

bool shownModally(const ProgramRig& rig, const std::string& form) {
    const auto& shown = rig.headless.backend.modalShown;
    return std::find(shown.begin(), shown.end(), form) != shown.end();
}

TEST(StartUpErrorBox, TheTrayAnswersNothingUntilStartUpHasFinished) {
    ProgramRig rig;
    // A program folder that cannot be written: the options dialog's creation fails to save.
    rig.desk.files.readOnly = {kSetPath, kCfgPath, kAgPath};
    auto& backend = rig.headless.backend;
    int boxesOpen = 0;
    backend.whileMessageBoxOpen = [&](const ui::test::HeadlessBackend::MessageBoxCall&) {
        ++boxesOpen;
        // The user clicks the icon, then picks the options and the lock from its menu.
        rig.tray().cti.userClick();
        rig.pick(rig.tray().Setcursorarea1);
        rig.pick(rig.tray().LockKurzor);
    };
    rig.start();

    ASSERT_EQ(boxesOpen, 1);
    EXPECT_EQ(backend.messageBoxes.at(0).text, "Unable to write to C:\\Prog\\Veltrum.cfg");
    EXPECT_EQ(backend.menusOpened, 0);
    EXPECT_FALSE(shownModally(rig, "fGrab"));
    EXPECT_FALSE(rig.fmain().visible());
    EXPECT_FALSE(rig.engine().locked());

    // Once started, the icon and its menu answer.
    backend.whileMessageBoxOpen = nullptr;
    rig.pick(rig.tray().Setcursorarea1);
    EXPECT_EQ(backend.menusOpened, 1);
    EXPECT_TRUE(rig.fmain().visible());
    backend.onModal(rig.grab(), [](ui::Form& f) { f.userClose(); });
    rig.tray().cti.userClick();
    EXPECT_TRUE(shownModally(rig, "fGrab"));
}

}  // namespace
}  // namespace veltrum::test
