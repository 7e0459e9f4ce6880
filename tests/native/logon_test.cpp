// Started with Windows, the program may come up before the shell's notification area and the
// session services: the icon and the session notices are asked for again until they are taken,
// and then nothing runs while the program waits unlocked.
#include <gtest/gtest.h>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

TEST(Logon, TheIconAndTheSessionNoticesAreAskedForAgainUntilTheSystemTakesThem) {
    ProgramRig rig;
    auto& backend = rig.headless.backend;
    backend.trayReady = false;
    backend.sessionServicesUp = false;
    rig.start();
    EXPECT_TRUE(backend.trayIcons.empty());
    EXPECT_FALSE(backend.listeningForSessionLock);

    backend.advance(3 * ui::TrayIcon::kRetryMs);
    EXPECT_TRUE(backend.trayIcons.empty());
    EXPECT_GE(backend.trayAdds, 4) << "offered at start and at every retry";
    EXPECT_GE(backend.sessionListenRequests, 4);

    // The shell's tray comes up; the session services a little later.
    backend.trayReady = true;
    backend.advance(ui::TrayIcon::kRetryMs);
    ASSERT_EQ(backend.trayIcons.size(), 1u);
    EXPECT_EQ(backend.trayIcons[0], &rig.tray().cti);
    EXPECT_EQ(backend.runningTimers(), 1) << "the session notices are still asked for";
    backend.sessionServicesUp = true;
    backend.advance(ui::Application::kSessionRetryMs);
    EXPECT_TRUE(backend.listeningForSessionLock);

    // Unlocked and idle: nothing runs, nothing is asked for again.
    EXPECT_EQ(backend.runningTimers(), 0);
    const int adds = backend.trayAdds, requests = backend.sessionListenRequests;
    backend.advance(10 * ui::TrayIcon::kRetryMs);
    EXPECT_EQ(backend.trayAdds, adds);
    EXPECT_EQ(backend.sessionListenRequests, requests);

    // The hint still reaches the icon the shell took.
    rig.tray().LockKurzorClick();
    EXPECT_EQ(rig.tray().cti.hint(), "Monitor 1 [Locked]");
    EXPECT_EQ(backend.trayIcons.size(), 1u);
}

TEST(Logon, WithTheShellReadyNothingIsAskedForTwice) {
    ProgramRig rig;
    rig.start();
    auto& backend = rig.headless.backend;
    EXPECT_EQ(backend.trayIcons.size(), 1u);
    EXPECT_EQ(backend.trayAdds, 1);
    EXPECT_TRUE(backend.listeningForSessionLock);
    EXPECT_EQ(backend.sessionListenRequests, 1);
    EXPECT_EQ(backend.runningTimers(), 0);
}

}  // namespace
}  // namespace veltrum::test
