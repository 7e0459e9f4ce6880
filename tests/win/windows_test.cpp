// The Win32 windows service against the real system (run under Wine): where a window of the test
// lies, its frame and state, whether it shows.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/handles.h"
#include "platform/win32/win32_dwm.h"
#include "platform/win32/win32_windows.h"
#include "support/test_window_class.h"

namespace veltrum::win32 {
namespace {

// ---- Top-level windows

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::registerTestClass({kClass}); }
    HWND create(const Rect& r) {
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"Veltrum test", WS_POPUP, r.left, r.top,
                                r.width(), r.height(), nullptr, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
        return hwnd_;
    }
    void TearDown() override {
        if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    }

    static constexpr const wchar_t* kClass = L"VeltrumPlatformTestWindow";
    Win32Windows windows;
    HWND hwnd_ = nullptr;
};

TEST_F(WindowTest, WindowRectIsThePlacementUntilTheWindowIsDestroyed) {
    const Rect placement{120, 130, 420, 330};
    const HWND hwnd = create(placement);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    const WindowHandle handle = toHandle(hwnd);
    ASSERT_EQ(toHwnd(handle), hwnd);

    EXPECT_TRUE(windows.isWindow(handle));
    EXPECT_EQ(windows.windowRect(handle), placement);

    DestroyWindow(hwnd);
    EXPECT_FALSE(windows.isWindow(handle));
    EXPECT_EQ(windows.windowRect(handle), std::nullopt);
}

TEST_F(WindowTest, NoWindowForZero) {
    EXPECT_FALSE(windows.isWindow(0));
    EXPECT_FALSE(windows.isWindowVisible(0));
    EXPECT_EQ(windows.windowRect(0), std::nullopt);
    EXPECT_FALSE(windows.windowFrame(0).has_value());
}

// Wine has no desktop window manager: it answers nothing for the visible frame, and the frame is
// the outer rectangle (which under Wine has no invisible borders). Minimised and maximised
// states come from the window; a maximised one brings its monitor and work area.
TEST_F(WindowTest, TheFrameIsTheOuterRectangleWhereTheWindowManagerAnswersNothing) {
    const HWND hwnd = CreateWindowExW(0, kClass, L"Veltrum frame test", WS_OVERLAPPEDWINDOW, 120,
                                      130, 600, 400, nullptr, nullptr, GetModuleHandleW(nullptr),
                                      nullptr);
    hwnd_ = hwnd;
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    const WindowHandle w = toHandle(hwnd);
    EXPECT_EQ(extendedFrameBounds(hwnd), std::nullopt) << "Wine's window manager answers nothing";

    auto f = windows.windowFrame(w);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->frame, (Rect{120, 130, 720, 530}));
    EXPECT_EQ(f->frame, windows.windowRect(w));
    EXPECT_FALSE(f->minimized);
    EXPECT_FALSE(f->maximized);
    EXPECT_EQ(f->visible(), (Rect{120, 130, 720, 530}));

    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    f = windows.windowFrame(w);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->minimized);

    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    f = windows.windowFrame(w);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->maximized);
    EXPECT_FALSE(f->minimized);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_EQ(f->monitor, (Rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                                info.rcMonitor.bottom}));
    EXPECT_EQ(f->workArea, (Rect{info.rcWork.left, info.rcWork.top, info.rcWork.right,
                                 info.rcWork.bottom}));
    EXPECT_TRUE(encloses(f->workArea, f->visible())) << f->visible();

    DestroyWindow(hwnd);
    EXPECT_FALSE(windows.windowFrame(w).has_value());
}

TEST_F(WindowTest, VisibilityFollowsShowWindow) {
    const HWND hwnd = create(Rect{50, 60, 250, 160});
    ASSERT_NE(hwnd, nullptr);
    const WindowHandle handle = toHandle(hwnd);
    EXPECT_FALSE(windows.isWindowVisible(handle));
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(windows.isWindowVisible(handle));
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(windows.isWindowVisible(handle));
}

}  // namespace
}  // namespace veltrum::win32
