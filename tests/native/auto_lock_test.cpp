// Auto-lock: a listed program's window holds the cursor while it is in front, on the fake
// desktop, with the foreground changes and the window's moves raised as fake events.
#include <gtest/gtest.h>

#include <string>

#include "lock/auto_lock.h"
#include "support/fake_lock_host.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

constexpr Rect kMonitor1{0, 0, 1920, 1080};
constexpr Rect kMonitor2{1920, 0, 3200, 1024};
constexpr Rect kFree{0, 0, 3200, 1080};  // the clip of a free cursor
constexpr Rect kGameOuter{1993, 100, 2807, 707};
constexpr Rect kGameFrame{2000, 100, 2800, 700};   // inside the invisible borders
constexpr Rect kGameClient{2008, 131, 2792, 692};  // without title bar and borders
constexpr uint32_t kGamePid = 77;
constexpr uint32_t kEditorPid = 88;
const std::string kGamePath = "C:\\Games\\Tank\\Game.exe";

AutoLockRule rule(AutoLockArea area, AutoLockWhen when) {
    // Listed as the user's folder dialog may spell it: letter case differs from the process's.
    return {"c:\\games\\tank\\GAME.EXE", area, when};
}

struct AutoLockRig : LockRig {
    AutoLockRig() {
        desk.setMonitors({kMonitor1, kMonitor2});
        load();
        desk.programs.processPaths[kGamePid] = kGamePath;
        desk.programs.processPaths[kEditorPid] = "C:\\Windows\\notepad.exe";
        game = desk.programs.addWindow(kGameOuter, {.title = "Tank", .pid = kGamePid});
        desk.setVisibleFrame(game, kGameFrame);
        desk.setClientArea(game, kGameClient);
        editor = desk.programs.addWindow({100, 100, 900, 700}, {.title = "x", .pid = kEditorPid});
        desk.events.bringToFront(editor);
        desk.moveMouse({500, 500});  // over the editor, far from the game
    }
    void startWith(AutoLockRule r, bool clientArea = false) {
        autoLock.start({{std::move(r)}, clientArea});
    }
    bool free() const { return desk.clip() == kFree; }

    WindowHandle game = 0;
    WindowHandle editor = 0;
    AutoLock autoLock{engine, desk.programs, desk.events};
};

TEST(AutoLock, EachRuleStartsItsLockWhenTheProgramComesToTheFront) {
    const struct {
        const char* what;
        AutoLockRule rule;
        Point cursor;  // before the program comes to the front
        Rect clip;
        Point cursorAfter;
    } cases[] = {
        {"window, in front: the frame the user sees; the cursor is brought in",
         rule(AutoLockArea::Window, AutoLockWhen::InFront), {500, 500}, kGameFrame, {2000, 500}},
        {"client area, in front", rule(AutoLockArea::ClientArea, AutoLockWhen::InFront),
         {500, 500}, kGameClient, {2008, 500}},
        {"monitor, in front: the monitor that shows the window",
         rule(AutoLockArea::Monitor, AutoLockWhen::InFront), {500, 500}, kMonitor2, {1920, 500}},
        {"window, cursor over it: held where it is",
         rule(AutoLockArea::Window, AutoLockWhen::CursorOver), {2400, 400}, kGameFrame,
         {2400, 400}},
        {"client area, cursor over it", rule(AutoLockArea::ClientArea, AutoLockWhen::CursorOver),
         {2400, 400}, kGameClient, {2400, 400}},
        {"monitor, cursor over the window", rule(AutoLockArea::Monitor, AutoLockWhen::CursorOver),
         {2400, 400}, kMonitor2, {2400, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AutoLockRig rig;
        rig.startWith(c.rule);
        rig.desk.moveMouse(c.cursor);
        EXPECT_TRUE(rig.free());
        EXPECT_FALSE(rig.tray.timerRunning) << "no listed program in front: no timer";
        EXPECT_TRUE(rig.desk.events.watching);
        Rect clipAtHint{};
        rig.tray.onHint = [&] { clipAtHint = rig.desk.clip(); };

        rig.desk.events.bringToFront(rig.game);
        EXPECT_EQ(rig.desk.clip(), c.clip) << "held at the event, before any tick";
        EXPECT_EQ(rig.desk.cursorPos(), c.cursorAfter);
        EXPECT_EQ(rig.tray.hint, "Game.exe [Auto-locked]");
        EXPECT_EQ(clipAtHint, c.clip) << "the hint (a round trip to the shell) came before the clip";
        EXPECT_TRUE(rig.tray.timerRunning);
        EXPECT_FALSE(rig.engine.locked()) << "not the user's lock";
        rig.advance(3 * kLockTickMs);
        EXPECT_EQ(rig.desk.clip(), c.clip);
    }
}

TEST(AutoLock, CursorOverWaitsForTheCursorAndNeverMovesIt) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::ClientArea, AutoLockWhen::CursorOver));
    rig.desk.events.bringToFront(rig.game);
    rig.advance(2 * kLockTickMs);
    EXPECT_TRUE(rig.free());
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");

    // Over the title bar: inside the window, not yet inside the client area.
    rig.desk.moveMouse({2400, 110});
    rig.advance(kLockTickMs);
    EXPECT_TRUE(rig.free());

    rig.desk.moveMouse({2400, 400});
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), kGameClient);
    EXPECT_EQ(rig.desk.cursorPos(), (Point{2400, 400}));
    EXPECT_EQ(rig.tray.hint, "Game.exe [Auto-locked]");
}

