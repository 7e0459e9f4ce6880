// The advanced options window inside the whole program: opened from the tray menu, its rules
// list and what each change writes to Veltrum.set, the refusals, and the settings below the list
// (client area, locked icon, edge indicator, hold key, monitors), each applied at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "advanced/advanced_options_window.h"
#include "app/start_form.h"
#include "notices/edge_frame_window.h"
#include "picker/picker_form.h"
#include "support/edge_frame_probe.h"
#include "support/monitor_layouts.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

// Opaque icon fills. Blue goes on the windows that app() adds and green on an executable's own
// icon, so a row whose picture reads back as rgb(0, 0xFF, 0) can only have taken it from the
// executable.
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;

struct AdvancedRig : ProgramRig {
    AdvancedOptionsWindow& advanced() { return *program->advancedOptions; }
    FakePrograms& programs() { return desk.programs; }

    // A window of another program whose executable is at path (unreadable when empty).
    WindowHandle app(uint32_t pid, const std::string& path) {
        // With an empty path the pid gets no entry at all in processPaths. That missing entry is
        // what makes the program of the window unreadable in the refusal test.
        if (!path.empty()) programs().processPaths[pid] = path;
        // The rectangle is the same for each window made here. The auto-lock test expects exactly
        // {100, 100, 900, 700} as the clip once such a window is locked to.
        return programs().addWindow({100, 100, 900, 700}, {.title = "App " + std::to_string(pid),
                                                           .pid = pid,
                                                           .icon = solidIcon({32, 32}, kBlue)});
    }
    // The window the user chooses in the picker the next time "添加…" opens it.
    void choose(std::optional<WindowHandle> w) {
        // Replaces the window's own way of asking for a target, so AddRule gets its answer without
        // a modal picker. The handle is captured by value because the lambda runs later, on the
        // click, when the argument is gone. A test that wants the real picker must not call this.
        advanced().selectWindow = [w] { return w; };
    }
    // Opens by the tray menu, as a user would, so the window also reloads Veltrum.set on the way.
    // Tests that change the file behind the program's back rely on that.
    void open() {
        pick(tray().AdvancedOptions1);
        advanced().userActivate();
    }
    // The rows as the user reads them: file name, then what and when.
    std::vector<std::string> shownRows() {
        // Rows whose panel is not showing are left out, so an index into this result matches the
        // same index in rows() only while no row is hidden.
        std::vector<std::string> out;
        for (const auto& r : advanced().rows()) {
            if (r->panel->showing()) out.push_back(r->name->caption() + " | " + r->detail->caption());
        }
        return out;
    }
    // Parses the stored file afresh at each call, so a comparison with it proves what a restart
    // would find and not merely what the window remembers.
    AdvancedSettings onDisk() { return SetFile(desk.files, "C:\\Prog\\").advanced(); }

    // The auto-lock settings the listener was told of after a change of the rules or the
    // client area, in order; the program goes on hearing every change.
    std::vector<AdvancedSettings> heard;
    // Call it after start(), when the program has put its own handler in place, and once per test:
    // a second call would wrap the first, and each change would be recorded twice.
    void listen() {
        // The capture copies the present handler before the assignment replaces it, and inside the
        // lambda the name program means that copy and not the rig's member. Without the copy the
        // rest of the program would stop hearing of changes while the test listens.
        advanced().onSettingsChanged = [this, program = advanced().onSettingsChanged](
                                           AdvancedSetting what, const AdvancedOptions& now) {
            // The icon, indicator, hold key and monitor settings pass through unrecorded, so
            // heard.size() counts changes of the rules and the client area alone.
            if (what == AdvancedSetting::Rules || what == AdvancedSetting::ClientArea) {
                heard.push_back(now.autoLock);
            }
            // An empty std::function throws when called, hence the test before passing the change
            // on.
            if (program) program(what, now);
        };
    }
};

// GoogleTest builds a new fixture for each test, so the file system, the message boxes and heard
// start empty each time and no test depends on another having run.
struct AdvancedWindow : ::testing::Test, AdvancedRig {};

TEST_F(AdvancedWindow, MenuItemShowsTheWindowNotModalAndBringsItBack) {
    // The two rules differ in both area and start, so a row that mixed up the entries would show:
    // Area1=1 with When1=0 reads as client area and in front, Area2=2 with When2=1 as monitor and
    // cursor over.
    desk.files.files[kSetPath] =
        "[AutoLock]\r\nCount=2\r\nProgram1=C:\\Games\\Quake.exe\r\nArea1=1\r\nWhen1=0\r\n"
        "Program2=D:\\Tools\\paint.exe\r\nArea2=2\r\nWhen2=1\r\n[Advanced]\r\nClientArea=1\r\n";
    programs().executableIcons["C:\\Games\\Quake.exe"] = solidIcon({32, 32}, kGreen);
    start();
    EXPECT_FALSE(advanced().visible());
    // Both counts are taken after start(), so that whatever happens at launch is left out and the
    // later comparisons speak of the window alone.
    const auto modalBefore = headless.backend.modalShown;
    const auto writesBefore = desk.files.writes;
    open();
    EXPECT_TRUE(advanced().visible());
    EXPECT_FALSE(advanced().isModal());
    EXPECT_EQ(headless.backend.modalShown, modalBefore) << "no modal showing";
    EXPECT_EQ(advanced().caption(), "高级选项");
    EXPECT_EQ(advanced().Header.caption(), " 高级选项");
    EXPECT_EQ(advanced().AddRule.caption(), "添加…");
    EXPECT_EQ(advanced().DeleteRule.caption(), "删除");
    EXPECT_EQ(advanced().CloseButton.caption(), "关闭");

    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Quake.exe | 客户区 · 置于前台时",
                                                     "paint.exe | 显示器 · 光标在窗口上时"}));
    EXPECT_EQ(advanced().rows()[0]->name->hint(), "C:\\Games\\Quake.exe") << "the full path";
    EXPECT_EQ(advanced().rows()[0]->icon->picture().colorAt(16, 16), ui::rgb(0, 0xFF, 0))
        << "the executable's icon";
    EXPECT_TRUE(advanced().ClientArea.checked());
    // Nothing selected: nothing to delete or change.
    EXPECT_FALSE(advanced().DeleteRule.enabled());
    EXPECT_FALSE(advanced().AreaWindow.enabled());
    EXPECT_FALSE(advanced().WhenInFront.enabled());

    // The menu again while it shows: the same window, in front.
    ui::test::click(*advanced().rows()[1]->name);
    // Row 1 was clicked just before. If the second pick built the window anew or reloaded its list
    // from scratch, that selection would be lost, which is what the check of selected() looks for.
    pick(tray().AdvancedOptions1);
    EXPECT_TRUE(advanced().visible());
    EXPECT_EQ(advanced().selected(), 1) << "still as the user left it";
    EXPECT_EQ(desk.files.writes, writesBefore) << "showing and selecting write nothing";
}

