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
    ASSERT_TRUE(engine().locked());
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

// Whatever holds the cursor, the red padlock and the frame show it, around exactly the rectangle
// the cursor is held in: chosen monitors rather than the options' mode, the client area rather
// than the window, an auto-lock as well as the user's lock.
TEST(LockShownAround, EveryLockThatHoldsTheCursorIsShownAroundTheRectangleHeld) {
    static constexpr Rect kScreen3{3200, 0, 4480, 1024};
    static constexpr Rect kOuter{100, 100, 900, 700}, kClient{108, 131, 892, 692};
    static constexpr uint32_t kGamePid = 77;
    using Step = std::function<void(ProgramRig&)>;
    const struct {
        const char* what;
        std::string settings;  // Veltrum.set
        Step lock;
        Rect held;
    } cases[] = {
        {"a monitor asked for by number", "[Advanced]\r\nIndicator=1\r\n",
         [](ProgramRig& t) { t.desk.commandListener("/lock monitor:3"); }, kScreen3},
        {"the monitors chosen in the advanced options, not the mode's",
         "[Advanced]\r\nIndicator=1\r\nMonitors=2,3\r\n",
         [](ProgramRig& t) { t.pick(t.tray().LockKurzor); }, Rect{1920, 0, 4480, 1024}},
        {"the client area of the chosen window",
         "[Advanced]\r\nIndicator=1\r\nClientArea=1\r\n",
         [](ProgramRig& t) {
             const WindowHandle w = t.desk.createWindow(kOuter);
             t.desk.setClientArea(w, kClient);
             t.program->engine->selectMode(kApplication);
             t.program->engine->chooseWindow(w, "C:\\Games\\game.exe");
             t.program->engine->confirmMode();
             t.pick(t.tray().LockKurzor);
         },
         kClient},
        {"an auto-lock on a listed program in front",
         "[AutoLock]\r\nCount=1\r\nProgram1=C:\\Games\\game.exe\r\nArea1=0\r\nWhen1=0\r\n"
         "[Advanced]\r\nIndicator=1\r\n",
         [](ProgramRig& t) {
             const WindowHandle w =
                 t.desk.programs.addWindow(kOuter, {.title = "Game", .pid = kGamePid});
             t.desk.events.bringToFront(w);
         },
         kOuter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig t;
        placeMonitors(t.desk, {kScreen1, kScreen2, kScreen3});
        t.desk.programs.processPaths[kGamePid] = "C:\\Games\\game.exe";
        t.desk.moveMouse({500, 500});
        t.desk.files.files[kSetPath] = c.settings;
        t.start();
        TfEdgeFrame& edge = *t.program->fEdgeFrame;
        ASSERT_FALSE(edge.visible());
        c.lock(t);
        t.headless.backend.processMessages();
        EXPECT_EQ(t.desk.clip(), c.held);
        EXPECT_EQ(t.tray().cti.iconResource(), kLockedIconResource);
        t.tray().popupAPopup();
        EXPECT_TRUE(t.tray().LockKurzor.checked);
        ASSERT_TRUE(edge.visible());
        EXPECT_EQ(edge.bounds(), c.held);
        // A tick changes nothing of it.
        t.tick();
        EXPECT_EQ(edge.bounds(), c.held);
        EXPECT_EQ(t.tray().cti.iconResource(), kLockedIconResource);
    }
}

// While the cursor is free for now the frame goes, and comes back when it is held again.
TEST_F(LockShown, TheFrameHidesWhileTheHoldKeyFreesTheCursor) {
    startWith("Indicator=1\r\nHoldKey=F13\r\n");
    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(edge().visible());
    desk.keyWatch.press(0x7C);  // F13
    settle();
    EXPECT_FALSE(edge().visible());
    EXPECT_EQ(icon(), kLockedIconResource) << "the lock is still on";
    desk.keyWatch.letGo(0x7C);
    settle();
    EXPECT_TRUE(edge().visible());
    EXPECT_EQ(edgeBounds(), kScreen1);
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
