// The paths of the programs seen in front, kept per process: read once per process, never taken
// for the next process the system gives the same id, and never more than a few kept. Through the
// auto-lock, on the fake desktop, as the foreground changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lock/auto_lock.h"
#include "lock/process_paths.h"
#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

constexpr Rect kMonitor{0, 0, 1920, 1080};
constexpr Rect kGameFrame{200, 100, 1000, 700};
constexpr uint32_t kGamePid = 77;
constexpr uint32_t kEditorPid = 88;
const std::string kGamePath = "C:\\Games\\Tank\\Game.exe";

long count(const std::vector<uint32_t>& v, uint32_t pid) {
    return static_cast<long>(std::count(v.begin(), v.end(), pid));
}

struct PathsRig : LockRig {
    PathsRig() {
        desk.setMonitors({kMonitor});
        load();
        desk.programs.processPaths[kGamePid] = kGamePath;
        desk.programs.processPaths[kEditorPid] = "C:\\Windows\\notepad.exe";
        game = desk.programs.addWindow(kGameFrame, {.title = "Tank", .pid = kGamePid});
        editor = desk.programs.addWindow({100, 100, 900, 700}, {.title = "x", .pid = kEditorPid});
        desk.events.bringToFront(editor);
        autoLock.start({{{"C:\\Games\\Tank\\Game.exe", AutoLockArea::Window, AutoLockWhen::InFront}},
                        false});
    }
    bool locked() const { return desk.clip() == kGameFrame; }

    WindowHandle game = 0;
    WindowHandle editor = 0;
    AutoLock autoLock{engine, desk.programs, desk.events};
};

TEST(ProcessPaths, EachProcessIsOpenedOnceWhateverTheForegroundChanges) {
    PathsRig rig;
    for (int i = 0; i < 20; ++i) {
        rig.desk.events.bringToFront(rig.game);
        ASSERT_TRUE(rig.locked()) << i;
        rig.desk.events.bringToFront(rig.editor);
        ASSERT_FALSE(rig.locked()) << i;
    }
    EXPECT_EQ(count(rig.desk.programs.processesOpened, kGamePid), 1);
    EXPECT_EQ(count(rig.desk.programs.processesOpened, kEditorPid), 1);
    EXPECT_EQ(count(rig.desk.programs.startTimesAsked, kGamePid), 1)
        << "a window seen before with the same process needs no look at the process";

    // Another window of the same process: its start is read, its path is not.
    const WindowHandle second =
        rig.desk.programs.addWindow({300, 300, 800, 600}, {.title = "Map", .pid = kGamePid});
    rig.desk.events.bringToFront(second);
    EXPECT_EQ(rig.desk.clip(), (Rect{300, 300, 800, 600}));
    EXPECT_EQ(count(rig.desk.programs.processesOpened, kGamePid), 1);
    EXPECT_EQ(count(rig.desk.programs.startTimesAsked, kGamePid), 2);
}

// The game ends; the system gives its id to another program, whose window comes to the front. It
// is not the game: no lock.
TEST(ProcessPaths, AnIdGivenAgainToAnotherProcessIsNotTheKeptPath) {
    PathsRig rig;
    rig.desk.events.bringToFront(rig.game);
    ASSERT_TRUE(rig.locked());
    rig.desk.events.bringToFront(rig.editor);
    rig.desk.closeWindow(rig.game);

    rig.desk.programs.processPaths[kGamePid] = "C:\\Tools\\viewer.exe";
    rig.desk.programs.processStarts[kGamePid] = 2;
    const WindowHandle viewer =
        rig.desk.programs.addWindow(kGameFrame, {.title = "viewer", .pid = kGamePid});
    rig.desk.events.bringToFront(viewer);
    EXPECT_FALSE(rig.locked()) << "the viewer is not the game";
    EXPECT_EQ(rig.desk.clip(), (Rect{0, 0, 1920, 1080}));

    // And the game, started again with yet another id's reuse, is the game again.
    rig.desk.events.bringToFront(rig.editor);
    rig.desk.closeWindow(viewer);
    rig.desk.programs.processPaths[kGamePid] = kGamePath;
    rig.desk.programs.processStarts[kGamePid] = 3;
    const WindowHandle again =
        rig.desk.programs.addWindow(kGameFrame, {.title = "Tank", .pid = kGamePid});
    rig.desk.events.bringToFront(again);
    EXPECT_TRUE(rig.locked());
}

// The same window handle seen again with another process id (a handle the system gave again) is
// looked at afresh.
TEST(ProcessPaths, AWindowSeenWithAnotherProcessIsLookedAtAgain) {
    FakeDesktop desk;
    FakePrograms& list = desk.programs;
    list.processPaths[1] = "C:\\a.exe";
    list.processPaths[2] = "C:\\b.exe";
    ProcessPaths paths(list);
    EXPECT_EQ(paths.pathOf(5, 1), "C:\\a.exe");
    EXPECT_EQ(paths.pathOf(5, 2), "C:\\b.exe");
    EXPECT_EQ(paths.pathOf(5, 1), "C:\\a.exe");
    EXPECT_EQ(list.processesOpened, (std::vector<uint32_t>{1, 2}));

    // A process that cannot be opened has no path, and is asked again next time.
    EXPECT_EQ(paths.pathOf(6, 3), "");
    list.processPaths[3] = "C:\\c.exe";
    EXPECT_EQ(paths.pathOf(6, 3), "C:\\c.exe");
}

TEST(ProcessPaths, AtMostAFewProcessesAreKeptTheLeastRecentlySeenGoFirst) {
    FakeDesktop desk;
    FakePrograms& list = desk.programs;
    constexpr uint32_t kMany = 100;
    for (uint32_t pid = 1; pid <= kMany; ++pid) list.processPaths[pid] = "C:\\p" + std::to_string(pid);
    ProcessPaths paths(list);
    for (uint32_t pid = 1; pid <= kMany; ++pid) {
        EXPECT_EQ(paths.pathOf(1000 + pid, pid), "C:\\p" + std::to_string(pid));
        // The first process is seen often: it stays.
        EXPECT_EQ(paths.pathOf(1001, 1), "C:\\p1");
    }
    EXPECT_LE(paths.processesKept(), ProcessPaths::kKept);
    EXPECT_EQ(count(list.processesOpened, 1), 1) << "seen often, kept";
    list.processesOpened.clear();
    EXPECT_EQ(paths.pathOf(1002, 2), "C:\\p2");
    EXPECT_EQ(list.processesOpened, (std::vector<uint32_t>{2})) << "seen long ago, forgotten";
}

}  // namespace
}  // namespace veltrum::test
