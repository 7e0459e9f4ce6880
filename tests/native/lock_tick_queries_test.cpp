// What a lock tick asks the system, eight times a second for as long as a lock is on: only what
// its mode needs. The user still sees the same clip and the same padlock.
#include <gtest/gtest.h>

#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

struct TickCase {
    const char* name;
    int mode;
    bool unlockButton;  // the padlock option
    Point mouse;
    // Asked of the system by one tick.
    int cursorReads;
    int monitorReads;
    int windowRectReads;
    Rect clip;
    bool padlockShown;
};

TEST(LockTickQueries, EachModeAsksOnlyWhatItNeeds) {
    const Rect area{0, 0, 1920, 1080}, monitor2{1920, 0, 3200, 1024}, window{300, 200, 1100, 800};
    const TickCase cases[] = {
        {"user area, padlock offered", kUserDefined, true, {700, 500}, 1, 0, 0, area, false},
        {"user area, no padlock", kUserDefined, false, {700, 500}, 0, 0, 0, area, false},
        {"user area, no padlock, cursor in the corner", kUserDefined, false, {5, 5}, 0, 0, 0, area,
         false},
        {"user area, cursor in the corner", kUserDefined, true, {5, 5}, 1, 0, 0, area, true},
        {"monitor 2", kMonitor2, true, {2500, 500}, 1, 1, 0, monitor2, false},
        {"monitor 2, no padlock", kMonitor2, false, {2500, 500}, 0, 1, 0, monitor2, false},
        {"application window", kApplication, true, {700, 500}, 1, 0, 1, window, false},
        {"application window, no padlock", kApplication, false, {700, 500}, 0, 0, 1, window,
         false},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        LockRig rig;
        rig.lockInMode(c.mode);
        rig.engine.setUnlockButtonOption(c.unlockButton);
        rig.desk.moveMouse(c.mouse);
        rig.advance(125);  // the lock confined at once; the first tick holds it
        ASSERT_TRUE(rig.engine.locked());
        rig.desk.cursorReads = rig.desk.monitorReads = rig.desk.windowRectReads = 0;

        rig.advance(125);

        EXPECT_EQ(rig.ticks, 2);
        EXPECT_EQ(rig.desk.cursorReads, c.cursorReads);
        EXPECT_EQ(rig.desk.monitorReads, c.monitorReads);
        EXPECT_EQ(rig.desk.windowRectReads, c.windowRectReads);
        EXPECT_EQ(rig.desk.clip(), c.clip);
        EXPECT_EQ(rig.button.visible, c.padlockShown);
    }
}

// The option turned off while the padlock shows: the next tick hides it, and the clip holds.
TEST(LockTickQueries, PadlockTurnedOffIsHiddenWithoutAskingForTheCursor) {
    LockRig rig;
    rig.lockInMode(kUserDefined);
    rig.desk.moveMouse({5, 5});
    rig.advance(125);
    ASSERT_TRUE(rig.button.visible);

    rig.engine.setUnlockButtonOption(false);
    rig.desk.dropClip();
    rig.desk.cursorReads = 0;
    rig.advance(125);

    EXPECT_FALSE(rig.button.visible);
    EXPECT_EQ(rig.desk.cursorReads, 0);
    EXPECT_EQ(rig.desk.clip(), (Rect{0, 0, 1920, 1080}));
}

}  // namespace
}  // namespace veltrum::test
