// The real program under the system, driven from outside.
#include "e2e/driver.h"
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>

namespace veltrum::e2e {
namespace {

constexpr wchar_t kRunValue[] = L"Pemberlo-Veltrum";
constexpr wchar_t kHintCaption[] = L"Veltrum Tools";
constexpr wchar_t kNoticeCaption[] = L"Nardeko工具";

TEST(ShellE2E, FirstStartShowsTheNoticesAndCreatesTheFiles) {
    QuietProgram s(L"veltrum-first", true);
    RunningProgram& p = s.start();
    // The unlock hint comes first; its box and OK keep it away next time.
    HWND hint = p.waitWindow(kHintCaption);
    ASSERT_NE(hint, nullptr);
    HWND dontShow = childWithText(hint, L"Don't show me again.");
    ASSERT_NE(dontShow, nullptr);
    SendMessageW(dontShow, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(dontShow, BM_GETCHECK, 0, 0), BST_CHECKED);
    postKey(hint, VK_RETURN);

    // Then the first-run notice; Esc presses its button.
    HWND notice = p.waitWindow(kNoticeCaption);
    ASSERT_NE(notice, nullptr);
    HWND again = childWithText(notice, L"不再提示！");
    ASSERT_NE(again, nullptr);
    SendMessageW(again, BM_CLICK, 0, 0);
    postKey(notice, VK_ESCAPE);

    ASSERT_TRUE(s.ready()) << s.state();
    EXPECT_TRUE(waitFor([&] { return s.file(L"Veltrumag.cfg") == "[Options]\r\noptIkonAgain=1\r\n"; }))
        << s.file(L"Veltrumag.cfg");
    EXPECT_EQ(s.file(L"Veltrum.set"), "[Display]\r\nDisplayOptions=1\r\n");
    EXPECT_EQ(s.file(L"Veltrum.cfg"), "[General]\r\nUnlock=1\r\n");

    // Monitor 1 is selected: here it is the whole screen, so the cursor cannot leave it.
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] {
        SetCursorPos(-500, -500);
        POINT c;
        GetCursorPos(&c);
        return c.x == 0 && c.y == 0;
    }));
    ASSERT_TRUE(p.pickMenuItem(menu::kExit));
    EXPECT_EQ(p.waitExit(), 0u);
    EXPECT_EQ(clipRect(), virtualScreen()) << "a lock does not outlive the program";

    // The next start shows neither notice.
    RunningProgram& next = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    EXPECT_EQ(next.visibleWindow(kHintCaption), nullptr);
    EXPECT_EQ(next.visibleWindow(kNoticeCaption), nullptr);
}

TEST(ShellE2E, LockAndUnlockFromTheMenu) {
    QuietProgram s(L"veltrum-lock");
    s.folder.write(L"Veltrum.cfg",
                   "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();

    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }))
        << "clip " << clipRect();
    SetCursorPos(0, 0);
    POINT c;
    GetCursorPos(&c);
    EXPECT_EQ((Point{c.x, c.y}), (Point{100, 100}));

    // Another program drops the clip: the next tick puts it back.
    ClipCursor(nullptr);
    EXPECT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }));

    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
}

TEST(ShellE2E, OneCopyPerFolder) {
    QuietProgram first(L"veltrum-one");
    RunningProgram& p = first.start();
    ASSERT_TRUE(first.ready()) << first.state();

    RunningProgram again(first.folder);  // the same path
    EXPECT_EQ(again.waitExit(10000), 0u);
    EXPECT_TRUE(p.running());

    QuietProgram other(L"veltrum-other");  // a copy in another folder
    other.start();
    EXPECT_TRUE(other.ready()) << other.state();
    EXPECT_TRUE(p.running());
}

TEST(ShellE2E, StartWithWindowsWritesAndDeletesTheRunValue) {
    deleteRunValue(kRunValue);
    QuietProgram s(L"veltrum e2e");  // a blank in the path: the value holds it quoted
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();

    // Checked on a first start though no value exists: the first click removes the mark.
    ASSERT_TRUE(p.pickMenuItem(menu::kStartWithWindows));
    Sleep(300);
    EXPECT_FALSE(runValue(kRunValue).has_value());

    ASSERT_TRUE(p.pickMenuItem(menu::kStartWithWindows));
    const std::wstring expected = L"\"" + s.folder.file(L"Veltrum.exe") + L"\"";
    EXPECT_TRUE(waitFor([&] { return runValue(kRunValue) == expected; }));

    ASSERT_TRUE(p.pickMenuItem(menu::kStartWithWindows));
    EXPECT_TRUE(waitFor([] { return !runValue(kRunValue).has_value(); }));

    ASSERT_TRUE(p.pickMenuItem(menu::kExit));
    ASSERT_EQ(p.waitExit(), 0u);
    EXPECT_EQ(s.file(L"Veltrum.set"), "[Display]\r\nDisplayOptions=1\r\n\r\n[Config]\r\nload=0\r\n");
}

TEST(ShellE2E, ExitSavesLoadAndStart) {
    QuietProgram s(L"veltrum-exit");
    s.folder.write(L"Veltrum.cfg", "[Config]\r\nstart=2\r\n");  // one monitor: monitor 1
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    ASSERT_TRUE(p.pickMenuItem(menu::kExit));
    ASSERT_EQ(p.waitExit(), 0u);
    EXPECT_EQ(s.file(L"Veltrum.set"), "[Display]\r\nDisplayOptions=1\r\n\r\n[Config]\r\nload=1\r\n");
    EXPECT_EQ(s.file(L"Veltrum.cfg"), "[Config]\r\nstart=1\r\n\r\n[General]\r\nUnlock=1\r\n");
}