TEST_F(AdvancedWindow, EscAndCloseHideItAndTheProgramRunsOn) {
    start();
    // The second round also shows that a window hidden by Esc can be opened again from the menu,
    // since both rounds use the same program.
    for (const bool byEsc : {true, false}) {
        open();
        if (byEsc) {
            ui::test::pressKey(advanced(), ui::keys::kEscape);
        } else {
            ui::test::click(advanced().CloseButton);
        }
        EXPECT_FALSE(advanced().visible()) << (byEsc ? "Esc" : "关闭");
        EXPECT_FALSE(headless.app.terminated());
    }
}

TEST_F(AdvancedWindow, AddTakesTheChosenWindowsProgramOnce) {
    start();
    listen();
    const WindowHandle game = app(50, "C:\\Games\\Quake.exe");
    open();
    choose(game);
    ui::test::click(advanced().AddRule);
    // A new rule locks to the window once the cursor is over it: the lock never moves it.
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Quake.exe | 窗口 · 光标在窗口上时"}));
    EXPECT_EQ(advanced().selected(), 0) << "the new rule is selected";
    EXPECT_TRUE(advanced().AreaWindow.checked());
    EXPECT_TRUE(advanced().WhenCursorOver.checked());
    // Only the path is given, so area and start are the defaults of AutoLockRule. Comparing the
    // whole value with the file ties those defaults to the window and cursor-over choices checked
    // just above.
    const AdvancedSettings one{.rules = {{.program = "C:\\Games\\Quake.exe"}}};
    EXPECT_EQ(onDisk(), one);
    EXPECT_EQ(heard, (std::vector<AdvancedSettings>{one}));

    // The same program again, through another of its windows and its path in other letter case.
    const WindowHandle again = app(51, "c:\\games\\QUAKE.EXE");
    choose(again);
    ui::test::click(advanced().AddRule);
    // ASSERT and not EXPECT, because the next line reads element 0, which would be out of bounds
    // if no box had appeared.
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, "QUAKE.EXE is in the list already.");
    EXPECT_EQ(onDisk(), one);
    // Still the one entry from the first add: a refused duplicate is not reported to the listener
    // either.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(advanced().rows().size(), 1u);

    // The picker closed without a choice: nothing happens.
    choose(std::nullopt);
    ui::test::click(advanced().AddRule);
    EXPECT_EQ(onDisk(), one);
    EXPECT_EQ(headless.backend.messageBoxes.size(), 1u);
}

TEST_F(AdvancedWindow, AStoreAppsFrameAddsTheAppNotItsFrameHost) {
    start();
    // Both frames below belong to process 40, so going by the frame's own process would give the
    // same path for both apps, and the second add would be refused as a duplicate.
    programs().processPaths[40] = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
    // Builds the window pair of a store app: an outer frame owned by the host process, and inside
    // it a CoreWindow owned by the app's own process. The frame's handle is returned, so the app's
    // path can be found only by way of the child window.
    const auto storeApp = [&](const std::string& title, uint32_t pid, const std::string& path) {
        programs().processPaths[pid] = path;
        const WindowHandle frame = programs().addWindow(
            {100, 100, 900, 700}, {.title = title, .className = "ApplicationFrameWindow", .pid = 40});
        programs().addWindow({108, 131, 892, 692}, {.title = title,
                                                    .className = "Windows.UI.Core.CoreWindow",
                                                    .pid = pid,
                                                    .parent = frame});
        return frame;
    };
    const WindowHandle calculator =
        storeApp("Calculator", 60, "C:\\Program Files\\WindowsApps\\Calc\\CalculatorApp.exe");
    const WindowHandle photos =
        storeApp("Photos", 61, "C:\\Program Files\\WindowsApps\\Photos\\Photos.exe");
    open();
    choose(calculator);
    ui::test::click(advanced().AddRule);
    choose(photos);
    ui::test::click(advanced().AddRule);

    EXPECT_TRUE(headless.backend.messageBoxes.empty()) << "two apps, not one frame host twice";
    std::vector<std::string> rows = shownRows();
    // Sorted before comparing, here and for the file below, so the test is about which programs
    // were added and not about the order in which the list keeps them.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"CalculatorApp.exe | 窗口 · 光标在窗口上时",
                                              "Photos.exe | 窗口 · 光标在窗口上时"}));
    std::vector<std::string> written;
    for (const AutoLockRule& r : onDisk().rules) written.push_back(r.program);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{
                           "C:\\Program Files\\WindowsApps\\Calc\\CalculatorApp.exe",
                           "C:\\Program Files\\WindowsApps\\Photos\\Photos.exe"}));
}

TEST_F(AdvancedWindow, ARuleSetHereLocksItsProgramTheMomentItComesToTheFront) {
    start();
    const WindowHandle game = app(50, "C:\\Games\\Quake.exe");
    const WindowHandle editor = app(60, "C:\\Tools\\edit.exe");
    open();
    choose(game);
    ui::test::click(advanced().AddRule);
    // A new rule waits for the cursor to be over the window. Without this change, bringing the
    // game to the front would not be enough to lock.
    ui::test::click(advanced().WhenInFront);
    // The window is hidden before the game comes forward, so the lock is seen to work from the
    // stored rule without the options window being open.
    ui::test::pressKey(advanced(), ui::keys::kEscape);

    desk.events.bringToFront(game);
    EXPECT_EQ(desk.clip(), (Rect{100, 100, 900, 700}));
    EXPECT_EQ(tray().cti.hint(), "Quake.exe [Auto-locked]");
    desk.events.bringToFront(editor);
    EXPECT_EQ(desk.clip(), desk.virtualScreen()) << "another program in front frees the cursor";

    // The rule deleted: the program in front again is left alone.
    open();
    ui::test::click(*advanced().rows()[0]->name);
    ui::test::click(advanced().DeleteRule);
    // The editor was in front before, so this is a real change of foreground window, the same
    // event that locked the cursor earlier. Only the missing rule makes the difference.
    desk.events.bringToFront(game);
    EXPECT_EQ(desk.clip(), desk.virtualScreen());
}

