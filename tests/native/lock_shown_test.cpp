// The lock shown: the tray icon's locked padlock and the edge indicator around the locked
// rectangle, each brought up to date within one tick of every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lock/lock_indicator.h"
#include "notices/edge_frame_window.h"
#include "support/edge_frame_probe.h"
#include "support/monitor_layouts.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

constexpr Rect kScreen1 = layouts::kPrimary;
constexpr Rect kScreen2 = layouts::kRightOfPrimary;
constexpr Combination kCtrlAltI{kModControl | kModAlt, 'I'};  // the default lock toggle

class LockShown : public ProgramRig, public ::testing::Test {
protected:
    LockShown() { desk.setMonitors(layouts::kTwoHeads); }
    void startWith(const std::string& advanced) {
        desk.files.files[kSetPath] = "[Advanced]\r\n" + advanced;
        start();
    }
    int icon() { return tray().cti.iconResource(); }
    EdgeFrameWindow& edge() { return *program->edgeFrame; }
    bool edgeShown() { return frameShown(edge()); }
    Rect edgeBounds() { return frameOutline(edge()); }
    // What the frame shows at a screen point, 0xRRGGBB, or nothing where it is see-through.
    std::optional<uint32_t> edgePixel(int x, int y) { return framePixel(edge(), {x, y}); }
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
             t.desk.setMonitors(layouts::kOneHead);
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
    EXPECT_FALSE(edgeShown());
}

TEST_F(LockShown, TheIndicatorFramesTheLockedMonitorInItsColourAndGoesWithTheLock) {
    startWith("Indicator=1\r\nIndicatorColor=00FF7F\r\n");
    EXPECT_FALSE(edgeShown());
    desk.commandListener("/lock monitor2");
    settle();
    ASSERT_TRUE(edgeShown());
    EXPECT_EQ(edgeBounds(), kScreen2);
    // A thin frame of the colour along the edges, see-through inside.
    const int l = kScreen2.left, t = kScreen2.top, r = kScreen2.right, b = kScreen2.bottom;
    for (const auto& [x, y] : {std::pair{l, t}, {r - 1, b - 1}, {l + kEdgeFrameWidth - 1, 500},
                               {2500, b - kEdgeFrameWidth}, {r - kEdgeFrameWidth, t + 1}}) {
        EXPECT_EQ(edgePixel(x, y), 0x00FF7Fu) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{l + kEdgeFrameWidth, t + kEdgeFrameWidth}, {2500, 500},
                               {r - kEdgeFrameWidth - 1, b - kEdgeFrameWidth - 1}}) {
        EXPECT_EQ(edgePixel(x, y), std::nullopt) << x << "," << y;
    }
    // Never in the taskbar or the task switcher, never the active window, clicks pass.
    for (const ui::Form& strip : edge().edges()) {
        EXPECT_TRUE(strip.toolWindow) << strip.name();
        EXPECT_FALSE(strip.activateOnShow) << strip.name();
        EXPECT_TRUE(strip.clickThrough) << strip.name();
        EXPECT_TRUE(strip.topMost) << strip.name();
        EXPECT_FALSE(strip.scaled) << strip.name();
    }

    desk.commandListener("/unlock");
    settle();
    EXPECT_FALSE(edgeShown());
}

