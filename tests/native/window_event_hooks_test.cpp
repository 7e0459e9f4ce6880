// Which window-event hooks the program holds, against a fake of the system's hooks: the followed
// window's location events only while the user moves or sizes it (a game's process raises one at
// every move of its cursor), the focus events of every program only until the system is seen
// sending foreground events, and nothing left hooked once the program stops listening.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/hooked_window_events.h"

namespace veltrum::test {
namespace {

constexpr WindowHandle kGame = 0x100;
constexpr WindowHandle kGameDialog = 0x101;
constexpr WindowHandle kEditor = 0x200;
constexpr uint32_t kGamePid = 77;
constexpr uint32_t kEditorPid = 88;

// The system's hooks: which are held, for which process, and every set and removal.
struct FakeEventHooks : EventHooks {
    bool setHook(HookedEvents e, uint32_t process) override {
        ++sets;
        held[e] = process;
        return true;
    }
    void removeHook(HookedEvents e) override {
        ++removals;
        held.erase(e);
    }
    WindowHandle foregroundWindow() override { return front; }
    uint32_t windowProcess(WindowHandle w) override {
        return w == kEditor ? kEditorPid : (w == kGame || w == kGameDialog) ? kGamePid : 0;
    }
    bool holds(HookedEvents e) const { return held.count(e) != 0; }