TEST_F(AdvancedWindow, AWindowWhoseProgramCannotBeReadIsRefused) {
    start();
    listen();
    const WindowHandle elevated = app(70, "");  // its process cannot be opened
    open();
    choose(elevated);
    ui::test::click(advanced().AddRule);
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text,
              "The program of the chosen window cannot be read.");
    EXPECT_TRUE(advanced().rows().empty());
    // The text that file() gives here stands for a file that does not exist: there was none at the
    // start, and a refusal must not create one.
    EXPECT_EQ(file(kSetPath), "<none>");
    EXPECT_TRUE(heard.empty());

    // A window closed while the picker was open: the same refusal.
    const WindowHandle gone = app(71, "C:\\Apps\\gone.exe");
    // The path of process 71 stays on record, so this refusal comes from the window being gone and
    // not from an unreadable process as in the first half.
    desk.closeWindow(gone);
    choose(gone);
    ui::test::click(advanced().AddRule);
    EXPECT_EQ(headless.backend.messageBoxes.size(), 2u);
    EXPECT_EQ(file(kSetPath), "<none>");
}

TEST_F(AdvancedWindow, AddGoesThroughTheWindowPicker) {
    start();
    app(50, "C:\\Games\\Quake.exe");
    open();
    // The handler has to be in place before the click on AddRule, because the picker is modal and
    // the choice is made while that click is still being handled. choose() is left out on purpose
    // of the sequence, so the default route to the picker runs.
    headless.backend.onModal(*program->FselectWindow, [](ui::Form& f) {
        auto& picker = static_cast<TFselectWindow&>(f);
        // A failed ASSERT in here returns from the lambda only, and the test goes on. The
        // comparison of the rules after the click then fails as well, since nothing was picked.
        ASSERT_FALSE(picker.rows().empty());
        ui::test::click(*picker.rows().front()->body);
    });
    ui::test::click(advanced().AddRule);
    EXPECT_EQ(onDisk().rules, (std::vector<AutoLockRule>{{.program = "C:\\Games\\Quake.exe"}}));
}

TEST_F(AdvancedWindow, TheSelectedRulesAreaAndStartAreWrittenAtOnce) {
    desk.files.files[kSetPath] =
        "[AutoLock]\r\nCount=2\r\nProgram1=C:\\A\\a.exe\r\nArea1=0\r\nWhen1=1\r\n"
        "Program2=C:\\B\\b.exe\r\nArea2=0\r\nWhen2=1\r\n";
    start();
    listen();
    open();
    // Selecting works from any part of a row: this test clicks the detail text, others the name or
    // the icon.
    ui::test::click(*advanced().rows()[1]->detail);
    EXPECT_EQ(advanced().selected(), 1);
    EXPECT_TRUE(advanced().AreaWindow.enabled());

    // Each step starts from where the one before it ended and changes one of the two fields. After
    // the monitor step, for instance, WhenInFront must leave the area at Monitor. The order
    // therefore matters: moving a step means working out the expected values after it again.
    const struct {
        ui::RadioButton& box;
        AutoLockArea area;
        AutoLockWhen when;
        const char* row;
    } steps[] = {
        {advanced().AreaClient, AutoLockArea::ClientArea, AutoLockWhen::CursorOver,
         "b.exe | 客户区 · 光标在窗口上时"},
        {advanced().AreaMonitor, AutoLockArea::Monitor, AutoLockWhen::CursorOver,
         "b.exe | 显示器 · 光标在窗口上时"},
        {advanced().WhenInFront, AutoLockArea::Monitor, AutoLockWhen::InFront,
         "b.exe | 显示器 · 置于前台时"},
        {advanced().AreaWindow, AutoLockArea::Window, AutoLockWhen::InFront,
         "b.exe | 窗口 · 置于前台时"},
        {advanced().WhenCursorOver, AutoLockArea::Window, AutoLockWhen::CursorOver,
         "b.exe | 窗口 · 光标在窗口上时"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        ui::test::click(s.box);
        const AutoLockRule expected{"C:\\B\\b.exe", s.area, s.when};
        EXPECT_EQ(onDisk().rules[1], expected);
        // The first rule is compared as a whole after each step, so a change written to the wrong
        // entry is caught at the step that made it.
        EXPECT_EQ(onDisk().rules[0], (AutoLockRule{.program = "C:\\A\\a.exe"})) << "untouched";
        EXPECT_EQ(shownRows()[1], s.row);
        EXPECT_EQ(advanced().selected(), 1) << "the rule stays selected";
        // One box of each group is checked: the rule's.
        EXPECT_EQ(advanced().AreaWindow.checked(), s.area == AutoLockArea::Window);
        EXPECT_EQ(advanced().AreaClient.checked(), s.area == AutoLockArea::ClientArea);
        EXPECT_EQ(advanced().AreaMonitor.checked(), s.area == AutoLockArea::Monitor);
        EXPECT_EQ(advanced().WhenInFront.checked(), s.when == AutoLockWhen::InFront);
        EXPECT_EQ(advanced().WhenCursorOver.checked(), s.when == AutoLockWhen::CursorOver);
        EXPECT_EQ(heard.back().rules[1], expected);
    }
    // One report for each of the five steps. A radio click clears one box and checks another, and
    // a window that reported both would arrive at more than five.
    EXPECT_EQ(heard.size(), 5u);

    // A click on the box already checked leaves it checked and writes nothing.
    const size_t writes = desk.files.writes.size();
    ui::test::click(advanced().WhenCursorOver);
    EXPECT_TRUE(advanced().WhenCursorOver.checked());
    EXPECT_EQ(desk.files.writes.size(), writes);
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(AdvancedWindow, DeleteRemovesTheSelectedRuleAndItsEntries) {
    desk.files.files[kSetPath] =
        "[AutoLock]\r\nCount=3\r\nProgram1=C:\\A\\a.exe\r\nArea1=0\r\nWhen1=1\r\n"
        "Program2=C:\\B\\b.exe\r\nArea2=1\r\nWhen2=0\r\nProgram3=C:\\C\\c.exe\r\nArea3=2\r\nWhen3=1\r\n";
    start();
    listen();
    open();
    ui::test::click(*advanced().rows()[0]->icon);
    // Deleting the first of three makes the others move up: b.exe goes from entry 2 to entry 1 and
    // c.exe from 3 to 2, so the old third entry has to disappear from the file.
    ui::test::click(advanced().DeleteRule);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"b.exe | 客户区 · 置于前台时",
                                                     "c.exe | 显示器 · 光标在窗口上时"}));
    EXPECT_EQ(advanced().selected(), -1);
    EXPECT_FALSE(advanced().DeleteRule.enabled());
    // The raw text is searched here, because a left-over Program3 beyond Count=2 could go
    // unnoticed in the parsed rules.
    const std::string text = file(kSetPath);
    EXPECT_NE(text.find("Count=2"), std::string::npos) << text;
    EXPECT_NE(text.find("Program1=C:\\B\\b.exe"), std::string::npos) << text;
    EXPECT_EQ(text.find("Program3"), std::string::npos) << "no stale entry: " << text;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rules.size(), 2u);
}

