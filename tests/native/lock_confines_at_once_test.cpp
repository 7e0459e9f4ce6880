// A lock the user starts holds the cursor in the handler that starts it, by the tick's rules,
// before the timer's first tick; the tick then holds it the same way.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

constexpr Rect kMonitor1Bounds{0, 0, 1920, 1080};
constexpr Rect kMonitor2Bounds{1920, 0, 3200, 1024};
constexpr Rect kVirtualScreen{0, 0, 3200, 1080};  // the clip of a free cursor
constexpr Rect kDrawn{100, 100, 600, 500};

void chooseApplication(LockRig& rig, WindowHandle w) {
    rig.engine.selectMode(kApplication);
    rig.engine.chooseWindow(w, "C:\\Games\\game.exe");
    rig.engine.confirmMode();
}

// A window with invisible borders around the frame the user sees.
WindowHandle framedWindow(LockRig& rig) {
    const WindowHandle w = rig.desk.createWindow({293, 200, 1107, 807});
    rig.desk.setVisibleFrame(w, Rect{300, 200, 1100, 800});
    return w;
}

TEST(LockConfinesAtOnce, EachWayOfStartingALockHoldsTheCursorBeforeAnyTick) {
    using Step = std::function<void(LockRig&)>;
    const Step toggle = [](LockRig& rig) { rig.engine.toggle(); };
    const Step lock = [](LockRig& rig) { rig.engine.lock(); };
    const Step lockToArea = [](LockRig& rig) {
        ASSERT_EQ(rig.engine.lockToArea(kDrawn), AreaLock::Toggled);
    };
    const struct {
        const char* what;
        Step before;  // on two monitors, monitor 1 confirmed, the cursor at (700, 500)
        Step start;
        Rect clip;
        bool locked;
        bool padlock;
    } cases[] = {
        {"toggle, monitor 1", nullptr, toggle, kMonitor1Bounds, true, false},
        {"lock shortcut, monitor 2",
         [](LockRig& rig) {
             rig.engine.selectMode(kMonitor2);
             rig.engine.confirmMode();
         },
         lock, kMonitor2Bounds, true, false},
        {"select and lock, monitor 1 still selected: the drawn area", nullptr, lockToArea, kDrawn,
         true, false},
        {"select and lock, the cursor at the area's corner: the padlock shows",
         [](LockRig& rig) { rig.desk.moveMouse({105, 105}); }, lockToArea, kDrawn, true, true},
        {"toggle, application: the frame the user sees",
         [](LockRig& rig) { chooseApplication(rig, framedWindow(rig)); }, toggle,
         {300, 200, 1100, 800}, true, false},
        {"lock shortcut, application minimised: free until it is back",
         [](LockRig& rig) {
             const WindowHandle w = framedWindow(rig);
             chooseApplication(rig, w);
             rig.desk.minimizeWindow(w);
         },
         lock, kVirtualScreen, true, false},
        {"toggle, application without a window: the lock ends",
         [](LockRig& rig) { chooseApplication(rig, 0); }, toggle, kVirtualScreen, false, false},
        {"toggle, a game's tighter clip inside monitor 1 stays",
         [](LockRig& rig) { rig.desk.clipByOtherProgram({400, 300, 800, 600}); }, toggle,
         {400, 300, 800, 600}, true, false},
        {"toggle, session locked: nothing held on the lock screen",
         [](LockRig& rig) { rig.engine.sessionLocked(true); }, toggle, kVirtualScreen, true,
         false},
        {"toggle, options dialog open: nothing held",
         [](LockRig& rig) {
             rig.options.showDialog();
             rig.engine.suspendForOptions();
         },
         toggle, kVirtualScreen, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LockRig rig;
        rig.desk.setMonitors({kMonitor1Bounds, kMonitor2Bounds});
        rig.load();
        rig.desk.moveMouse({700, 500});
        if (c.before) c.before(rig);
        const size_t calls = rig.desk.clipCalls.size();
        std::vector<Rect> clipAtHint;
        rig.tray.onHint = [&] { clipAtHint.push_back(rig.desk.clip()); };

        c.start(rig);

        EXPECT_EQ(rig.ticks, 0);
        EXPECT_EQ(rig.desk.clip(), c.clip);
        EXPECT_EQ(rig.engine.locked(), c.locked);
        EXPECT_EQ(rig.tray.timerRunning, c.locked) << "the tick goes on as the safety net";
        EXPECT_EQ(rig.button.visible, c.padlock);
        if (c.locked) {
            // The hint (a round trip to the shell) comes once the cursor is held.
            ASSERT_FALSE(clipAtHint.empty());
            EXPECT_EQ(clipAtHint.back(), c.clip) << "the hint came before the clip";
        }
        if (c.padlock) {
            EXPECT_EQ(rig.button.pos, (Point{kDrawn.left - 1, kDrawn.top - 1}));
        }
        for (size_t i = calls; i < rig.desk.clipCalls.size(); ++i) {
            const FakeDesktop::ClipCall& call = rig.desk.clipCalls[i];
            EXPECT_TRUE(call.release || call.rect == c.clip)
                << "confined to " << call.rect << " on the way";
        }

        // The first tick holds the cursor as the start did.
        rig.advance(kLockTickMs);
        EXPECT_EQ(rig.ticks, c.locked ? 1 : 0);
        EXPECT_EQ(rig.desk.clip(), c.clip);
        EXPECT_EQ(rig.button.visible, c.padlock);
    }
}

}  // namespace
}  // namespace veltrum::test