// A rule started by a window event asks where the cursor is now, not where it was when the last
// message was taken from the queue (possibly minutes ago): a stale place inside the window never
// pulls the cursor in, and a stale place outside never keeps the lock from starting.
TEST(AutoLock, CursorOverStartedByAnEventReadsTheCursorWhereItIsNow) {
    const struct {
        const char* what;
        Point atLastMessage;
        Point now;
        bool held;
    } cases[] = {
        {"the last message over the window, the cursor away", {2400, 400}, {500, 500}, false},
        {"the last message away, the cursor over the window", {500, 500}, {2400, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AutoLockRig rig;
        rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::CursorOver));
        rig.desk.moveMouse(c.now);
        rig.desk.messagePos = c.atLastMessage;
        rig.desk.events.bringToFront(rig.game);
        EXPECT_EQ(rig.desk.clip(), c.held ? kGameFrame : kFree);
        EXPECT_EQ(rig.desk.cursorPos(), c.now) << "the cursor never moves";
    }
}

// The tick saw another program in front (no event came); the listed program's return, told by
// an event, is a change however often that window was told before.
TEST(AutoLock, TheProgramBackAfterAChangeOnlyTheTickSawLocksAgain) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        rig.desk.events.bringToFront(rig.game);
        EXPECT_EQ(rig.desk.clip(), kGameFrame);
        rig.desk.events.bringToFront(rig.editor, /*told=*/false);
        rig.advance(kLockTickMs);
        EXPECT_TRUE(rig.free());
    }
}

// The hint is a round trip to the shell, during which the system may deliver a foreground
// change: the change is handled in full and published after, never leaving a clip without a lock.
TEST(AutoLock, AForegroundChangeWhileTheHintShowsLeavesNoClipWithoutALock) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    rig.tray.onHint = [&] {
        rig.tray.onHint = nullptr;
        rig.desk.events.bringToFront(rig.editor);
    };
    rig.desk.events.bringToFront(rig.game);
    EXPECT_TRUE(rig.free());
    EXPECT_FALSE(rig.engine.state().on());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");
    // Told in order: the lock, then its end.
    EXPECT_EQ(rig.tray.hints.back(), "Monitor 1 [Unlocked]");
    EXPECT_EQ(rig.tray.hints[rig.tray.hints.size() - 2], "Game.exe [Auto-locked]");
}

TEST(AutoLock, AnotherProgramInFrontReleasesAndTheReturnLocksAgain) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    rig.desk.events.bringToFront(rig.game);
    ASSERT_EQ(rig.desk.clip(), kGameFrame);

    rig.desk.events.bringToFront(rig.editor);
    EXPECT_TRUE(rig.free()) << "released at the event";
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_EQ(rig.desk.events.followed, 0u);

    rig.desk.events.bringToFront(rig.game);
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
    EXPECT_EQ(rig.desk.events.followed, rig.game);
}

