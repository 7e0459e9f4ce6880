// The cursor position a lock tick reads: the one the system stamped on the timer message that runs
// the tick, the same as GetCursorPos gives at that moment.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_screens.h"

namespace veltrum::win32 {
namespace {

TEST(CursorAtMessage, IsWhereTheCursorWasWhenTheTimerMessageWasTaken) {
    Win32Screens screens;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    ASSERT_NE(timer, 0u);
    for (const Point p : {Point{321, 234}, Point{40, 700}, Point{1000, 20}}) {
        SetCursorPos(p.x, p.y);
        MSG msg{};
        while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER) {
            DispatchMessageW(&msg);
        }
        EXPECT_EQ(screens.cursorPosAtMessage(), p);
        EXPECT_EQ(screens.cursorPos(), p);
    }
    KillTimer(nullptr, timer);
}

}  // namespace
}  // namespace veltrum::win32
