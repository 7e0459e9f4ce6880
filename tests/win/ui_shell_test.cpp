// The notification-area icon, popup menus and timers of the Win32 backend, against Wine's shell:
// what the shell holds (Shell_NotifyIcon answers, its tooltip), its callbacks, the menu's items.
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/tray.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

// The shell still knows the icon: a modification of it is accepted.
bool iconInShell(Win32Backend& b, UINT id = 1) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = b.window();
    d.uID = id;
    return Shell_NotifyIconW(NIM_MODIFY, &d) != FALSE;
}

// A click of the shell: the callback message as the version-4 shell posts it.
void shellCallback(Win32Backend& b, UINT event, UINT id = 1) {
    PostMessageW(b.window(), Win32Backend::kTrayMessage, MAKEWPARAM(12, 31), MAKELPARAM(event, id));
}

std::wstring remoteText(HWND h) {
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(h, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 500,
                        &copied);
    return text;
}

// The tooltip windows of every process that are showing.
std::vector<HWND> shownTooltips() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t cls[64] = {};
            GetClassNameW(h, cls, 64);
            if (IsWindowVisible(h) && wcscmp(cls, TOOLTIPS_CLASSW) == 0) {
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class UiTray : public testing::Test {
protected:
    UiTray() {
        tray.setIcon(Bitmap(16, 16, 0x2050D0));
        tray.setHint("Veltrum Tools 已锁定");
        tray.setVisible(true);
    }
    Win32App w;
    TrayIcon tray;
};

// A new scale or new system metrics: the icon is made again at the notification area's size,
// and the shell keeps showing it with its tip.
TEST_F(UiTray, AScaleOrSettingsChangeKeepsTheIconInTheShell) {
    ASSERT_TRUE(iconInShell(w.backend));
    RECT suggested{0, 0, 100, 100};
    SendMessageW(w.backend.window(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    SendMessageW(w.backend.window(), WM_SETTINGCHANGE, SPI_SETICONMETRICS, 0);
    SendMessageW(w.backend.window(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
    EXPECT_TRUE(iconInShell(w.backend));
    tray.setHint("Monitor 1 [Locked]");
    EXPECT_TRUE(iconInShell(w.backend));
}

TEST_F(UiTray, IconIsAddedWithItsTipAndGoesWhenHidden) {
    EXPECT_TRUE(iconInShell(w.backend));
    EXPECT_FALSE(iconInShell(w.backend, 2));

    // The mouse on the icon in Wine's tray shows the tip.
    const HWND trayWindow = FindWindowW(L"__winex11_standalone_tray", nullptr);
    ASSERT_NE(trayWindow, nullptr);
    HWND icon = nullptr;
    EnumChildWindows(
        trayWindow,
        [](HWND h, LPARAM lp) -> BOOL {
            if (IsWindowVisible(h)) *reinterpret_cast<HWND*>(lp) = h;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&icon));
    ASSERT_NE(icon, nullptr);
    RECT r{};
    GetWindowRect(icon, &r);
    moveMouse({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    EXPECT_TRUE(waitUntil(
        w.backend,
        [] {
            for (HWND tip : shownTooltips()) {
                if (remoteText(tip) == L"Veltrum Tools 已锁定") return true;
            }
            return false;
        },
        8000));
    moveMouse({900, 900});

    tray.setVisible(false);
    EXPECT_FALSE(iconInShell(w.backend));
    tray.setVisible(true);
    EXPECT_TRUE(iconInShell(w.backend));
}

TEST_F(UiTray, ShellRestartAddsTheIconAgain) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = w.backend.window();
    d.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
    ASSERT_FALSE(iconInShell(w.backend));

    // A new shell announces itself to every top-level window (Wine never does: the test does).
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, taskbarCreated, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
    EXPECT_TRUE(iconInShell(w.backend));
}

TEST_F(UiTray, LeftClickRunsOnClickAndTheMenuKeyRunsThePickedItem) {
    int clicks = 0;
    tray.onClick = [&] { ++clicks; };
    PopupMenu menu("tray");
    std::vector<std::string> ran;
    menu.add("secret", "隐藏", [&] { ran.push_back("secret"); }).visible = false;
    MenuItem& open = menu.add("open", "打开", [&] { ran.push_back("open"); });
    open.checked = true;
    open.shortcutText = "Ctrl+O";
    menu.addSeparator("line");
    menu.add("off", "停用", [&] { ran.push_back("off"); }).enabled = false;
    menu.add("exit", "退出", [&] { ran.push_back("exit"); });
    tray.menu = &menu;

    shellCallback(w.backend, NIN_SELECT);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return clicks == 1; }));
    shellCallback(w.backend, WM_RBUTTONUP);  // the version-4 shell follows it with WM_CONTEXTMENU
    settle(w.backend, 100);
    EXPECT_TRUE(ran.empty());

    // While the menu is open (its own modal loop runs our timers), read it and pick with keys.
    struct Shown {
        std::wstring text;
        UINT state;
    };
    std::vector<Shown> shown;
    Timer reader(30, true);
    reader.onTimer = [&] {
        const std::vector<HWND> menus = ownWindows(L"#32768");
        if (menus.empty()) return;
        reader.setEnabled(false);
        const auto h = reinterpret_cast<HMENU>(SendMessageW(menus[0], MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(h); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(h, i, text, 64, MF_BYPOSITION);
            shown.push_back({text, GetMenuState(h, i, MF_BYPOSITION)});
        }
        pressKeys({VK_DOWN});  // the first item
        pressKeys({VK_RETURN});
    };
    shellCallback(w.backend, WM_CONTEXTMENU);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return !ran.empty(); }));
    EXPECT_EQ(ran, std::vector<std::string>{"open"});
    ASSERT_EQ(shown.size(), 4u);  // the hidden item is left out
    EXPECT_EQ(shown[0].text, L"打开\tCtrl+O");
    EXPECT_TRUE(shown[0].state & MF_CHECKED);
    EXPECT_TRUE(shown[1].state & MF_SEPARATOR);
    EXPECT_EQ(shown[2].text, L"停用");
    EXPECT_TRUE(shown[2].state & MF_GRAYED);
    EXPECT_EQ(shown[3].text, L"退出");
    EXPECT_FALSE(shown[3].state & (MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(clicks, 1);
}

TEST(UiTimer, AnEnabledTimerFiresAndAStoppedOneDoesNot) {
    Win32App w;
    Timer timer(20, true);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    // The loop waits for messages: a thread timer of its own wakes it to test the limit.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 100, nullptr);
    const ULONGLONG limit = GetTickCount64() + 10000;
    w.backend.runUntil([&] { return ticks >= 3 || GetTickCount64() > limit; });
    KillTimer(nullptr, watchdog);
    EXPECT_GE(ticks, 3);

    timer.setEnabled(false);
    const int stoppedAt = ticks;
    settle(w.backend, 300);
    EXPECT_EQ(ticks, stoppedAt);

    // Started again, with another interval.
    timer.setInterval(30);
    timer.setEnabled(true);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return ticks > stoppedAt; }));
}

}  // namespace
}  // namespace veltrum::ui::win32::test