TEST(AutoLock, TheHoldKeyFreesTheCursorOfAnAutoLockUntilItEnds) {
    constexpr unsigned kF13 = 0x7C;
    AutoLockRig rig;
    rig.engine.setHoldKey(kF13);
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    EXPECT_FALSE(rig.desk.keyWatch.watching()) << "no lock: nothing watched";
    rig.desk.events.bringToFront(rig.game);
    ASSERT_EQ(rig.desk.clip(), kGameFrame);
    EXPECT_TRUE(rig.desk.keyWatch.watching());
    EXPECT_EQ(rig.desk.keyWatch.key, kF13);

    // Held: free, the padlock gone, the ticks hold nothing; let go inside: held again at once.
    rig.desk.moveMouse({2005, 105});
    rig.advance(kLockTickMs);
    ASSERT_TRUE(rig.button.visible);
    rig.desk.keyWatch.press(kF13);
    EXPECT_TRUE(rig.free());
    EXPECT_FALSE(rig.button.visible);
    rig.advance(2 * kLockTickMs);
    EXPECT_TRUE(rig.free());
    EXPECT_FALSE(rig.button.visible);
    rig.desk.moveMouse({2400, 400});
    rig.desk.keyWatch.letGo(kF13);
    EXPECT_EQ(rig.desk.clip(), kGameFrame);

    // Let go outside: free until the cursor comes back, never pulled across.
    rig.desk.keyWatch.press(kF13);
    rig.desk.moveMouse({500, 500});
    rig.desk.keyWatch.letGo(kF13);
    rig.advance(kLockTickMs);
    EXPECT_TRUE(rig.free());
    EXPECT_EQ(rig.desk.cursorPos(), (Point{500, 500}));
    rig.desk.moveMouse({2400, 400});
    rig.desk.keyWatch.moved();
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
    EXPECT_EQ(rig.tray.hint, "Game.exe [Auto-locked]");

    // The rule lets go (another program in front) while the key is held: free, nothing watched.
    rig.desk.keyWatch.press(kF13);
    rig.desk.events.bringToFront(rig.editor);
    EXPECT_TRUE(rig.free());
    EXPECT_FALSE(rig.desk.keyWatch.watching());
    EXPECT_EQ(rig.desk.keyWatch.starts, rig.desk.keyWatch.stops);
    rig.desk.keyWatch.letGo(kF13);
    rig.advance(2 * kLockTickMs);
    EXPECT_TRUE(rig.free());
    EXPECT_EQ(rig.engine.holdState(), HoldToFree::State::Holding);

    // The program back in front: held from the start, the key watched again.
    rig.desk.events.bringToFront(rig.game);
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
    EXPECT_TRUE(rig.desk.keyWatch.watching());
}

TEST(AutoLock, TheHoldKeyIsNotWatchedWhileARuleWaitsForTheCursor) {
    AutoLockRig rig;
    rig.engine.setHoldKey(0x91);  // Scroll Lock
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::CursorOver));
    rig.desk.events.bringToFront(rig.game);
    rig.advance(kLockTickMs);
    EXPECT_FALSE(rig.desk.keyWatch.watching()) << "the cursor is not held yet";
    rig.desk.moveMouse({2400, 400});
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
    EXPECT_TRUE(rig.desk.keyWatch.watching());
}

TEST(AutoLock, MinimisedHiddenOrClosedReleases) {
    const struct {
        const char* what;
        void (*act)(FakeDesktop&, WindowHandle);
        WindowChange change;
        bool comesBack;
    } cases[] = {
        {"minimised", [](FakeDesktop& d, WindowHandle w) { d.minimizeWindow(w); },
         WindowChange::Minimized, true},
        {"hidden", [](FakeDesktop& d, WindowHandle w) { d.showWindow(w, false); },
         WindowChange::Hidden, true},
        {"closed", [](FakeDesktop& d, WindowHandle w) { d.closeWindow(w); },
         WindowChange::Destroyed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AutoLockRig rig;
        rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
        rig.desk.events.bringToFront(rig.game);
        ASSERT_EQ(rig.desk.clip(), kGameFrame);

        c.act(rig.desk, rig.game);
        rig.desk.events.windowChanged(rig.game, c.change);
        EXPECT_TRUE(rig.free());
        EXPECT_FALSE(rig.tray.timerRunning);
        EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");
        if (!c.comesBack) continue;

        // Back on the screen and in front (the system tells no new foreground when the window
        // was in front all along): held again.
        rig.desk.restoreWindow(rig.game);
        rig.desk.showWindow(rig.game, true);
        rig.desk.events.windowChanged(rig.game, WindowChange::Restored);
        rig.desk.events.bringToFront(rig.game);
        EXPECT_EQ(rig.desk.clip(), kGameFrame);
    }
}

TEST(AutoLock, AMoveIsFollowedAtItsEventAndAtTheTickWithoutOne) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::ClientArea, AutoLockWhen::InFront));
    rig.desk.events.bringToFront(rig.game);
    const int ticks = rig.ticks;

    rig.desk.moveWindow(rig.game, {2093, 200, 2907, 807});
    rig.desk.events.windowChanged(rig.game, WindowChange::Moved);
    EXPECT_EQ(rig.desk.clip(), (Rect{2108, 231, 2892, 792}));
    EXPECT_EQ(rig.ticks, ticks) << "followed at the event, not at a tick";

    // The system sent nothing (Wine sends no location change): the tick follows.
    rig.desk.moveWindow(rig.game, {1993, 300, 2807, 907});
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), (Rect{2008, 331, 2792, 892}));
}

