// A capture that begins at a desktop point other than the primary monitor's corner: its pixels
// are the same screen pixels as those of a capture from the corner.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/win32_capture.h"
#include "support/test_window_class.h"

namespace veltrum::win32 {
namespace {

TEST(CaptureFrom, APartOfTheScreenIsThePartOfTheWholeCapture) {
    // An orange window in the corner, so that a part taken from the wrong place would differ.
    const wchar_t* const patchClass = test::registerTestClass(
        {.name = L"VeltrumCaptureOriginTest", .background = CreateSolidBrush(RGB(240, 120, 10))});
    HWND patch = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, patchClass, L"", WS_POPUP,
                                 60, 40, 200, 150, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(patch, SW_SHOWNOACTIVATE);
    UpdateWindow(patch);

    Win32Capture screen;
    constexpr int kW = 400, kH = 300;
    std::vector<uint32_t> whole(static_cast<size_t>(kW) * kH);
    const auto uniform = [&] {
        return std::count(whole.begin(), whole.end(), whole.front()) ==
               static_cast<std::ptrdiff_t>(whole.size());
    };
    for (int tries = 0; tries < 100; ++tries) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        ASSERT_TRUE(screen.captureScreen(kW, kH, whole.data()));
        if (!uniform()) break;
        Sleep(20);
    }
    ASSERT_FALSE(uniform()) << "the window shows";
    const struct {
        Point origin;
        int w, h;
    } parts[] = {{{0, 0}, kW, kH}, {{37, 11}, 120, 90}, {{250, 200}, 150, 100}};
    for (const auto& c : parts) {
        SCOPED_TRACE(::testing::Message() << c.origin);
        std::vector<uint32_t> part(static_cast<size_t>(c.w) * c.h);
        ASSERT_TRUE(screen.captureScreenFrom(c.origin, c.w, c.h, part.data()));
        int differing = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                differing += part[static_cast<size_t>(y) * c.w + x] !=
                             whole[static_cast<size_t>(y + c.origin.y) * kW + x + c.origin.x];
            }
        }
        EXPECT_EQ(differing, 0);
    }
    DestroyWindow(patch);
}

}  // namespace
}  // namespace veltrum::win32
