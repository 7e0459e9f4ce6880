// The user's session locked and unlocked during a lock: the lock screen is not the user's
// desktop, so the cursor goes free while it shows; the confinement is back at the first tick
// after the unlock, and the tray still says the lock is on.
#include <gtest/gtest.h>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

TEST(SessionLock, NoConfinementWhileTheSessionIsLockedAndBackWithinOneTickOfTheUnlock) {
    ProgramRig rig;
    rig.desk.files.files[kCfgPath] =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=200\r\ny2=400\r\n";
    rig.start();
    rig.tray().LockKurzorClick();
    rig.tick();
    ASSERT_EQ(rig.desk.clip(), (Rect{100, 200, 500, 400}));
    const std::string lockedHint = rig.tray().cti.hint();

    rig.headless.app.sessionLockChanged(true);
    EXPECT_FALSE(rig.desk.cursorConfined());
    rig.tick(5);
    EXPECT_FALSE(rig.desk.cursorConfined()) << "a tick confined the cursor on the lock screen";
    rig.desk.moveMouse({900, 900});
    EXPECT_EQ(rig.desk.cursorPos(), (Point{900, 900}));
    EXPECT_TRUE(rig.engine().locked());
    EXPECT_EQ(rig.tray().cti.hint(), lockedHint) << "the lock itself stays on";

    rig.headless.app.sessionLockChanged(false);
    rig.tick();
    EXPECT_EQ(rig.desk.clip(), (Rect{100, 200, 500, 400}));

    // Unlocked from the menu while the session is locked: the unlock holds after it.
    rig.headless.app.sessionLockChanged(true);
    rig.tray().LockKurzorClick();
    rig.headless.app.sessionLockChanged(false);
    rig.tick(3);
    EXPECT_FALSE(rig.desk.cursorConfined());
}

}  // namespace
}  // namespace veltrum::test