TEST_F(AdvancedWindow, ClientAreaBoxWritesTheSetting) {
    start();
    listen();
    open();
    EXPECT_FALSE(advanced().ClientArea.checked()) << "off by default";
    ui::test::click(advanced().ClientArea);
    // The header and the key are searched for as one piece, so ClientArea must be the first line
    // of its section as well as have the value 1.
    EXPECT_NE(file(kSetPath).find("[Advanced]\r\nClientArea=1"), std::string::npos)
        << file(kSetPath);
    EXPECT_TRUE(onDisk().clientArea);
    ui::test::click(advanced().ClientArea);
    EXPECT_FALSE(onDisk().clientArea);
    EXPECT_FALSE(advanced().ClientArea.checked());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].clientArea);
    EXPECT_FALSE(heard[1].clientArea);
}

TEST_F(AdvancedWindow, ARefusedWriteShowsTheErrorAndWhatTheFileHolds) {
    // Area1 and When1 are missing, so the rule takes the defaults, and the row expected at the end
    // reads as window and cursor over.
    desk.files.files[kSetPath] = "[AutoLock]\r\nCount=1\r\nProgram1=C:\\A\\a.exe\r\n";
    start();
    listen();
    const WindowHandle game = app(50, "C:\\Games\\Quake.exe");
    open();
    // The file is locked after the window has loaded it, so reading succeeds and just the writes
    // fail.
    desk.files.readOnly.insert(kSetPath);

    choose(game);
    ui::test::click(advanced().AddRule);
    ui::test::click(advanced().ClientArea);
    // Selecting a row writes nothing, which is why the five clicks of this block lead to four
    // message boxes: for the add, the client area, the area and the delete.
    ui::test::click(*advanced().rows()[0]->name);
    ui::test::click(advanced().AreaMonitor);
    ui::test::click(advanced().DeleteRule);

    ASSERT_EQ(headless.backend.messageBoxes.size(), 4u);
    for (const auto& box : headless.backend.messageBoxes) {
        EXPECT_EQ(box.text, std::string("Unable to write to ") + kSetPath);
    }
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"a.exe | 窗口 · 光标在窗口上时"}));
    EXPECT_FALSE(advanced().ClientArea.checked()) << "the box shows the file";
    EXPECT_TRUE(advanced().AreaWindow.checked());
    EXPECT_FALSE(advanced().AreaMonitor.checked());
    // The listener must not be told of a change that was not stored, or the running auto-lock
    // would follow settings that the file does not hold.
    EXPECT_TRUE(heard.empty());
}

TEST_F(AdvancedWindow, ShowingAgainReadsTheFileAsItIsNow) {
    start();
    open();
    ui::test::click(advanced().CloseButton);
    // Changed while the window is hidden. The program gets no notice of it, so the new row can
    // come only from reading the file at the next showing.
    desk.files.files[kSetPath] = "[AutoLock]\r\nCount=1\r\nProgram1=C:\\A\\a.exe\r\nWhen1=0\r\n";
    open();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"a.exe | 窗口 · 置于前台时"}));
}

// The settings below the rules, on three monitors: 1 the primary one, 2 right of it, 3 left of it
// and lower.
constexpr Rect kHead1 = layouts::kPrimary;
constexpr Rect kHead2 = layouts::kFullHdRightOfPrimary;
constexpr Rect kHead3 = layouts::kLeftOfPrimary;
// The Windows virtual-key code of F13, in the form that keyWatch takes for its presses.
constexpr unsigned kF13 = 0x7C;

// Puts three monitors in place in the constructor, before any test body runs and so before
// start(). A test that needs another layout replaces it with its own placeMonitors call ahead of
// start().
struct AdvancedSettingsRows : AdvancedWindow {
    AdvancedSettingsRows() { placeMonitors(desk, layouts::kThreeHeads); }
    int icon() { return tray().cti.iconResource(); }
    EdgeFrameWindow& edge() { return *program->edgeFrame; }
    bool edgeShown() { return frameShown(edge()); }
    // Returns the raw value of a key, or "(none)" if the key is absent. That differs from an empty
    // string, which means the key is there without a value, as in "Monitors=" after the last box
    // is cleared.
    std::string setting(const std::string& key) {
        const std::string text = file(kSetPath);
        // The line break in front and the equals sign behind make the match exact: "Indicator"
        // does not stop at "IndicatorColor=". A key on the very first line of the file would not
        // be found, but the keys asked for follow a section header.
        const auto at = text.find("\r\n" + key + "=");
        if (at == std::string::npos) return "(none)";
        // Skips the two characters of the line break, the key and the equals sign. For
        // "Indicator", nine characters long, the value begins at at + 12. If no line break
        // follows, the huge count passed to substr is cut to the end of the text.
        const auto from = at + 3 + key.size();
        return text.substr(from, text.find("\r\n", from) - from);
    }
    // An item of a button's menu as the user picks it; the ticked items go to `ticked`.
    void pickFrom(ui::Button& button, const std::string& item,
                  std::vector<std::string>* ticked = nullptr) {
        // Set before the click, since the menu opens and closes within it. The handler stays
        // installed afterwards, so item is copied, while ticked is a bare pointer and must outlive
        // any further opening of a menu with this handler.
        headless.backend.onPopupMenu = [item, ticked](ui::PopupMenu& m) {
            if (ticked) {
                for (const auto& i : m.items()) {
                    // Captions are appended to whatever the vector holds, so a test that reuses
                    // one has to clear it first or count on the earlier entries.
                    if (i->checked) ticked->push_back(i->caption);
                }
            }
            return m.find(item);
        };
        ui::test::click(button);
    }
    void pickHoldKey(const std::string& text, std::vector<std::string>* ticked = nullptr) {
        // The item is looked up by its name, built from the text stored in the file, and not by
        // its caption: "None" finds HoldKeyNone, which the user sees as 无.
        pickFrom(advanced().HoldKey, "HoldKey" + text, ticked);
    }
    // The indicator's colour from its menu: one of the list by its RRGGBB, or "Other" for the
    // system's dialog.
    void pickColor(const std::string& item, std::vector<std::string>* ticked = nullptr) {
        pickFrom(advanced().IndicatorColor, "Color" + item, ticked);
    }
    // What the colour button and the frame show, as 0xRRGGBB.
    uint32_t swatch() {
        const ui::Bitmap& g = advanced().IndicatorColor.glyph;
        // Samples the middle of the glyph, clear of any border, and masks off the top byte so the
        // result compares directly with an RRGGBB value.
        return g.row(g.height() / 2)[g.width() / 2] & 0xFFFFFF;
    }
    // The frame's colour at its top-left pixel (0 where nothing shows).
    uint32_t frameColor() {
        const Rect r = frameOutline(edge());
        // Black and no frame at all both give 0, so the tests check edgeShown() separately where
        // that difference matters.
        return framePixel(edge(), {r.left, r.top}).value_or(0);
    }
    ui::CheckBox& monitor(int n) {
        // Found by name and not by position, because the row can have a box for a monitor that is
        // no longer attached.
        for (const auto& box : advanced().monitorBoxes()) {
            if (box->name() == "Monitor" + std::to_string(n)) return *box;
        }
        // The function returns a reference and so has nothing to return for a missing box. The
        // exception ends the test with the number in its message.
        throw std::runtime_error("no box for monitor " + std::to_string(n));
    }
    std::vector<std::string> monitorRow() {
        std::vector<std::string> out;
        for (const auto& box : advanced().monitorBoxes()) {
            out.push_back(box->caption() + (box->checked() ? " [x]" : " [ ]"));
        }
        return out;
    }
};