TEST_F(LockShown, TheIndicatorFollowsTheWindowAndHidesWhileAFullScreenWindowCoversItsMonitor) {
    startWith("Indicator=1\r\n");
    const WindowHandle game = desk.createWindow({100, 100, 900, 700});
    program->engine->selectMode(kApplication);
    program->engine->chooseWindow(game, "C:\\Games\\game.exe");
    program->engine->confirmMode();
    desk.commandListener("/lock");
    settle();
    ASSERT_TRUE(edgeShown());
    EXPECT_EQ(edgeBounds(), (Rect{100, 100, 900, 700}));

    desk.moveWindow(game, {300, 200, 1100, 800});
    tick();
    EXPECT_EQ(edgeBounds(), (Rect{300, 200, 1100, 800}));

    // A full-screen window on the other monitor: the frame stays.
    const WindowHandle video = desk.createWindow(kScreen2);
    desk.foregroundWindow = video;
    tick();
    EXPECT_TRUE(edgeShown());
    // The game goes full screen on its monitor: hidden at the next tick, back when it leaves.
    desk.moveWindow(game, kScreen1);
    desk.foregroundWindow = game;
    tick();
    EXPECT_FALSE(edgeShown());
    desk.moveWindow(game, {300, 200, 1100, 800});
    tick();
    EXPECT_TRUE(edgeShown());
    EXPECT_EQ(edgeBounds(), (Rect{300, 200, 1100, 800}));
    // Maximised with its title bar on a monitor without a taskbar, its borders over every edge:
    // not full screen, the frame shows around the monitor. Without a caption it is.
    desk.maximizeWindow(game, {kScreen1.left - 8, kScreen1.top - 8, kScreen1.right + 8,
                               kScreen1.bottom + 8}, std::nullopt);
    tick();
    EXPECT_TRUE(edgeShown());
    EXPECT_EQ(edgeBounds(), kScreen1);
    desk.setCaptioned(game, false);
    tick();
    EXPECT_FALSE(edgeShown());
    desk.setCaptioned(game, true);
    desk.restoreWindow(game);
    tick();
    EXPECT_EQ(edgeBounds(), (Rect{300, 200, 1100, 800}));
    // Minimised: the lock waits with the cursor free, and no frame shows.
    desk.setWindowState(game, ShowState::Minimized);
    tick();
    EXPECT_FALSE(edgeShown());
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
        EdgeFrameWindow& edge = *t.program->edgeFrame;
        ASSERT_FALSE(frameShown(edge));
        c.lock(t);
        t.settle();
        EXPECT_EQ(t.desk.clip(), c.held);
        EXPECT_EQ(t.tray().cti.iconResource(), kLockedIconResource);
        t.tray().popupAPopup();
        EXPECT_TRUE(t.tray().LockKurzor.checked);
        ASSERT_TRUE(frameShown(edge));
        EXPECT_EQ(frameOutline(edge), c.held);
        // A tick changes nothing of it.
        t.tick();
        EXPECT_EQ(frameOutline(edge), c.held);
        EXPECT_EQ(t.tray().cti.iconResource(), kLockedIconResource);
    }
}

// While the cursor is free for now the frame goes, and comes back when it is held again.
TEST_F(LockShown, TheFrameHidesWhileTheHoldKeyFreesTheCursor) {
    startWith("Indicator=1\r\nHoldKey=F13\r\n");
    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(edgeShown());
    desk.keyWatch.press(0x7C);  // F13
    settle();
    EXPECT_FALSE(edgeShown());
    EXPECT_EQ(icon(), kLockedIconResource) << "the lock is still on";
    desk.keyWatch.letGo(0x7C);
    settle();
    EXPECT_TRUE(edgeShown());
    EXPECT_EQ(edgeBounds(), kScreen1);
}

TEST_F(LockShown, AFrameInAnyColourShowsThatColourWithNothingInside) {
    startWith("Indicator=1\r\nIndicatorColor=FF00FF\r\n");
    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(edgeShown());
    // Magenta (another window's usual see-through colour), then others chosen while locked.
    for (const uint32_t rgb : {0xFF00FFu, 0x000000u, 0xFFFFFFu, 0x123456u}) {
        if (rgb != 0xFF00FFu) program->indicator->setOptions(true, rgb);
        EXPECT_EQ(edgePixel(0, 0), rgb) << std::hex << rgb;
        EXPECT_EQ(edgePixel(1919, 1079), rgb) << std::hex << rgb;
        EXPECT_EQ(edgePixel(500, 500), std::nullopt) << std::hex << rgb;
    }
}

// Moving the frame places its strips and nothing else: no picture, no window shown again.
TEST_F(LockShown, AFollowedWindowThatMovesOnlyMovesTheStrips) {
    startWith("Indicator=1\r\nIndicatorColor=00FF7F\r\n");
    const WindowHandle game = desk.createWindow({100, 100, 900, 700});
    program->engine->selectMode(kApplication);
    program->engine->chooseWindow(game, "C:\\Games\\game.exe");
    program->engine->confirmMode();
    desk.commandListener("/lock");
    settle();
    ASSERT_TRUE(edgeShown());
    const size_t logged = headless.backend.windowOps.size();

    desk.moveWindow(game, {300, 250, 1100, 850});
    tick();
    EXPECT_EQ(edgeBounds(), (Rect{300, 250, 1100, 850}));
    EXPECT_EQ(edgePixel(300, 250), 0x00FF7Fu);
    EXPECT_EQ(edgePixel(700, 550), std::nullopt);
    // Each strip still shown; the backend saw each moved once and nothing else.
    const auto& ops = headless.backend.windowOps;
    const std::vector<std::string> since(ops.begin() + static_cast<long>(logged), ops.end());
    for (const ui::Form& f : edge().edges()) {
        EXPECT_TRUE(f.visible()) << f.name();
        EXPECT_EQ(std::count(since.begin(), since.end(), f.name() + " move"), 1) << f.name();
        EXPECT_EQ(std::count(since.begin(), since.end(), f.name() + " show"), 0) << f.name();
        EXPECT_EQ(std::count(since.begin(), since.end(), f.name() + " hide"), 0) << f.name();
    }
}

}  // namespace
}  // namespace veltrum::test
