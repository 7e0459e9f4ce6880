// Any monitor and the hold key in the real program. On three monitors (the Makefile's run of
// tools/two-heads with three heads, skipped elsewhere): [Advanced] Monitors=3 locks to the third
// monitor as the monitor details window numbers it, the boxes of "高级选项" lock to 2 and 3
// together and refuse 1 and 3 with the reason, "/lock monitor:3" moves a running copy's lock
// there. The hold key (any layout): held, the clip is freed; let go with the cursor inside, the
// lock holds it again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "e2e/driver.h"
#include "win/ui_test_support.h"

namespace veltrum::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Monitor n as the monitor details window numbers it: display device n - 1, where it lies.
Rect outputRect(int number) {
    DISPLAY_DEVICEW d{};
    d.cb = sizeof(d);
    if (!EnumDisplayDevicesW(nullptr, static_cast<DWORD>(number - 1), &d, 0)) return {};
    DEVMODEW m{};
    m.dmSize = sizeof(m);
    if (!EnumDisplaySettingsW(d.DeviceName, ENUM_CURRENT_SETTINGS, &m)) return {};
    return {m.dmPosition.x, m.dmPosition.y, m.dmPosition.x + static_cast<int>(m.dmPelsWidth),
            m.dmPosition.y + static_cast<int>(m.dmPelsHeight)};
}

// Each key's press (or release) as the keyboard sends it.
void sendKeys(std::initializer_list<WORD> keys, bool up) {
    for (WORD vk : keys) ui::win32::test::sendKey(vk, up);
}

// The program started with these advanced settings and locked by its toggle shortcut.
struct LockedProgram {
    explicit LockedProgram(const std::string& advanced) : folder(L"veltrum-advanced-lock") {
        folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n[Advanced]\r\n" + advanced);
        folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
        program = std::make_unique<RunningProgram>(folder);
    }
    bool ready() { return waitFor([&] { return program->trayIconPresent(); }, 15000) && program->waitIdle(); }
    static void toggle() {
        sendKeys({VK_CONTROL, VK_MENU, 'I'}, false);
        sendKeys({'I', VK_MENU, VK_CONTROL}, true);
    }
    ScratchFolder folder;
    std::unique_ptr<RunningProgram> program;
};

long long msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

TEST(HoldKeyE2E, HoldingTheKeyFreesTheClipAndLettingGoHoldsTheCursorAgain) {
    LockedProgram p("Monitors=1\r\nHoldKey=F13\r\n");
    ASSERT_TRUE(p.ready());
    const Rect first = outputRect(1);
    LockedProgram::toggle();
    ASSERT_TRUE(waitFor([&] { return clipRect() == first; })) << "clip " << clipRect();

    const Rect everywhere = virtualScreen();
    // Wine 8 drops the first raw input of a process that registered a moment before (seen here:
    // the first press lost without this pause, none after it).
    Sleep(300);
    for (int i = 0; i < 3; ++i) {
        const auto pressed = Clock::now();
        sendKeys({VK_F13}, false);
        EXPECT_TRUE(waitFor([&] { return clipRect() == everywhere; }, 1000)) << "clip " << clipRect();
        const auto freed = Clock::now();
        sendKeys({VK_F13}, true);  // the cursor is still on monitor 1: held again at once
        EXPECT_TRUE(waitFor([&] { return clipRect() == first; }, 1000)) << "clip " << clipRect();
        std::printf("[ figure ] the real program: press to free %lld ms, let go to locked %lld ms\n",
                    msBetween(pressed, freed), msBetween(freed, Clock::now()));
    }
    LockedProgram::toggle();
    EXPECT_TRUE(waitFor([&] { return clipRect() == everywhere; })) << "clip " << clipRect();
}

// The layout of the Makefile's three-head run (HEADS=1920x1080+0+0,1280x1024+1920+0,
// 1280x1024+3200+0 HEADS_SIZE=4480x1080): monitors 2 and 3 side by side right of the primary one
// and lower than it.
constexpr Rect kHead1{0, 0, 1920, 1080};
constexpr Rect kHead2{1920, 0, 3200, 1024};
constexpr Rect kHead3{3200, 0, 4480, 1024};

// Waits for the program's message box, tells whether it says `text`, and answers OK.
bool messageShownAndDismissed(DWORD pid, const std::wstring& text) {
    HWND box = nullptr;
    if (!waitFor([&] { return (box = dialogBoxOf(pid)) != nullptr; })) return false;
    const bool says = childWithText(box, text) != nullptr;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return waitFor([&] { return dialogBoxOf(pid) == nullptr; }) && says;
}