TEST(AutoLock, AForegroundChangeWithoutAnEventIsCaughtByTheTick) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    rig.desk.events.bringToFront(rig.game);
    rig.desk.events.bringToFront(rig.editor, /*told=*/false);
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
    rig.advance(kLockTickMs);
    EXPECT_TRUE(rig.free());
    EXPECT_FALSE(rig.tray.timerRunning);
}

TEST(AutoLock, ThisProgramsOwnWindowInFrontIsNotAnotherProgram) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    rig.desk.events.bringToFront(rig.game);
    const WindowHandle menu = rig.desk.programs.addWindow(
        {0, 0, 10, 10}, {.pid = rig.desk.programs.ownPid});
    rig.desk.events.bringToFront(menu);
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
}

TEST(AutoLock, TheUsersLockTakesPrecedence) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    rig.engine.toggle();  // the user locks to monitor 1
    ASSERT_EQ(rig.desk.clip(), kMonitor1);

    rig.desk.events.bringToFront(rig.game);
    rig.advance(kLockTickMs);
    EXPECT_EQ(rig.desk.clip(), kMonitor1) << "no rule starts a lock while the user's is on";
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Locked]");
    rig.desk.events.bringToFront(rig.editor);
    EXPECT_EQ(rig.desk.clip(), kMonitor1) << "nor ends it";

    rig.engine.toggle();
    EXPECT_TRUE(rig.free());
    rig.desk.events.bringToFront(rig.game);
    EXPECT_EQ(rig.desk.clip(), kGameFrame) << "after it ends, the rules apply again";

    rig.engine.lock();  // the lock shortcut: the user's lock replaces the auto-lock
    EXPECT_EQ(rig.desk.clip(), kMonitor1);
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [ Lock ]");
    rig.desk.events.bringToFront(rig.editor);
    rig.desk.events.bringToFront(rig.game);
    EXPECT_EQ(rig.desk.clip(), kMonitor1);
}

TEST(AutoLock, PadlockAndUnlockShortcutEndItUntilTheProgramNextComesToTheFront) {
    for (const bool padlock : {true, false}) {
        SCOPED_TRACE(padlock ? "padlock (the toggle)" : "unlock shortcut");
        AutoLockRig rig;
        rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
        rig.desk.events.bringToFront(rig.game);
        ASSERT_EQ(rig.desk.clip(), kGameFrame);

        if (padlock) {
            rig.engine.toggle();
        } else {
            rig.engine.unlock();
        }
        EXPECT_TRUE(rig.free());
        EXPECT_FALSE(rig.engine.locked()) << "the toggle started no lock of the user's";
        EXPECT_FALSE(rig.tray.timerRunning);
        rig.desk.events.bringToFront(rig.game);  // focus moving inside the game
        rig.advance(4 * kLockTickMs);
        EXPECT_TRUE(rig.free());

        rig.desk.events.bringToFront(rig.editor);
        rig.desk.events.bringToFront(rig.game);
        EXPECT_EQ(rig.desk.clip(), kGameFrame);
    }
}