TEST_F(AdvancedSettingsRows, TheLockedIconAndTheIndicatorBoxesWriteTheFileAndShowAtOnce) {
    start();
    open();
    EXPECT_EQ(advanced().LockedIcon.caption(), "锁定时显示托盘锁图标");
    EXPECT_EQ(advanced().Indicator.caption(), "锁定时显示边框指示");
    EXPECT_TRUE(advanced().LockedIcon.checked()) << "on by default";
    EXPECT_FALSE(advanced().Indicator.checked()) << "off by default";
    // The lock is on before any box is clicked, so the checks that follow prove that a change
    // reaches a lock already running, not just the next one.
    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(engine().locked());
    ASSERT_EQ(icon(), kLockedIconResource);
    ASSERT_FALSE(edgeShown());

    ui::test::click(advanced().LockedIcon);
    EXPECT_EQ(setting("LockedIcon"), "0");
    EXPECT_EQ(icon(), kAppIconResource) << "the usual icon during the lock, at once";
    ui::test::click(advanced().Indicator);
    EXPECT_EQ(setting("Indicator"), "1");
    ASSERT_TRUE(edgeShown()) << "the frame around the lock on now";
    EXPECT_EQ(frameOutline(edge()), kHead1);
    EXPECT_EQ(frameColor(), kDefaultIndicatorColor);

    ui::test::click(advanced().Indicator);
    EXPECT_EQ(setting("Indicator"), "0");
    EXPECT_FALSE(edgeShown());
    ui::test::click(advanced().LockedIcon);
    EXPECT_EQ(setting("LockedIcon"), "1");
    EXPECT_EQ(icon(), kLockedIconResource);
    EXPECT_TRUE(advanced().LockedIcon.checked());
    EXPECT_FALSE(advanced().Indicator.checked());
}

TEST_F(AdvancedSettingsRows, TheIndicatorsColourFromTheMenuOrTheDialogIsWrittenAndShownAtOnce) {
    // A colour typed into the file by hand, not one of the menu's.
    desk.files.files[kSetPath] = "[Advanced]\r\nIndicator=1\r\nIndicatorColor=ABCDEF\r\n";
    start();
    open();
    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(edgeShown());
    EXPECT_EQ(frameColor(), 0xABCDEFu);
    EXPECT_EQ(advanced().IndicatorColor.caption(), "颜色");
    EXPECT_EQ(swatch(), 0xABCDEFu) << "the hand-typed colour shows on the button";

    std::vector<std::string> captions, ticked;
    // This handler notes the whole menu, separator included, before it picks green. It refers to
    // local variables, and the next pickColor replaces it.
    headless.backend.onPopupMenu = [&](ui::PopupMenu& m) {
        for (const auto& item : m.items()) captions.push_back(item->caption);
        return m.find("Color00C000");
    };
    ui::test::click(advanced().IndicatorColor);
    EXPECT_EQ(captions, (std::vector<std::string>{"红色", "绿色", "蓝色", "黄色", "橙色", "白色", "-",
                                                  "其他颜色…"}));
    EXPECT_EQ(setting("IndicatorColor"), "00C000");
    EXPECT_EQ(swatch(), 0x00C000u);
    EXPECT_EQ(frameColor(), 0x00C000u) << "the frame around the lock takes it at once";
    EXPECT_EQ(frameOutline(edge()), kHead1);

    pickColor("FF0000", &ticked);
    EXPECT_EQ(ticked, (std::vector<std::string>{"绿色"})) << "the stored colour ticked";
    EXPECT_EQ(setting("IndicatorColor"), "FF0000");
    EXPECT_EQ(frameColor(), 0xFF0000u);

    // The system's dialog opens on the stored colour; what it answers is written.
    std::vector<ui::Color> openedOn;
    // Choosing "Other" runs two handlers within one click: the popup handler picks the item, then
    // this one answers for the system's dialog.
    headless.backend.onChooseColor = [&](ui::Color initial) -> std::optional<ui::Color> {
        openedOn.push_back(initial);
        return ui::rgb(0x12, 0x34, 0x56);
    };
    ticked.clear();
    pickColor("Other", &ticked);
    EXPECT_EQ(openedOn, std::vector<ui::Color>{ui::rgb(0xFF, 0, 0)});
    EXPECT_EQ(setting("IndicatorColor"), "123456");
    EXPECT_EQ(swatch(), 0x123456u);
    EXPECT_EQ(frameColor(), 0x123456u);

    // Cancelled: nothing changes.
    headless.backend.onChooseColor = [](ui::Color) { return std::nullopt; };
    const std::string before = file(kSetPath);
    pickColor("Other", &ticked);
    EXPECT_EQ(headless.backend.colorDialogsOpened, 2);
    EXPECT_EQ(file(kSetPath), before);
    EXPECT_EQ(frameColor(), 0x123456u);
    // The vector was not cleared between the two picks. Its one entry comes from the first opening
    // of the dialog, when red was stored; the second opening, with 123456 stored, added nothing.
    EXPECT_EQ(ticked, (std::vector<std::string>{"红色"})) << "a colour off the list ticks nothing";

    // A colour chosen while the indicator is off waits for it.
    ui::test::click(advanced().Indicator);
    // The choice is stored although no frame is there to show it. Turning the indicator back on
    // must then bring up white and not the colour the frame had last.
    pickColor("FFFFFF");
    EXPECT_FALSE(edgeShown());
    ui::test::click(advanced().Indicator);
    ASSERT_TRUE(edgeShown());
    EXPECT_EQ(frameColor(), 0xFFFFFFu);

    // A file that cannot be written: the usual box, and the colour stays everywhere.
    const std::string kept = file(kSetPath);
    desk.files.readOnly.insert(kSetPath);
    const size_t boxes = headless.backend.messageBoxes.size();
    pickColor("FF8000");
    ASSERT_EQ(headless.backend.messageBoxes.size(), boxes + 1);
    EXPECT_EQ(headless.backend.messageBoxes.back().text, std::string("Unable to write to ") + kSetPath);
    EXPECT_EQ(file(kSetPath), kept);
    EXPECT_EQ(swatch(), 0xFFFFFFu);
    EXPECT_EQ(frameColor(), 0xFFFFFFu);
}