// The toggle shortcut holds the cursor in `held`, and pressed again frees it to the whole desktop.
void expectToggleHoldsThenFrees(const Rect& held) {
    LockedProgram::toggle();
    EXPECT_TRUE(waitFor([&] { return clipRect() == held; })) << "clip " << clipRect();
    LockedProgram::toggle();
    EXPECT_TRUE(waitFor([&] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
}

class ThreeHeadsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (GetSystemMetrics(SM_CMONITORS) != 3 || virtualScreen() != Rect{0, 0, 4480, 1080}) {
            GTEST_SKIP() << "needs the three monitors of the Makefile's run of tools/two-heads";
        }
    }
};

TEST_F(ThreeHeadsE2E, MonitorThreeIsLockedTo) {
    LockedProgram p("Monitors=3\r\n");
    ASSERT_TRUE(p.ready());
    expectToggleHoldsThenFrees(kHead3);
}

TEST_F(ThreeHeadsE2E, TheBoxesLockToTwoMonitorsTogetherAndRefuseASetThatIsNoRectangle) {
    LockedProgram p("");
    ASSERT_TRUE(p.ready());
    ASSERT_TRUE(p.program->pickMenuItem(menu::kAdvanced));
    HWND window = p.program->waitWindow(L"高级选项");
    ASSERT_NE(window, nullptr);
    HWND box1 = childWithText(window, L"显示器 1");
    HWND box2 = childWithText(window, L"显示器 2");
    HWND box3 = childWithText(window, L"显示器 3");
    ASSERT_TRUE(box1 && box2 && box3) << "a box per monitor";
    const auto monitorsSetting = [&] {
        const std::string set = p.folder.read(L"Veltrum.set").value_or("");
        const size_t at = set.find("Monitors=");
        return at == std::string::npos ? std::string("<none>")
                                       : set.substr(at + 9, set.find('\r', at) - at - 9);
    };

    SendMessageW(box3, BM_CLICK, 0, 0);
    EXPECT_TRUE(waitFor([&] { return monitorsSetting() == "3"; })) << monitorsSetting();

    // 1 and 3 have monitor 2 between them: refused, with the reason, and nothing written.
    PostMessageW(box1, BM_CLICK, 0, 0);
    EXPECT_TRUE(messageShownAndDismissed(
        p.program->pid(), L"Monitors 1 and 3 do not make one rectangle together: the cursor can "
                          L"only be held in one rectangle. Choose monitors that sit side by side "
                          L"and line up."));
    EXPECT_EQ(monitorsSetting(), "3");
    EXPECT_EQ(SendMessageW(box1, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "the box goes back";

    SendMessageW(box2, BM_CLICK, 0, 0);
    EXPECT_TRUE(waitFor([&] { return monitorsSetting() == "2,3"; })) << monitorsSetting();
    postKey(window, VK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(window); }));

    expectToggleHoldsThenFrees({kHead2.left, kHead2.top, kHead3.right, kHead3.bottom});
}

TEST_F(ThreeHeadsE2E, LockMonitorThreeFromTheCommandLineAndAMonitorNotThereIsRefusedByTheRunningCopy) {
    LockedProgram p("");
    ASSERT_TRUE(p.ready());
    const std::wstring exe = p.folder.file(L"Veltrum.exe");

    Finished f = runCommand(exe, L"/lock monitor:3");
    EXPECT_EQ(f.exitCode, 0u) << f.err;
    const auto sent = Clock::now();
    EXPECT_TRUE(waitFor([&] { return clipRect() == kHead3; }, 500)) << "clip " << clipRect();
    std::printf("[ figure ] /lock monitor:3: the sender ended after %lu ms, the clip was right "
                "%lld ms later\n",
                f.ms, msBetween(sent, Clock::now()));

    // Well-formed: handed over (exit 0); the running copy says why it cannot, and holds on.
    f = runCommand(exe, L"/lock monitor:4");
    EXPECT_EQ(f.exitCode, 0u) << f.err;
    EXPECT_TRUE(
        messageShownAndDismissed(p.program->pid(), L"Monitor 4 is not part of the desktop."));
    // Wine frees the clip as the box goes and the foreground changes; the lock's next tick holds
    // the cursor on monitor 3 again.
    EXPECT_TRUE(waitFor([&] { return clipRect() == kHead3; }, 500)) << "clip " << clipRect();

    EXPECT_EQ(runCommand(exe, L"/lock monitor:1").exitCode, 0u);
    EXPECT_TRUE(waitFor([&] { return clipRect() == kHead1; }, 500)) << "clip " << clipRect();
    EXPECT_EQ(runCommand(exe, L"/unlock").exitCode, 0u);
    EXPECT_TRUE(waitFor([&] { return clipRect() == virtualScreen(); }, 500))
        << "clip " << clipRect();
}

}  // namespace
}  // namespace veltrum::e2e