TEST(AutoLock, TheDesktopsReturnHoldsTheCursorAgainAtOnce) {
    AutoLockRig rig;
    rig.startWith(rule(AutoLockArea::Window, AutoLockWhen::InFront));
    rig.desk.events.bringToFront(rig.game);
    const int ticks = rig.ticks;

    rig.desk.dropClip();  // the elevation prompt's secure desktop
    rig.desk.events.desktopComesBack();
    EXPECT_EQ(rig.desk.clip(), kGameFrame);

    rig.engine.sessionLocked(true);
    EXPECT_TRUE(rig.free());
    rig.engine.sessionLocked(false);
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
    EXPECT_EQ(rig.ticks, ticks);

    // The user's lock too, and at a foreground change.
    rig.engine.lock();
    rig.desk.dropClip();
    rig.desk.events.bringToFront(rig.editor);
    EXPECT_EQ(rig.desk.clip(), kMonitor1);
    rig.desk.dropClip();
    rig.desk.events.desktopComesBack();
    EXPECT_EQ(rig.desk.clip(), kMonitor1);
    EXPECT_EQ(rig.ticks, ticks);
}

TEST(AutoLock, WithoutRulesTheForegroundIsWatchedOnlyWhileALockIsOn) {
    AutoLockRig rig;
    rig.autoLock.start({});
    EXPECT_FALSE(rig.desk.events.watching);
    rig.engine.toggle();
    EXPECT_TRUE(rig.desk.events.watching);
    rig.engine.toggle();
    EXPECT_FALSE(rig.desk.events.watching);
    EXPECT_FALSE(rig.tray.timerRunning);
}

TEST(AutoLock, ChangedRulesApplyAtOnceToTheProgramInFront) {
    AutoLockRig rig;
    rig.autoLock.start({});
    rig.desk.events.bringToFront(rig.game);
    EXPECT_TRUE(rig.free());

    rig.autoLock.applyAdvancedSettings({{rule(AutoLockArea::Monitor, AutoLockWhen::InFront)}});
    EXPECT_EQ(rig.desk.clip(), kMonitor2);
    rig.autoLock.applyAdvancedSettings({{rule(AutoLockArea::Window, AutoLockWhen::InFront)}});
    EXPECT_EQ(rig.desk.clip(), kGameFrame);
    rig.autoLock.applyAdvancedSettings({});
    EXPECT_TRUE(rig.free());
    EXPECT_FALSE(rig.tray.timerRunning);
    EXPECT_FALSE(rig.desk.events.watching);
}

TEST(AutoLock, TheApplicationModeLocksToTheClientAreaWhenSet) {
    for (const bool clientArea : {false, true}) {
        SCOPED_TRACE(clientArea ? "ClientArea=1" : "ClientArea=0");
        AutoLockRig rig;
        rig.autoLock.start({{}, clientArea});
        rig.engine.selectMode(kApplication);
        rig.engine.chooseWindow(rig.game, kGamePath);
        rig.engine.confirmMode();
        rig.engine.toggle();
        EXPECT_EQ(rig.desk.clip(), clientArea ? kGameClient : kGameFrame);
        rig.desk.moveWindow(rig.game, {1993, 200, 2807, 807});
        rig.desk.setVisibleFrame(rig.game, Rect{2000, 200, 2800, 800});
        rig.advance(kLockTickMs);
        const Rect moved = clientArea ? Rect{2008, 231, 2792, 792} : Rect{2000, 200, 2800, 800};
        EXPECT_EQ(rig.desk.clip(), moved);
    }
}

// Two Store apps, each a frame of the one frame host process holding its app's content: a rule
// names the app, and its frame in front locks as the rule says.
struct StoreAppsRig : AutoLockRig {
    static constexpr uint32_t kHostPid = 50, kCalculatorPid = 60, kPhotosPid = 61;
    static constexpr Rect kCalcOuter{293, 200, 707, 807};
    static constexpr Rect kCalcFrame{300, 200, 700, 800};
    static constexpr Rect kCalcClient{301, 232, 699, 799};
    inline static const std::string kCalculator =
        "C:\\Program Files\\WindowsApps\\Calc_8w\\CalculatorApp.exe";

    StoreAppsRig() {
        auto& p = desk.programs;
        p.processPaths[kHostPid] = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
        p.processPaths[kCalculatorPid] = kCalculator;
        p.processPaths[kPhotosPid] = "C:\\Program Files\\WindowsApps\\Photos_8w\\Photos.exe";
        calculator = storeApp("Calculator", kCalcOuter, kCalculatorPid);
        desk.setVisibleFrame(calculator, kCalcFrame);
        desk.setClientArea(calculator, kCalcClient);
        content = p.childWindow(calculator, "Windows.UI.Core.CoreWindow");
        photos = storeApp("Photos", {1000, 100, 1800, 700}, kPhotosPid);
    }
    WindowHandle storeApp(const std::string& title, Rect outer, uint32_t appPid) {
        const WindowHandle frame = desk.programs.addWindow(
            outer, {.title = title, .className = "ApplicationFrameWindow", .pid = kHostPid});
        desk.programs.addWindow(outer, {.title = title,
                                        .className = "Windows.UI.Core.CoreWindow",
                                        .pid = appPid,
                                        .parent = frame});
        return frame;
    }
    void startWith(AutoLockArea area) {
        autoLock.start({{{kCalculator, area, AutoLockWhen::InFront}}, false});
    }

