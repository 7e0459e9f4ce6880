// The advanced options window inside the whole program: opened from the tray menu, its rules
// list and what each change writes to Veltrum.set, the refusals, and the client-area setting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "advanced/advanced_form.h"
#include "picker/picker_form.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;

struct AdvancedRig : ProgramRig {
    TfAdvanced& advanced() { return *program->fAdvanced; }
    FakePrograms& programs() { return desk.programs; }

    // A window of another program whose executable is at path (unreadable when empty).
    WindowHandle app(uint32_t pid, const std::string& path) {
        if (!path.empty()) programs().processPaths[pid] = path;
        return programs().addWindow({100, 100, 900, 700}, {.title = "App " + std::to_string(pid),
                                                           .pid = pid,
                                                           .icon = solidIcon({32, 32}, kBlue)});
    }
    // The window the user chooses in the picker the next time "添加…" opens it.
    void choose(std::optional<WindowHandle> w) {
        advanced().selectWindow = [w] { return w; };
    }
    void open() {
        pick(tray().AdvancedOptions1);
        advanced().userActivate();
    }
    // The rows as the user reads them: file name, then what and when.
    std::vector<std::string> shownRows() {
        std::vector<std::string> out;
        for (const auto& r : advanced().rows()) {
            if (r->panel->showing()) out.push_back(r->name->caption() + " | " + r->detail->caption());
        }
        return out;
    }
    AdvancedSettings onDisk() { return SetFile(desk.files, "C:\\Prog\\").advanced(); }

    std::vector<AdvancedSettings> heard;  // what onChanged told, in order
    void listen() {
        advanced().onChanged = [this](const AdvancedSettings& s) { heard.push_back(s); };
    }
};

struct AdvancedWindow : ::testing::Test, AdvancedRig {};

TEST_F(AdvancedWindow, MenuItemShowsTheWindowNotModalAndBringsItBack) {
    desk.files.files[kSetPath] =
        "[AutoLock]\r\nCount=2\r\nProgram1=C:\\Games\\Quake.exe\r\nArea1=1\r\nWhen1=0\r\n"
        "Program2=D:\\Tools\\paint.exe\r\nArea2=2\r\nWhen2=1\r\n[Advanced]\r\nClientArea=1\r\n";
    programs().executableIcons["C:\\Games\\Quake.exe"] = solidIcon({32, 32}, kGreen);
    start();
    EXPECT_FALSE(advanced().visible());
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
    pick(tray().AdvancedOptions1);
    EXPECT_TRUE(advanced().visible());
    EXPECT_EQ(advanced().selected(), 1) << "still as the user left it";
    EXPECT_EQ(desk.files.writes, writesBefore) << "showing and selecting write nothing";
}

TEST_F(AdvancedWindow, EscAndCloseHideItAndTheProgramRunsOn) {
    start();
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
    const AdvancedSettings one{.rules = {{.program = "C:\\Games\\Quake.exe"}}};
    EXPECT_EQ(onDisk(), one);
    EXPECT_EQ(heard, (std::vector<AdvancedSettings>{one}));

    // The same program again, through another of its windows and its path in other letter case.
    const WindowHandle again = app(51, "c:\\games\\QUAKE.EXE");
    choose(again);
    ui::test::click(advanced().AddRule);
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, "QUAKE.EXE is in the list already.");
    EXPECT_EQ(onDisk(), one);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(advanced().rows().size(), 1u);

    // The picker closed without a choice: nothing happens.
    choose(std::nullopt);
    ui::test::click(advanced().AddRule);
    EXPECT_EQ(onDisk(), one);
    EXPECT_EQ(headless.backend.messageBoxes.size(), 1u);
}

TEST_F(AdvancedWindow, ARuleSetHereLocksItsProgramTheMomentItComesToTheFront) {
    start();
    const WindowHandle game = app(50, "C:\\Games\\Quake.exe");
    const WindowHandle editor = app(60, "C:\\Tools\\edit.exe");
    open();
    choose(game);
    ui::test::click(advanced().AddRule);
    ui::test::click(advanced().WhenInFront);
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
    EXPECT_EQ(file(kSetPath), "<none>");
    EXPECT_TRUE(heard.empty());

    // A window closed while the picker was open: the same refusal.
    const WindowHandle gone = app(71, "C:\\Apps\\gone.exe");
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
    headless.backend.onModal(*program->FselectWindow, [](ui::Form& f) {
        auto& picker = static_cast<TFselectWindow&>(f);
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
    ui::test::click(*advanced().rows()[1]->detail);
    EXPECT_EQ(advanced().selected(), 1);
    EXPECT_TRUE(advanced().AreaWindow.enabled());

    const struct {
        ui::CheckBox& box;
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
    ui::test::click(advanced().DeleteRule);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"b.exe | 客户区 · 置于前台时",
                                                     "c.exe | 显示器 · 光标在窗口上时"}));
    EXPECT_EQ(advanced().selected(), -1);
    EXPECT_FALSE(advanced().DeleteRule.enabled());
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
    desk.files.files[kSetPath] = "[AutoLock]\r\nCount=1\r\nProgram1=C:\\A\\a.exe\r\n";
    start();
    listen();
    const WindowHandle game = app(50, "C:\\Games\\Quake.exe");
    open();
    desk.files.readOnly.insert(kSetPath);

    choose(game);
    ui::test::click(advanced().AddRule);
    ui::test::click(advanced().ClientArea);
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
    EXPECT_TRUE(heard.empty());
}

TEST_F(AdvancedWindow, ShowingAgainReadsTheFileAsItIsNow) {
    start();
    open();
    ui::test::click(advanced().CloseButton);
    desk.files.files[kSetPath] = "[AutoLock]\r\nCount=1\r\nProgram1=C:\\A\\a.exe\r\nWhen1=0\r\n";
    open();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"a.exe | 窗口 · 置于前台时"}));
}

TEST(AdvancedTexts, FileNameIsWhatFollowsTheLastSeparator) {
    EXPECT_EQ(fileNameOf("C:\\Games\\Quake.exe"), "Quake.exe");
    EXPECT_EQ(fileNameOf("Z:/opt/a b/x.exe"), "x.exe");
    EXPECT_EQ(fileNameOf("plain.exe"), "plain.exe");
}

}  // namespace
}  // namespace veltrum::test