TEST(AdvancedTexts, AMagentaSwatchStaysVisibleOnItsButton) {
    // The button's glyph leaves fuchsia out; the swatch of that colour must still show.
    const ui::Bitmap s = colorSwatch(0xFF00FF);
    const ui::Color key = ui::colors::kFuchsia;
    // The test asks only that the swatch differ from the transparent colour, so the exact
    // replacement shade may change. The next check holds other colours to their true value.
    EXPECT_NE(s.colorAt(s.width() / 2, s.height() / 2), key);
    EXPECT_EQ(colorSwatch(0x00C000).colorAt(s.width() / 2, s.height() / 2), ui::rgb(0, 0xC0, 0));
}

TEST_F(AdvancedSettingsRows, PauseIsNotOfferedButAFileNamingItStillFreesTheLockWhileHeld) {
    desk.files.files[kSetPath] = "[Advanced]\r\nHoldKey=Pause\r\n";
    start();
    open();
    std::vector<std::string> offered, ticked;
    headless.backend.onPopupMenu = [&](ui::PopupMenu& m) -> ui::MenuItem* {
        for (const auto& item : m.items()) {
            offered.push_back(item->caption);
            if (item->checked) ticked.push_back(item->caption);
        }
        return nullptr;  // closed without a pick
    };
    ui::test::click(advanced().HoldKey);
    EXPECT_EQ(offered, (std::vector<std::string>{"无", "Scroll Lock", "F13", "F14", "F15", "F16",
                                                 "F17", "F18", "F19", "F20", "F21", "F22", "F23",
                                                 "F24", "XButton1", "XButton2"}));
    EXPECT_TRUE(ticked.empty()) << "no item stands for the stored key";
    EXPECT_EQ(advanced().HoldKey.caption(), "Pause") << "the button names what the file holds";
    // Opening the menu and leaving it without a choice must not replace a stored key that the list
    // does not offer.
    EXPECT_EQ(setting("HoldKey"), "Pause");

    pick(tray().LockKurzor);
    settle();
    ASSERT_TRUE(desk.cursorConfined());
    desk.keyWatch.press(0x13);  // VK_PAUSE
    EXPECT_FALSE(desk.cursorConfined()) << "free while Pause is held";
    desk.keyWatch.letGo(0x13);
    EXPECT_TRUE(desk.cursorConfined());
}

TEST_F(AdvancedSettingsRows, TheHoldKeyChosenFromTheListFreesTheLockWhileHeld) {
    start();
    open();
    EXPECT_EQ(advanced().HoldKeyLabel.caption(), "按住释放键：");
    EXPECT_EQ(advanced().HoldKey.caption(), "无");
    std::vector<std::string> ticked;
    pickHoldKey("F13", &ticked);
    EXPECT_EQ(ticked, (std::vector<std::string>{"无"})) << "the menu ticks the stored key";
    EXPECT_EQ(setting("HoldKey"), "F13");
    EXPECT_EQ(advanced().HoldKey.caption(), "F13");

    // Puts the cursor on monitor 1, so that the lock takes that monitor and the cursor is inside
    // it when F13 is let go.
    desk.moveMouse({500, 500});
    pick(tray().LockKurzor);
    settle();
    ASSERT_EQ(desk.clip(), kHead1);
    desk.keyWatch.press(kF13);
    EXPECT_FALSE(desk.cursorConfined()) << "free while F13 is held";
    desk.keyWatch.letGo(kF13);
    EXPECT_EQ(desk.clip(), kHead1) << "held again once let go inside";

    ticked.clear();
    pickHoldKey("XButton2", &ticked);
    EXPECT_EQ(ticked, (std::vector<std::string>{"F13"}));
    EXPECT_EQ(setting("HoldKey"), "XButton2");
    // The old key is tried after the change to see that the running key watch dropped it, and did
    // not simply add the new key to it.
    desk.keyWatch.press(kF13);
    EXPECT_EQ(desk.clip(), kHead1) << "F13 frees nothing any more";
    desk.keyWatch.press(0x06);  // the second side button
    EXPECT_FALSE(desk.cursorConfined());
    desk.keyWatch.letGo(0x06);

    pickHoldKey("None");
    EXPECT_EQ(setting("HoldKey"), "None");
    EXPECT_EQ(advanced().HoldKey.caption(), "无");
    EXPECT_EQ(program->engine->holdKey(), 0u);
}

