// Any monitor and the hold key in the real program. Monitor 3 of three (run by tools/two-heads
// with three heads, skipped elsewhere): [Advanced] Monitors=3 locks to the third monitor as the
// monitor details window numbers it. The hold key (any layout): held, the clip is freed; let go
// with the cursor inside, the lock holds it again.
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

TEST(ThreeHeadsE2E, MonitorThreeIsLockedTo) {
    if (GetSystemMetrics(SM_CMONITORS) != 3) {
        GTEST_SKIP() << "needs three monitors: tools/two-heads with three heads";
    }
    const Rect third = outputRect(3);
    if (third.right <= third.left) {
        // Wine 8 with Xinerama answers the current mode of the primary output only (the others:
        // 0 x 0 at the origin); Windows answers every attached output's.
        GTEST_SKIP() << "the system reports no current mode for output 3 (Wine 8, Xinerama)";
    }
    LockedProgram p("Monitors=3\r\n");
    ASSERT_TRUE(p.ready());
    LockedProgram::toggle();
    EXPECT_TRUE(waitFor([&] { return clipRect() == third; })) << "clip " << clipRect()
                                                              << ", monitor 3 " << third;
}

}  // namespace
}  // namespace veltrum::e2e
