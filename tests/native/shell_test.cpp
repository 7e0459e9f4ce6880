// The tray application shell, headless: start-up, the tray menu, start with Windows, exit.
#include <gtest/gtest.h>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

using ui::test::click;

constexpr const char* kSet = kSetPath;
constexpr const char* kCfg = kCfgPath;

struct Shell : ::testing::Test, ProgramRig {};

TEST_F(Shell, FirstStartWithNoFiles) {
    start();
    EXPECT_EQ(program->programDir(), "C:\\Prog\\");
    EXPECT_TRUE(tray().cti.visible());
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Unlocked]");
    EXPECT_FALSE(tray().visible());
    EXPECT_TRUE(tray().toolWindow);
    EXPECT_TRUE(tray().loadAtStartUp.checked) << "checked although no Run value exists";
    EXPECT_TRUE(desk.runValues.empty());

    // Only Veltrum.cfg is written, by the close that ends the configuration load.
    EXPECT_EQ(desk.files.writes, (std::vector<std::string>{kCfg}));
    EXPECT_EQ(file(kCfg), "[General]\r\nUnlock=1\r\n");
    EXPECT_FALSE(desk.files.exists(kSet));

    EXPECT_FALSE(fmain().visible());
    EXPECT_FALSE(fmain().Timer1.enabled());
    EXPECT_TRUE(fmain().RB1.checked());
    EXPECT_FALSE(fmain().RB0.checked() || fmain().RB2.checked() || fmain().RB3.checked());
    EXPECT_TRUE(fmain().rb4.checked());
    EXPECT_EQ(fmain().Label6.caption(), "Selection: 0, 0 ;  1920 x 1080");
    EXPECT_EQ(headless.app.mainForm(), &tray());
    EXPECT_EQ(headless.app.title, "Veltrum Tools");
}

TEST_F(Shell, StartUpReadsTheSettingsFiles) {
    desk.files.files[kSet] = "[Config]\r\nload=0\r\n[Display]\r\nDisplayOptions=1\r\n";
    desk.files.files[kCfg] =
        "[Xy]\r\nx1=-1920\r\nx2=40000\r\ny1=10\r\ny2=20\r\n[Config]\r\nstart=0\r\n"
        "[General]\r\nUnlock=0\r\n";
    start();
    EXPECT_FALSE(tray().loadAtStartUp.checked);
    EXPECT_EQ(tray().displayOptions(), 1);
    EXPECT_TRUE(fmain().RB0.checked());
    EXPECT_FALSE(fmain().rb4.checked());
    EXPECT_EQ(tray().cti.hint(), "User defined [Unlocked]");
    // The label shows the file's values; the holders keep 16 bits.
    EXPECT_EQ(fmain().Label6.caption(), "Selection: -1920, 10 ;  41920 x 10");
    EXPECT_EQ(fmain().ud1(), -1920);
    EXPECT_EQ(fmain().UD2(), -25536);
    EXPECT_EQ(config().lockArea, (Rect{-1920, 10, -25536, 20}));
}

TEST_F(Shell, LoadValueOtherThanZeroOrOneLeavesTheItemUnchecked) {
    desk.files.files[kSet] = "[Config]\r\nload=7\r\n";
    start();
    EXPECT_FALSE(tray().loadAtStartUp.checked);
}

TEST_F(Shell, MenuHasEveryItemInOrder) {
    start();
    std::vector<std::string> captions;
    for (const auto& item : tray().popupA.items()) captions.push_back(item->caption);
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "选择区域并锁定", "锁定/解锁光标", "-", "选项", "快捷键", "高级选项…", "-",
                            "开机启动", "显示器详情", "-", "访问Nardeko工具网站 ", "关于", "-",
                            "我们的应用程序", "退出"}));
}