TEST_F(AdvancedSettingsRows, MonitorBoxesChooseWhatEveryLockHoldsAndARefusedSetIsNotWritten) {
    start();
    open();
    EXPECT_EQ(advanced().MonitorsLabel.caption(), "锁定到显示器：");
    EXPECT_EQ(monitorRow(),
              (std::vector<std::string>{"显示器 1 [ ]", "显示器 2 [ ]", "显示器 3 [ ]"}));
    ui::test::click(monitor(3));
    EXPECT_EQ(setting("Monitors"), "3");
    pick(tray().LockKurzor);
    settle();
    EXPECT_EQ(desk.clip(), kHead3) << "the lock holds monitor 3 without a restart";
    // The same menu item switches the lock off again, so the next part starts unlocked and its own
    // lock is made from the new set.
    pick(tray().LockKurzor);

    const size_t boxesBefore = headless.backend.messageBoxes.size();
    ui::test::click(monitor(1));  // 1 and 3 are not one rectangle
    ASSERT_EQ(headless.backend.messageBoxes.size(), boxesBefore + 1);
    EXPECT_EQ(headless.backend.messageBoxes.back().text,
              "Monitors 1 and 3 do not make one rectangle together: the cursor can only be held "
              "in one rectangle. Choose monitors that sit side by side and line up.");
    EXPECT_EQ(setting("Monitors"), "3") << "nothing written";
    EXPECT_EQ(monitorRow(),
              (std::vector<std::string>{"显示器 1 [ ]", "显示器 2 [ ]", "显示器 3 [x]"}));

    // Clearing 3 comes first because each click has to leave a set that forms one rectangle. From
    // there the set goes from none to 2 and then to 1 and 2. The file lists them as "1,2" although
    // 2 was clicked first.
    ui::test::click(monitor(3));
    ui::test::click(monitor(2));
    ui::test::click(monitor(1));
    EXPECT_EQ(setting("Monitors"), "1,2");
    pick(tray().LockKurzor);
    settle();
    // Monitors 1 and 2 are each 1920 wide and 1080 high and stand side by side, so the held
    // rectangle is 1920 + 1920 = 3840 wide.
    EXPECT_EQ(desk.clip(), (Rect{0, 0, 3840, 1080}));
    pick(tray().LockKurzor);

    ui::test::click(monitor(1));
    ui::test::click(monitor(2));
    EXPECT_EQ(setting("Monitors"), "") << "none: the options dialog's mode";
    EXPECT_TRUE(program->engine->chosenMonitors().empty());
    // One box in total, from the refused set. None of the later clicks, down to the empty set, may
    // raise another.
    EXPECT_EQ(headless.backend.messageBoxes.size(), boxesBefore + 1);
}

TEST_F(AdvancedSettingsRows, AChosenMonitorGoneKeepsABoxToClearIt) {
    desk.files.files[kSetPath] = "[Advanced]\r\nMonitors=3\r\n";
    // Replaces the three monitors of the fixture before the program starts, so the file names a
    // monitor 3 that is not attached.
    placeMonitors(desk, {kHead1, kHead2});
    start();
    open();
    EXPECT_EQ(monitorRow(),
              (std::vector<std::string>{"显示器 1 [ ]", "显示器 2 [ ]", "显示器 3 [x]"}));
    ui::test::click(monitor(3));
    EXPECT_EQ(setting("Monitors"), "");
    EXPECT_EQ(monitorRow(),
              (std::vector<std::string>{"显示器 1 [ ]", "显示器 2 [ ]", "显示器 3 [ ]"}))
        << "no box goes away under the click";
    ui::test::click(advanced().CloseButton);
    // The leftover box is dropped when the window is shown again, when the row is built from the
    // attached monitors and a stored set that no longer names 3.
    open();
    EXPECT_EQ(monitorRow(), (std::vector<std::string>{"显示器 1 [ ]", "显示器 2 [ ]"}));
}

TEST_F(AdvancedSettingsRows, ARefusedWriteChangesNothingTheUserSees) {
    start();
    open();
    pick(tray().LockKurzor);
    settle();
    const std::string before = file(kSetPath);
    desk.files.readOnly.insert(kSetPath);
    const size_t boxesBefore = headless.backend.messageBoxes.size();

    ui::test::click(advanced().LockedIcon);
    ui::test::click(advanced().Indicator);
    pickHoldKey("F13");
    // Monitor 2 alone is a valid set, so the box this click raises is about the file and not about
    // the shape of the set.
    ui::test::click(monitor(2));

    // One box for each of the four changes. The ASSERT also guards the loop below, which reads
    // from boxesBefore on.
    ASSERT_EQ(headless.backend.messageBoxes.size(), boxesBefore + 4);
    for (size_t i = boxesBefore; i < headless.backend.messageBoxes.size(); ++i) {
        EXPECT_EQ(headless.backend.messageBoxes[i].text, std::string("Unable to write to ") + kSetPath);
    }
    EXPECT_EQ(file(kSetPath), before);
    EXPECT_TRUE(advanced().LockedIcon.checked()) << "the boxes show the file";
    EXPECT_FALSE(advanced().Indicator.checked());
    EXPECT_EQ(advanced().HoldKey.caption(), "无");
    EXPECT_FALSE(monitor(2).checked());
    EXPECT_EQ(icon(), kLockedIconResource);
    EXPECT_FALSE(edgeShown());
    EXPECT_EQ(program->engine->holdKey(), 0u);
    EXPECT_TRUE(program->engine->chosenMonitors().empty()) << "the lock keeps the file's set";
}

TEST_F(AdvancedWindow, TheArrowsMoveTheSelectedRulesChoiceWithinEachGroup) {
    desk.files.files[kSetPath] =
        "[AutoLock]\r\nCount=1\r\nProgram1=C:\\A\\a.exe\r\nArea1=0\r\nWhen1=1\r\n";
    start();
    open();
    ui::test::click(*advanced().rows()[0]->name);
    // Each group is one stop of the Tab order: the rule's choice.
    EXPECT_TRUE(advanced().AreaWindow.tabStop());
    EXPECT_FALSE(advanced().AreaClient.tabStop());
    EXPECT_FALSE(advanced().AreaMonitor.tabStop());
    EXPECT_FALSE(advanced().WhenInFront.tabStop());
    EXPECT_TRUE(advanced().WhenCursorOver.tabStop());

    advanced().setFocus(advanced().AreaWindow);
    // The arrow does more than move the focus: it checks the next box and stores it at once, just
    // as a click would.
    ui::test::pressKey(advanced(), ui::keys::kRight);
    EXPECT_EQ(onDisk().rules[0].area, AutoLockArea::ClientArea);
    EXPECT_TRUE(advanced().AreaClient.checked());
    EXPECT_TRUE(advanced().AreaClient.tabStop());
    EXPECT_EQ(advanced().focusedControl(), &advanced().AreaClient);
    ui::test::pressKey(advanced(), ui::keys::kLeft);
    ui::test::pressKey(advanced(), ui::keys::kLeft);  // round to the last
    EXPECT_EQ(onDisk().rules[0].area, AutoLockArea::Monitor);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"a.exe | 显示器 · 光标在窗口上时"}));
    EXPECT_EQ(onDisk().rules[0].when, AutoLockWhen::CursorOver) << "the other group stays";

    advanced().setFocus(advanced().WhenCursorOver);
    // The group has two boxes, so Down from the second comes round to the first.
    ui::test::pressKey(advanced(), ui::keys::kDown);
    EXPECT_EQ(onDisk().rules[0].when, AutoLockWhen::InFront);
    EXPECT_EQ(onDisk().rules[0].area, AutoLockArea::Monitor);
}