    std::map<HookedEvents, uint32_t> held;
    int sets = 0;
    int removals = 0;
    WindowHandle front = 0;
};

struct Recorder : WindowEventSink {
    void foregroundChanged(WindowHandle w) override { fronts.push_back(w); }
    void followedWindowChanged(WindowHandle w, WindowChange c) override {
        changes.emplace_back(w, c);
    }
    void desktopBack() override { ++backs; }
    std::vector<WindowHandle> fronts;
    std::vector<std::pair<WindowHandle, WindowChange>> changes;
    int backs = 0;
};

using Changes = std::vector<std::pair<WindowHandle, WindowChange>>;

TEST(WindowEventHooks, TheFollowedWindowsLocationIsHeardOnlyWhileTheUserMovesOrSizesIt) {
    FakeEventHooks system;
    Recorder sink;
    HookedWindowEvents events(system);
    events.listen(&sink);
    events.follow(kGame);
    EXPECT_EQ(system.held.at(HookedEvents::MoveSize), kGamePid);
    EXPECT_EQ(system.held.at(HookedEvents::ShowHide), kGamePid);
    EXPECT_EQ(system.held.at(HookedEvents::Minimize), kGamePid);
    EXPECT_FALSE(system.holds(HookedEvents::Location)) << "the game's cursor moves are not heard";

    // A location event that comes all the same (queued before a removal) tells nothing.
    events.heard(HeardEvent::Location, kGame, true);
    EXPECT_TRUE(sink.changes.empty());

    // Another window of the process moved by the user: still nothing hooked.
    events.heard(HeardEvent::MoveSizeStart, kGameDialog, true);
    EXPECT_FALSE(system.holds(HookedEvents::Location));
    events.heard(HeardEvent::MoveSizeEnd, kGameDialog, true);

    // The user drags the game's window: each move is told until the drag ends, and once more at
    // its end.
    events.heard(HeardEvent::MoveSizeStart, kGame, true);
    EXPECT_EQ(system.held.at(HookedEvents::Location), kGamePid);
    events.heard(HeardEvent::Location, kGame, true);
    events.heard(HeardEvent::Location, kGame, false);  // its caret, or the cursor over it
    events.heard(HeardEvent::Location, kGameDialog, true);
    events.heard(HeardEvent::Location, kGame, true);
    events.heard(HeardEvent::MoveSizeEnd, kGame, true);
    EXPECT_FALSE(system.holds(HookedEvents::Location));
    EXPECT_EQ(sink.changes, (Changes{{kGame, WindowChange::Moved},
                                     {kGame, WindowChange::Moved},
                                     {kGame, WindowChange::Moved}}));
    sink.changes.clear();
    events.heard(HeardEvent::Location, kGame, true);
    EXPECT_TRUE(sink.changes.empty()) << "after the drag, moves are the tick's";

    // The other events of the followed window are heard throughout.
    events.heard(HeardEvent::MinimizeStart, kGame, true);
    events.heard(HeardEvent::MinimizeEnd, kGame, true);
    events.heard(HeardEvent::Hidden, kGame, true);
    events.heard(HeardEvent::Destroyed, kGameDialog, true);
    events.heard(HeardEvent::Destroyed, kGame, true);
    EXPECT_EQ(sink.changes, (Changes{{kGame, WindowChange::Minimized},
                                     {kGame, WindowChange::Restored},
                                     {kGame, WindowChange::Hidden},
                                     {kGame, WindowChange::Destroyed}}));

    // A drag in progress when another window is followed: its hooks all go, the new window's come.
    events.heard(HeardEvent::MoveSizeStart, kGame, true);
    ASSERT_TRUE(system.holds(HookedEvents::Location));
    events.follow(kEditor);
    EXPECT_FALSE(system.holds(HookedEvents::Location));
    EXPECT_EQ(system.held.at(HookedEvents::MoveSize), kEditorPid);
    events.follow(0);
    for (HookedEvents e : {HookedEvents::MoveSize, HookedEvents::Location, HookedEvents::ShowHide,
                           HookedEvents::Minimize}) {
        EXPECT_FALSE(system.holds(e)) << static_cast<int>(e);
    }
    events.listen(nullptr);
    EXPECT_TRUE(system.held.empty());
}

TEST(WindowEventHooks, FollowingTheSameWindowAgainSetsNothingAgain) {
    FakeEventHooks system;
    Recorder sink;
    HookedWindowEvents events(system);
    events.listen(&sink);
    events.follow(kGame);
    const int sets = system.sets;
    for (int i = 0; i < 10; ++i) events.follow(kGame);
    EXPECT_EQ(system.sets, sets);
    EXPECT_EQ(system.removals, 0);
}

// Windows sends a foreground event at each change; Wine 8 sends none across processes, only the
// focus events of the window taking the front. The focus hook (every focus move in every program,
// a game's menus included) is held only until a foreground event shows it is not needed.
TEST(WindowEventHooks, TheFocusEventsStandInForTheForegroundUntilTheSystemSendsIt) {
    FakeEventHooks system;
    Recorder sink;
    HookedWindowEvents events(system);
    events.listen(&sink);
    EXPECT_EQ(system.held, (std::map<HookedEvents, uint32_t>{{HookedEvents::DesktopSwitch, 0}}))
        << "no foreground watched until asked";
    events.watchForeground(true);
    EXPECT_TRUE(system.holds(HookedEvents::Foreground));
    EXPECT_TRUE(system.holds(HookedEvents::Focus));
    EXPECT_TRUE(system.holds(HookedEvents::Uncloaked));

    // As under Wine: the focus events tell each change.
    system.front = kEditor;
    events.heard(HeardEvent::Focus, kEditor, true);
    system.front = kGame;
    events.heard(HeardEvent::Focus, kGameDialog, true);
    EXPECT_EQ(sink.fronts, (std::vector<WindowHandle>{kEditor, kGame}));

    // As under Windows: the first foreground event, and the focus hook goes.
    system.front = kEditor;
    events.heard(HeardEvent::Foreground, kEditor, true);
    EXPECT_EQ(sink.fronts.back(), kEditor);
    EXPECT_FALSE(system.holds(HookedEvents::Focus));
    EXPECT_TRUE(system.holds(HookedEvents::Foreground));

    // Watched again later: the focus hook is not set again.
    events.watchForeground(false);
    EXPECT_FALSE(system.holds(HookedEvents::Foreground));
    EXPECT_FALSE(system.holds(HookedEvents::Uncloaked));
    events.watchForeground(true);
    EXPECT_TRUE(system.holds(HookedEvents::Foreground));
    EXPECT_FALSE(system.holds(HookedEvents::Focus));
    system.front = kGame;
    events.heard(HeardEvent::Foreground, kGame, true);
    EXPECT_EQ(sink.fronts.back(), kGame);

    // Not watching: nothing is told, though an event queued before the removal still comes.
    const size_t told = sink.fronts.size();
    events.watchForeground(false);
    events.heard(HeardEvent::Foreground, kEditor, true);
    events.heard(HeardEvent::Focus, kEditor, true);
    EXPECT_EQ(sink.fronts.size(), told);

    // The desktop's return is heard while listening.
    events.heard(HeardEvent::DesktopSwitch, 0, true);
    EXPECT_EQ(sink.backs, 1);
    events.listen(nullptr);
    EXPECT_TRUE(system.held.empty());
}

TEST(WindowEventHooks, AnUncloakedWindowIsToldOnlyWhenItIsTheOneInFront) {
    FakeEventHooks system;
    Recorder sink;
    HookedWindowEvents events(system);
    events.listen(&sink);
    events.watchForeground(true);
    system.front = kGame;
    events.heard(HeardEvent::Uncloaked, kEditor, true);
    events.heard(HeardEvent::Uncloaked, kGame, false);
    EXPECT_TRUE(sink.fronts.empty());
    events.heard(HeardEvent::Uncloaked, kGame, true);
    EXPECT_EQ(sink.fronts, (std::vector<WindowHandle>{kGame}));
}

}  // namespace
}  // namespace veltrum::test