TEST_F(Shell, ProductListItemShowsWhileTheFileExists) {
    start();
    pick(tray().N1);  // opening the menu runs popupAPopup
    EXPECT_FALSE(tray().OurApps1.visible);
    desk.files.files["C:\\Prog\\oaps.dat"] = "list";
    pick(tray().N1);
    EXPECT_TRUE(tray().OurApps1.visible);
    desk.files.files.erase("C:\\Prog\\oaps.dat");
    pick(tray().N1);
    EXPECT_FALSE(tray().OurApps1.visible);
}

TEST_F(Shell, LockItemLocksAndUnlocksAndShowsTheCheckMark) {
    desk.files.files[kCfg] = "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n";
    start();
    pick(tray().LockKurzor);
    EXPECT_EQ(tray().cti.hint(), "User defined [Locked]");
    headless.backend.advance(250);  // two ticks
    EXPECT_EQ(desk.clip(), (Rect{100, 100, 500, 400}));
    pick(tray().N1);
    EXPECT_TRUE(tray().LockKurzor.checked);

    pick(tray().LockKurzor);
    EXPECT_FALSE(desk.cursorConfined());
    EXPECT_FALSE(tray().Timer1.enabled());
    pick(tray().N1);
    EXPECT_FALSE(tray().LockKurzor.checked);
}

TEST_F(Shell, OptionsItemOpensTheDialogAndEndsALock) {
    desk.files.files[kCfg] = "[Config]\r\nstart=0\r\n[Xy]\r\nx1=10\r\nx2=50\r\ny1=10\r\ny2=40\r\n";
    start();
    pick(tray().LockKurzor);
    headless.backend.advance(125);
    ASSERT_TRUE(desk.cursorConfined());

    pick(tray().Setcursorarea1);
    EXPECT_TRUE(fmain().visible());
    EXPECT_TRUE(fmain().Timer1.enabled());
    EXPECT_FALSE(desk.cursorConfined());
    EXPECT_FALSE(config().enforceAllowed);
    fmain().userActivate();
    headless.backend.advance(125);
    EXPECT_FALSE(engine().locked());
    EXPECT_FALSE(desk.cursorConfined());

    // OK confirms the mode and closes the dialog.
    fmain().RB1.userClick();
    EXPECT_TRUE(fmain().RB1.checked());
    EXPECT_FALSE(fmain().RB0.checked());
    fmain().XiButton4.userClick();
    EXPECT_FALSE(fmain().visible());
    EXPECT_TRUE(config().modeConfirmed);
    EXPECT_EQ(config().currentMode, kMonitor1);
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Unlocked]");
}

TEST_F(Shell, StartWithWindowsSwitchesTheRunValue) {
    desk.exePath = "C:\\Program Files\\Veltrum\\Veltrum.exe";
    start();
    ASSERT_TRUE(tray().loadAtStartUp.checked);
    pick(tray().loadAtStartUp);  // removes the mark and the (missing) value
    EXPECT_FALSE(tray().loadAtStartUp.checked);
    EXPECT_TRUE(desk.runValues.empty());

    pick(tray().loadAtStartUp);
    EXPECT_TRUE(tray().loadAtStartUp.checked);
    EXPECT_EQ(desk.runValues,
              (std::map<std::string, std::string>{
                  {"Pemberlo-Veltrum", "\"C:\\Program Files\\Veltrum\\Veltrum.exe\""}}));

    pick(tray().loadAtStartUp);
    EXPECT_TRUE(desk.runValues.empty());
}

TEST_F(Shell, RunValueFailureStillMovesTheCheckMark) {
    desk.runKeyExists = false;
    desk.files.files[kSet] = "[Config]\r\nload=0\r\n";
    start();
    pick(tray().loadAtStartUp);
    EXPECT_TRUE(tray().loadAtStartUp.checked);
    EXPECT_TRUE(desk.runValues.empty());
}

TEST(RunValue, PathIsQuotedOnlyWithABlank) {
    EXPECT_EQ(runValueData("C:\\Prog\\Veltrum.exe"), "C:\\Prog\\Veltrum.exe");
    EXPECT_EQ(runValueData("C:\\My Tools\\Veltrum.exe"), "\"C:\\My Tools\\Veltrum.exe\"");
}

