// What the real program must never do to the user, seen from outside: be left running without its
// icon after a close request (as a tool that closes a program's first window sends it), write
// over a settings file it could not read, or take the keyboard with its padlock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/driver.h"

namespace veltrum::e2e {
namespace {

std::wstring classOf(HWND h) {
    wchar_t name[128] = {};
    GetClassNameW(h, name, 128);
    return name;
}


TEST(CloseE2E, ACloseRequestToAnyWindowNeverLeavesTheProcessWithoutItsIcon) {
    QuietProgram q(L"veltrum-close");
    // How many windows the program has once started; each gets the request in a fresh run.
    size_t count = 0;
    {
        RunningProgram p(q.folder);
        ASSERT_TRUE(waitFor([&] { return p.trayIconPresent(); }, 15000));
        ASSERT_TRUE(p.waitIdle());
        count = windowsOf(p.pid()).size();
    }
    ASSERT_GE(count, 2u) << "at least the tray form and the hidden window";

    int ended = 0;
    for (size_t i = 0; i < count; ++i) {
        RunningProgram p(q.folder);
        ASSERT_TRUE(waitFor([&] { return p.trayIconPresent(); }, 15000));
        ASSERT_TRUE(p.waitIdle());
        const std::vector<HWND> windows = windowsOf(p.pid());
        if (i >= windows.size()) break;
        const HWND target = windows[i];
        const std::wstring cls = classOf(target);
        SCOPED_TRACE(testing::Message() << "window " << i << " of class "
                                        << std::string(cls.begin(), cls.end()));
        // Before the request the exit's save has not run: [Config] load is not in the file.
        q.folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n");
        PostMessageW(target, WM_CLOSE, 0, 0);

        // Either it ends, having saved, or it goes on with its icon and still answers.
        if (p.waitExit(3000)) {
            ++ended;
            EXPECT_NE(q.folder.read(L"Veltrum.set").value_or("").find("load=1"), std::string::npos)
                << "the exit saved its settings";
            EXPECT_EQ(clipRect(), virtualScreen());
            continue;
        }
        EXPECT_TRUE(p.running());
        EXPECT_TRUE(p.trayIconPresent()) << "the process runs without its icon";
        EXPECT_TRUE(IsWindow(p.trayHost()));
        // Its menu still works: the exit item ends it.
        EXPECT_TRUE(p.pickMenuItem(menu::kExit));
        EXPECT_TRUE(p.waitExit(5000).has_value());
    }
    EXPECT_GE(ended, 2) << "the tray form and the hidden window end the program";
}

// The first visible window of the process with this caption, or nullptr.
HWND shownWindow(DWORD pid, const std::wstring& caption) {
    for (HWND h : windowsOf(pid)) {
        wchar_t text[128] = {};
        GetWindowTextW(h, text, 128);
        if (IsWindowVisible(h) && caption == text) return h;
    }
    return nullptr;
}

TEST(StartUpE2E, ASettingsFileLockedByAnotherProgramIsKeptAndTheErrorBoxLeavesTheTrayQuiet) {
    QuietProgram q(L"veltrum-close");
    const std::string cfg = "[General]\r\nUnlock=0\r\n[Config]\r\nstart=0\r\n";
    q.folder.write(L"Veltrum.cfg", cfg);
    // Another program holds the file open and shares nothing.
    HANDLE held = CreateFileW(q.folder.file(L"Veltrum.cfg").c_str(), GENERIC_READ | GENERIC_WRITE,
                              0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    RunningProgram p(q.folder);
    // The start-up's write of [General] Unlock is refused: the error box shows.
    HWND box = nullptr;
    ASSERT_TRUE(waitFor([&] { return (box = shownWindow(p.pid(), L"Veltrum Tools")) != nullptr; },
                        15000));
    // Meanwhile the user clicks the icon and tries the options from its menu.
    p.clickTrayIcon();
    p.pickMenuItem(menu::kOptions);  // the menu may well not open
    Sleep(500);
    ASSERT_TRUE(p.running());
    EXPECT_EQ(shownWindow(p.pid(), L"Nardeko工具"), nullptr) << "no window opened meanwhile";
    PostMessageW(box, WM_COMMAND, IDOK, 0);

    ASSERT_TRUE(waitFor([&] { return p.trayIconPresent(); }, 15000));
    ASSERT_TRUE(p.waitIdle());
    CloseHandle(held);
    EXPECT_EQ(q.folder.read(L"Veltrum.cfg").value_or("<none>"), cfg) << "never written over";

    // The program answers: the options open from the menu, the exit ends it.
    EXPECT_TRUE(p.pickMenuItem(menu::kOptions));
    EXPECT_NE(p.waitWindow(L"Nardeko工具"), nullptr);
    EXPECT_TRUE(p.running());
}

TEST(PadlockE2E, AWindowOfAnotherProgramInFrontKeepsTheForegroundWhileThePadlockShows) {
    QuietProgram q(L"veltrum-close");
    RunningProgram p(q.folder);
    ASSERT_TRUE(waitFor([&] { return p.trayIconPresent(); }, 15000));
    ASSERT_TRUE(p.waitIdle());

    // Select area and lock: a drag on the snapshot from (100, 100) to (500, 400).
    p.clickTrayIcon();
    ASSERT_NE(p.waitWindow(L"选定区域"), nullptr);
    Sleep(200);
    mouseMove({100, 100});
    mouseButton(true);
    mouseMove({300, 250});
    mouseMove({500, 400});
    mouseButton(false);
    ASSERT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }));

    // The program the user works in (this one) comes to the front.
    const HWND front = CreateWindowExW(0, L"STATIC", L"in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       600, 500, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(front, nullptr);
    SetForegroundWindow(front);
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == front; }));

    mouseMove({0, 0});  // held at the area's corner
    HWND padlock = nullptr;
    ASSERT_TRUE(waitFor([&] { return (padlock = windowAt(p.pid(), {99, 99})) != nullptr; }));
    // A second of ticks with the cursor resting in the corner.
    for (int i = 0; i < 10; ++i) {
        Sleep(100);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        EXPECT_EQ(GetForegroundWindow(), front) << "after " << (i + 1) * 100 << " ms";
    }
    EXPECT_TRUE(IsWindowVisible(padlock));
    EXPECT_TRUE(GetWindowLongPtrW(padlock, GWL_EXSTYLE) & WS_EX_TOPMOST);

    SendMessageW(GetWindow(padlock, GW_CHILD), BM_CLICK, 0, 0);
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); }));
    DestroyWindow(front);
}

}  // namespace
}  // namespace veltrum::e2e