// Whether r lies inside `outer`.
bool inside(const Rect& r, const Rect& outer) {
    // Shared edges count as inside, so a window that fills the work area exactly still passes.
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
           r.bottom <= outer.bottom;
}

TEST_F(AdvancedWindow, TheWindowFitsTheWorkAreaAtEveryScaleAndEveryControlCanBeReached) {
    start();
    // A 1920 x 1080 screen with a 40-pixel taskbar at each scale, in the window's units (the
    // first showing at 175 %, then the others, each after the last); and a 1366 x 768 one.
    const struct {
        const char* name;
        // Worked out as the screen divided by the scale, less 40 units of taskbar. At 175 % that
        // is 1920 / 1.75 = 1097 wide and 1080 / 1.75 = 617, less 40 = 577 high; for 1366 x 768 at
        // 125 % it gives 1093 and 614 - 40 = 574.
        Rect work;
    } screens[] = {
        {"175 % at the first showing", {0, 0, 1097, 577}},
        {"100 %", {0, 0, 1920, 1040}}, {"125 %", {0, 0, 1536, 824}},
        {"150 %", {0, 0, 1280, 680}},  {"175 %", {0, 0, 1097, 577}},
        {"200 %", {0, 0, 960, 500}},   {"1366 x 768 at 125 %", {0, 0, 1093, 574}},
        {"100 % again", {0, 0, 1920, 1040}},
    };
    AdvancedOptionsWindow& w = advanced();
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        // Set before open(), because the window is fitted when it is shown. The last entry returns
        // to a large screen after small ones, to prove that a window once made smaller grows back
        // to its full height.
        headless.backend.workArea = screen.work;
        open();
        const Size outer = w.outerSize();
        EXPECT_TRUE(inside({w.left(), w.top(), w.left() + outer.width, w.top() + outer.height},
                           screen.work))
            << w.left() << "," << w.top() << " " << outer.width << "x" << outer.height;
        const Rect client{0, 0, w.width(), w.height()};
        EXPECT_TRUE(inside(w.CloseButton.rectInForm(), client)) << "关闭 in sight";
        const Rect view = w.Content.rectInForm();
        EXPECT_TRUE(inside(view, client));
        EXPECT_LE(view.bottom, w.CloseButton.top());
        // Holds for the two entries at 100 %, whose work area is 1040 high. The next tallest, 824,
        // is left out of this check.
        if (screen.work.height() >= 1000) {
            EXPECT_EQ(w.height(), 629) << "as designed where it fits";
            EXPECT_LE(w.Content.contentHeight(), w.Content.viewHeight()) << "nothing to scroll";
        }

        // Every control of the content scrolls into sight (the rules' rows scroll in their
        // list).
        std::vector<ui::Control*> controls;
        // A std::function, because the lambda has to call itself by name, which a lambda held in
        // an auto variable cannot do. It captures itself by reference and is used only within this
        // round of the loop.
        const std::function<void(ui::Control&)> collect = [&](ui::Control& parent) {
            for (ui::Control* c : parent.children()) {
                // A hidden control is skipped together with its children, since the user has no
                // need to reach it.
                if (!c->visible()) continue;
                controls.push_back(c);
                // The rules list itself must scroll into sight, but its children are not
                // collected, since they move with the list's own scrolling.
                if (c != &w.Rules) collect(*c);
            }
        };
        collect(w.Content);
        // Guards against a pass that proves nothing: with few or no controls collected, the loop
        // below would have little to check.
        ASSERT_GE(controls.size(), 20u);
        for (ui::Control* c : controls) {
            // rectInForm moves with the scrolling, so the current offset is added back to get the
            // place within the content. With the view's top at 40, an offset of 100 and a control
            // now at 30, the target is 30 - 40 + 100 = 90, which brings the control to 40, the top
            // of the view.
            w.Content.scrollTo(c->rectInForm().top - view.top + w.Content.scrollY());
            EXPECT_TRUE(inside(c->rectInForm(), view)) << c->name();
        }
        // Back to the top and closed, so the next screen size begins with a fresh showing and not
        // with a window still scrolled down.
        w.Content.scrollTo(0);
        ui::test::click(w.CloseButton);
    }
}

TEST(ProgramPaths, FileNameIsWhatFollowsTheLastSeparator) {
    EXPECT_EQ(fileNameOf("C:\\Games\\Quake.exe"), "Quake.exe");
    EXPECT_EQ(fileNameOf("Z:/opt/a b/x.exe"), "x.exe");
    // Without any separator the whole text is the name.
    EXPECT_EQ(fileNameOf("plain.exe"), "plain.exe");
}

// One rule for "the same program", in the advanced options' list and in the auto-lock's match.
TEST(ProgramPaths, TheSameProgramWhateverTheLetterCaseOrSeparator) {
    // The last two cases guard opposite shortcuts: the drive letter counts as well as the file
    // name, and a path that is merely the beginning of the other, "Quake.ex" against "Quake.exe",
    // is a different program.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"C:\\Games\\Quake.exe", "c:\\games\\QUAKE.EXE", true},
        {"C:\\Games\\Quake.exe", "C:/Games/Quake.exe", true},
        {"C:\\Games\\Quake.exe", "C:\\Games\\Quake2.exe", false},
        {"C:\\Games\\Quake.exe", "D:\\Games\\Quake.exe", false},
        {"C:\\Games\\Quake.exe", "C:\\Games\\Quake.ex", false},
    };
    for (const auto& c : cases) EXPECT_EQ(samePath(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace veltrum::test
