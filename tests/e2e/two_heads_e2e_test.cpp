// The area selection with a second monitor left of the primary one (run by tools/two-heads,
// skipped on one monitor): a drag on that monitor locks the cursor to the rectangle drawn there.
#include <gtest/gtest.h>

#include <memory>

#include "e2e/driver.h"

namespace veltrum::e2e {
namespace {

TEST(TwoHeadsE2E, ADragOnTheMonitorLeftOfThePrimaryLocksToIt) {
    if (GetSystemMetrics(SM_XVIRTUALSCREEN) >= 0) {
        GTEST_SKIP() << "needs a monitor left of the primary one: tools/two-heads";
    }
    ScratchFolder folder(L"veltrum-two-heads");
    folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n");
    folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
    RunningProgram p(folder);
    ASSERT_TRUE(waitFor([&] { return p.trayIconPresent(); }, 15000) && p.waitIdle());

    p.clickTrayIcon();  // select area and lock
    HWND grab = p.waitWindow(L"选定区域");
    ASSERT_NE(grab, nullptr);
    Rect placed;
    EXPECT_TRUE(waitFor([&] {
        RECT r{};
        GetWindowRect(grab, &r);
        placed = {r.left, r.top, r.right, r.bottom};
        return placed == virtualScreen();
    })) << "the selection covers every monitor: " << placed;
    Sleep(200);
    SetCursorPos(-1180, 100);
    Sleep(100);
    mouseButton(true);
    SetCursorPos(-900, 300);
    Sleep(100);
    SetCursorPos(-680, 500);
    Sleep(100);
    mouseButton(false);

    EXPECT_TRUE(waitFor([] { return clipRect() == Rect{-1180, 100, -680, 500}; }))
        << "clip " << clipRect();
    EXPECT_TRUE(waitFor([&] {
        return folder.read(L"Veltrum.cfg").value_or("").find("x1=-1180") != std::string::npos;
    }));
}

}  // namespace
}  // namespace veltrum::e2e