TEST_F(Shell, WebsiteItemOpensTheMakersSite) {
    start();
    pick(tray().VisittheVeltrumToolswebsite1);
    EXPECT_EQ(desk.opened, (std::vector<std::string>{"https://pemberlo.example"}));
}

TEST_F(Shell, ExitSavesLoadAndStartAndReleasesALock) {
    struct Case {
        int mode;
        bool load;
        const char* start;
    };
    const Case cases[] = {{kUserDefined, true, "0"},
                          {kMonitor1, false, "1"},
                          {kMonitor2, true, "2"},
                          {kApplication, true, "0"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode);
        ProgramRig r;
        r.desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
        r.start();
        r.tray().loadAtStartUp.checked = k.load;
        // The user picks the mode in the options dialog; the application mode locks to a window
        // chosen beforehand.
        r.program->engine->chooseWindow(r.desk.createWindow({10, 10, 300, 300}), "C:\\App.exe");
        r.pick(r.tray().Setcursorarea1);
        r.fmain().userActivate();
        ui::CheckBox* boxes[] = {&r.fmain().RB0, &r.fmain().RB1, &r.fmain().RB2, &r.fmain().RB3};
        click(*boxes[k.mode]);
        click(r.fmain().XiButton4);
        r.pick(r.tray().LockKurzor);
        r.tick();
        ASSERT_TRUE(r.desk.cursorConfined());

        r.pick(r.tray().Close1);
        EXPECT_TRUE(r.headless.app.terminated());
        EXPECT_EQ(r.file(kSet), std::string("[Config]\r\nload=") + (k.load ? "1" : "0") + "\r\n");
        EXPECT_NE(r.file(kCfg).find(std::string("[Config]\r\nstart=") + k.start + "\r\n"),
                  std::string::npos)
            << r.file(kCfg);
        EXPECT_FALSE(r.desk.cursorConfined());
    }
}

TEST_F(Shell, ExitGoesAheadWhenTheSettingsCannotBeSaved) {
    start();
    desk.files.readOnly.insert(kSet);
    tray().Close1Click();
    EXPECT_TRUE(headless.app.terminated());
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, "Unable to write to C:\\Prog\\Veltrum.set");
}

TEST_F(Shell, SecondStartFromTheSamePathEnds) {
    start();
    ui::test::HeadlessApp second;
    desk.exePath = "c:\\PROG\\veltrum.EXE";
    Program again(desk.desktop(), second.app, {});
    EXPECT_FALSE(again.start());
    EXPECT_EQ(again.StartForm, nullptr);
    EXPECT_EQ(desk.broughtToFront, 1);
    EXPECT_TRUE(second.app.forms().empty());

    ui::test::HeadlessApp third;
    closeNoticesByTitleBar(third.backend);
    desk.exePath = "D:\\Copy\\Veltrum.exe";
    Program copy(desk.desktop(), third.app, {});
    EXPECT_TRUE(copy.start());
}

}  // namespace
}  // namespace veltrum::test

namespace veltrum::test {
namespace {

TEST_F(Shell, EndOfTheSessionSavesLikeTheExit) {
    desk.files.files[kCfg] = "[Config]\r\nstart=0\r\n[Xy]\r\nx1=10\r\nx2=50\r\ny1=10\r\ny2=40\r\n";
    start();
    pick(tray().LockKurzor);
    headless.backend.advance(125);
    ASSERT_TRUE(desk.cursorConfined());

    EXPECT_TRUE(headless.app.queryEndSession());
    EXPECT_EQ(file(kSet), "[Config]\r\nload=1\r\n");
    EXPECT_NE(file(kCfg).find("[Config]\r\nstart=0\r\n"), std::string::npos);
    headless.app.endSession();
    EXPECT_TRUE(headless.app.terminated());
    EXPECT_FALSE(desk.cursorConfined());
}

}  // namespace
}  // namespace veltrum::test