TEST(ShellE2E, TaskbarCreatedPutsTheIconBack) {
    QuietProgram s(L"veltrum-taskbar");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    p.dropTrayIcon();
    ASSERT_FALSE(p.trayIconPresent());
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    EXPECT_TRUE(waitFor([&] { return p.trayIconPresent(); }));
}

}  // namespace
}  // namespace veltrum::e2e

namespace veltrum::e2e {
namespace {

constexpr wchar_t kGrabCaption[] = L"选定区域";

TEST(SelectAreaE2E, DragOnTheSnapshotLocksToItAndThePadlockUnlocks) {
    QuietProgram s(L"veltrum-select");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();

    p.clickTrayIcon();  // a left click: select area and lock
    HWND grab = p.waitWindow(kGrabCaption);
    ASSERT_NE(grab, nullptr);
    Sleep(200);
    mouseMove({100, 100});
    mouseButton(true);
    mouseMove({300, 250});
    mouseMove({500, 400});
    mouseButton(false);

    EXPECT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }))
        << "clip " << clipRect();
    EXPECT_NE(s.file(L"Veltrum.cfg").find("[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n"),
              std::string::npos)
        << s.file(L"Veltrum.cfg");
    EXPECT_EQ(p.visibleWindow(kGrabCaption), nullptr);

    // The padlock shows when the cursor reaches the area's corner; its click ends the lock.
    mouseMove({300, 300});
    EXPECT_TRUE(waitFor([&] { return windowAt(p.pid(), {99, 99}) == nullptr; }))
        << "no padlock away from the corner";
    mouseMove({0, 0});  // held at (100, 100)
    HWND padlock = nullptr;
    EXPECT_TRUE(waitFor([&] { return (padlock = windowAt(p.pid(), {99, 99})) != nullptr; }));
    if (padlock) {
        HWND button = GetWindow(padlock, GW_CHILD);
        ASSERT_NE(button, nullptr);
        SendMessageW(button, BM_CLICK, 0, 0);
        EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); }));
        EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(padlock); }));
    }
}

TEST(SelectAreaE2E, EscapeCancels) {
    QuietProgram s(L"veltrum-cancel");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const std::string cfg = s.file(L"Veltrum.cfg");

    ASSERT_TRUE(p.pickMenuItem(menu::kSelectArea));
    HWND grab = p.waitWindow(kGrabCaption);
    ASSERT_NE(grab, nullptr);
    postKey(grab, VK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return p.visibleWindow(kGrabCaption) == nullptr; }));
    EXPECT_EQ(clipRect(), virtualScreen());
    EXPECT_EQ(s.file(L"Veltrum.cfg"), cfg);
}

// What the shell sees of each window the user can open: none of them gets a taskbar button or
// a task-switcher entry. Each window is checked while it shows, modal ones included.
TEST(ShellE2E, NoWindowOfTheProgramQualifiesForTheTaskbar) {
    QuietProgram s(L"veltrum-owned");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const auto titled = [&](const wchar_t* caption) {
        return [&p, caption] { return p.visibleWindow(caption); };
    };
    const struct {
        const char* window;
        std::function<void()> open;
        std::function<HWND()> find;
    } cases[] = {
        {"options dialog", [&] { p.pickMenuItem(menu::kOptions); }, titled(kNoticeCaption)},
        {"shortcuts dialog", [&] { p.pickMenuItem(menu::kShortcuts); }, titled(kNoticeCaption)},
        {"advanced options", [&] { p.pickMenuItem(menu::kAdvanced); }, titled(L"高级选项")},
        {"monitor details", [&] { p.pickMenuItem(menu::kMonitorDetails); },
         [&] { return windowAt(p.pid(), {590, 285}); }},
        {"about window", [&] { p.pickMenuItem(menu::kAbout); }, titled(L"关于")},
        {"area selection", [&] { p.clickTrayIcon(); }, titled(kGrabCaption)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        c.open();
        HWND shown = nullptr;
        ASSERT_TRUE(waitFor([&] { return (shown = c.find()) != nullptr; }));
        EXPECT_EQ(taskbarWindows(p.pid()), std::vector<HWND>{});
        EXPECT_NE(GetWindow(shown, GW_OWNER), nullptr) << "owned by the program's hidden window";
        PostMessageW(shown, WM_CLOSE, 0, 0);
        EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(shown); }));
    }
    EXPECT_TRUE(p.pickMenuItem(menu::kExit));
    EXPECT_TRUE(p.waitExit().has_value());
}

// The common controls library costs memory for as long as the program runs: a start to the tray
// leaves it unloaded (the icon has an image of the small-icon size), the first window with a
// hot-key field loads it.
TEST(ShellE2E, TheCommonControlsLoadWithTheFirstWindowThatUsesThem) {
    QuietProgram s(L"veltrum-comctl");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    ASSERT_TRUE(hasModule(p.pid(), L"user32.dll")) << "the program's libraries can be listed";
    EXPECT_FALSE(hasModule(p.pid(), L"comctl32.dll"));
    ASSERT_TRUE(p.pickMenuItem(menu::kShortcuts));
    HWND dialog = p.waitWindow(kNoticeCaption);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hasModule(p.pid(), L"comctl32.dll"));
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }));
    EXPECT_TRUE(p.pickMenuItem(menu::kExit));
    EXPECT_TRUE(p.waitExit().has_value());
}

}  // namespace
}  // namespace veltrum::e2e
