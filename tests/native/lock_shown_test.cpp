// The lock shown: the tray icon's locked padlock and the edge indicator around the locked
// rectangle, each brought up to date within one tick of every change.
#include <gtest/gtest.h>

#include <functional>

#include "lock/lock_indicator.h"
#include "picker/frame_overlay.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

constexpr Rect kScreen1{0, 0, 1920, 1080};
constexpr Rect kScreen2{1920, 0, 3200, 1024};
constexpr Combination kCtrlAltI{kModControl | kModAlt, 'I'};  // the default lock toggle

class LockShown : public ProgramRig, public ::testing::Test {
protected:
    LockShown() { desk.setMonitors({kScreen1, kScreen2}); }
    void startWith(const std::string& advanced) {
        desk.files.files[kSetPath] = "[Advanced]\r\n" + advanced;
        start();
    }
    // Whatever the user did, the handler has returned; a command handed over runs from the loop
    // and posts what it shows.
    void settle() {
        headless.backend.processMessages();
        headless.backend.processMessages();
    }
    int icon() { return tray().cti.iconResource(); }
    TfEdgeFrame& edge() { return *program->fEdgeFrame; }
    Rect edgeBounds() { return edge().bounds(); }
    // A pixel of the frame's picture, 0xRRGGBB.
    uint32_t edgePixel(int x, int y) { return edge().frame.picture().row(y)[x] & 0xFFFFFF; }
};

TEST_F(LockShown, TheIconShowsTheLockedPadlockWhileALockIsOnWhateverStartsOrEndsIt) {
    start();
    EXPECT_EQ(icon(), kAppIconResource);
    using Step = std::function<void(LockShown&)>;
    const struct {
        const char* what;
        Step step;
        int icon;
    } steps[] = {
        {"menu locks", [](LockShown& t) { t.pick(t.tray().LockKurzor); }, kLockedIconResource},
        {"menu unlocks", [](LockShown& t) { t.pick(t.tray().LockKurzor); }, kAppIconResource},
        {"shortcut locks", [](LockShown& t) { t.desk.hotKeys.press(kCtrlAltI); },
         kLockedIconResource},
        {"padlock unlocks", [](LockShown& t) { t.padlock().SpeedButton1Click(); }, kAppIconResource},
        {"command locks", [](LockShown& t) { t.desk.commandListener("/lock monitor2"); },
         kLockedIconResource},
        // The monitor goes away: the tick ends the lock.
        {"monitor gone", [](LockShown& t) {
             t.desk.setMonitors({kScreen1});
             t.tick();
         }, kAppIconResource},
    };
    for (const auto& s : steps) {
        s.step(*this);
        settle();
        EXPECT_EQ(icon(), s.icon) << s.what;
    }
}

TEST_F(LockShown, LockedIconOffKeepsTheUsualIcon) {
    startWith("LockedIcon=0\r\n");
    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(config().locked);
    EXPECT_EQ(icon(), kAppIconResource);
    // Turned on while locked: shown at once.
    tray().setLockedIconShown(true);
    EXPECT_EQ(icon(), kLockedIconResource);
}

TEST_F(LockShown, NoIndicatorUnlessTurnedOn) {
    start();
    pick(tray().LockKurzor);
    settle();
    tick();
    EXPECT_FALSE(edge().visible());
}

TEST_F(LockShown, TheIndicatorFramesTheLockedMonitorInItsColourAndGoesWithTheLock) {
    startWith("Indicator=1\r\nIndicatorColor=00FF7F\r\n");
    EXPECT_FALSE(edge().visible());
    desk.commandListener("/lock monitor2");
    settle();
    ASSERT_TRUE(edge().visible());
    EXPECT_EQ(edgeBounds(), kScreen2);
    // A thin frame of the colour along the edges, see-through inside.
    const int w = kScreen2.width(), h = kScreen2.height();
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {kEdgeFrameWidth - 1, h / 2},
                               {w / 2, h - kEdgeFrameWidth}}) {
        EXPECT_EQ(edgePixel(x, y), 0x00FF7Fu) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{kEdgeFrameWidth, kEdgeFrameWidth}, {w / 2, h / 2}}) {
        EXPECT_EQ(edgePixel(x, y), 0xFF00FFu) << x << "," << y;
    }
    EXPECT_EQ(edge().transparentColor, ui::Color{0xFF00FF});
    // Never in the taskbar or the task switcher, never the active window, clicks pass.
    EXPECT_TRUE(edge().toolWindow);
    EXPECT_FALSE(edge().activateOnShow);
    EXPECT_TRUE(edge().clickThrough);
    EXPECT_TRUE(edge().topMost);

    desk.commandListener("/unlock");
    settle();
    EXPECT_FALSE(edge().visible());
}

TEST_F(LockShown, TheIndicatorFollowsTheWindowAndHidesWhileAFullScreenWindowCoversItsMonitor) {
    startWith("Indicator=1\r\n");
    const WindowHandle game = desk.createWindow({100, 100, 900, 700});
    program->engine->selectMode(kApplication);
    program->engine->chooseWindow(game, "C:\\Games\\game.exe");
    program->engine->confirmMode();
    desk.commandListener("/lock");
    settle();
    ASSERT_TRUE(edge().visible());
    EXPECT_EQ(edgeBounds(), (Rect{100, 100, 900, 700}));

    desk.moveWindow(game, {300, 200, 1100, 800});
    tick();
    EXPECT_EQ(edgeBounds(), (Rect{300, 200, 1100, 800}));

    // A full-screen window on the other monitor: the frame stays.
    const WindowHandle video = desk.createWindow(kScreen2);
    desk.foregroundWindow = video;
    tick();
    EXPECT_TRUE(edge().visible());
    // The game goes full screen on its monitor: hidden at the next tick, back when it leaves.
    desk.moveWindow(game, kScreen1);
    desk.foregroundWindow = game;
    tick();
    EXPECT_FALSE(edge().visible());
    desk.moveWindow(game, {300, 200, 1100, 800});
    tick();
    EXPECT_TRUE(edge().visible());
    EXPECT_EQ(edgeBounds(), (Rect{300, 200, 1100, 800}));
    // Minimised: the lock waits with the cursor free, and no frame shows.
    desk.setWindowState(game, ShowState::Minimized);
    tick();
    EXPECT_FALSE(edge().visible());
}

TEST_F(LockShown, AFrameInTheSeeThroughColourTakesAnotherKey) {
    startWith("Indicator=1\r\nIndicatorColor=FF00FF\r\n");
    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(edge().visible());
    EXPECT_EQ(edgePixel(0, 0), 0xFF00FFu);
    EXPECT_NE(edge().transparentColor, ui::Color{0xFF00FF});
    EXPECT_EQ(edgePixel(500, 500), (*edge().transparentColor & 0xFF) << 16 |
                                       (*edge().transparentColor & 0xFF00) |
                                       (*edge().transparentColor >> 16 & 0xFF));
}

}  // namespace
}  // namespace veltrum::test