    WindowHandle calculator = 0, content = 0, photos = 0;
};

TEST(AutoLock, AStoreAppsRuleLocksToItsFrameAndNoOtherStoreApp) {
    const struct {
        AutoLockArea area;
        Rect clip;
    } cases[] = {
        {AutoLockArea::ClientArea, StoreAppsRig::kCalcClient},
        {AutoLockArea::Window, StoreAppsRig::kCalcFrame},
        {AutoLockArea::Monitor, kMonitor1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.area));
        StoreAppsRig rig;
        rig.startWith(c.area);
        rig.desk.events.bringToFront(rig.photos);
        EXPECT_TRUE(rig.free()) << "another Store app of the same frame host";

        rig.desk.events.bringToFront(rig.calculator);
        EXPECT_EQ(rig.desk.clip(), c.clip);
        EXPECT_EQ(rig.tray.hint, "CalculatorApp.exe [Auto-locked]");
        EXPECT_EQ(rig.desk.events.followed, rig.calculator) << "the frame is followed";

        rig.desk.events.bringToFront(rig.photos);
        EXPECT_TRUE(rig.free());
    }
}

TEST(AutoLock, AStoreAppsFrameStartsNoLockWhileCloakedOrEmpty) {
    StoreAppsRig rig;
    rig.startWith(AutoLockArea::ClientArea);

    // Shown in front while the system still keeps it from sight: held once uncloaked.
    rig.desk.programs.info(rig.calculator).cloaked = true;
    rig.desk.events.bringToFront(rig.calculator);
    EXPECT_TRUE(rig.free());
    rig.desk.programs.info(rig.calculator).cloaked = false;
    rig.desk.events.uncloak(rig.calculator);
    EXPECT_EQ(rig.desk.clip(), StoreAppsRig::kCalcClient);

    // The frame without its app's content (moved out while the app is suspended) is only the
    // frame host's window.
    rig.desk.events.bringToFront(rig.photos);
    rig.desk.programs.info(rig.content).parent = 0;
    rig.desk.events.bringToFront(rig.calculator);
    EXPECT_TRUE(rig.free());
    EXPECT_EQ(rig.tray.hint, "Monitor 1 [Unlocked]");
}

TEST(AutoLock, AProgramStartsWithTheRulesOfVeltrumSetAndSkipsDamagedOnes) {
    const struct {
        const char* what;
        std::string section;
        bool locked;
    } cases[] = {
        {"a rule for the game", "Count=1\r\nProgram1=C:\\Games\\Tank\\game.exe\r\nArea1=1\r\nWhen1=0\r\n",
         true},
        {"the game's rule damaged, another kept",
         "Count=2\r\nProgram1=C:\\Games\\Tank\\game.exe\r\nArea1=5\r\nWhen1=0\r\n"
         "Program2=C:\\Windows\\notepad.exe\r\nArea2=0\r\nWhen2=0\r\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig rig;
        const std::string set = "[AutoLock]\r\n" + c.section;
        rig.desk.files.files[kSetPath] = set;
        rig.desk.programs.processPaths[kGamePid] = kGamePath;
        const WindowHandle game =
            rig.desk.programs.addWindow({100, 100, 900, 700}, {.title = "Tank", .pid = kGamePid});
        rig.desk.setClientArea(game, {108, 131, 892, 692});
        rig.desk.events.foreground = game;
        rig.start();
        const Rect clip = c.locked ? Rect{108, 131, 892, 692} : Rect{0, 0, 1920, 1080};
        EXPECT_EQ(rig.desk.clip(), clip);
        EXPECT_EQ(rig.tray().cti.hint() == "Game.exe [Auto-locked]", c.locked);
        EXPECT_NE(rig.file(kSetPath).find(set), std::string::npos) << "nothing rewritten";
    }
}

}  // namespace
}  // namespace veltrum::test
