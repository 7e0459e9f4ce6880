// The advanced options window on the Win32 backend in a work area too short for it: 577 units
// high, what a 1920 x 1080 screen at 175 % leaves above its taskbar (pixels here, at 96 DPI).
// The window and "关闭" stay on the work area, and the content scrolls to its last row.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "advanced/advanced_options_window.h"
#include "platform/win32/win32_services.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

bool inside(const Rect& r, const Rect& outer) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
           r.bottom <= outer.bottom;
}

// The system's work area for one test, given back after it.
struct WorkArea {
    explicit WorkArea(const Rect& r) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved, 0);
        RECT shorter{r.left, r.top, r.right, r.bottom};
        set = SystemParametersInfoW(SPI_SETWORKAREA, 0, &shorter, 0) != FALSE;
    }
    ~WorkArea() { SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved, 0); }
    Rect now() const {
        RECT r{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        return {r.left, r.top, r.right, r.bottom};
    }
    RECT saved{};
    bool set = false;
};

TEST(AdvancedOptionsFit, AShortWorkAreaKeepsTheWindowAndCloseOnItAndTheContentScrolls) {
    const Rect work{0, 0, 1097, 577};
    WorkArea area(work);
    ASSERT_TRUE(area.set);
    ASSERT_EQ(area.now(), work);

    Win32App w;
    veltrum::win32::Win32Services services;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"veltrum-advanced-fit\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    std::string folder;
    for (wchar_t c : dir) folder += static_cast<char>(c);  // the temporary folder is ASCII
    // Monitor 1 chosen: its box is the content's last row.
    services.files.writeAtomically(folder + "Veltrum.set",
                                   "[AutoLock]\r\nCount=1\r\nProgram1=C:\\A\\a.exe\r\n"
                                   "[Advanced]\r\nMonitors=1\r\n");
    AdvancedOptionsWindow window(AdvancedServices{services.files, folder, services.windowList,
                                                 services.windows, services.icons,
                                                 services.displays});
    window.create();
    window.open();
    settle(w.backend);

    const HWND form = windowOf(window);
    ASSERT_NE(form, nullptr);
    const Rect outer = windowRect(form);
    EXPECT_TRUE(inside(outer, work))
        << outer.left << "," << outer.top << " " << outer.right << "," << outer.bottom;
    const HWND close = windowOf(window.CloseButton);
    EXPECT_TRUE(IsWindowVisible(close));
    EXPECT_TRUE(inside(windowRect(close), work)) << "关闭 on the screen";

    const HWND content = windowOf(window.Content);
    SCROLLINFO bar{sizeof(bar), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(content, SB_VERT, &bar));
    EXPECT_GT(bar.nMax + 1, static_cast<int>(bar.nPage)) << "taller than its view: a scroll bar";

    ASSERT_FALSE(window.monitorBoxes().empty());
    ui::CheckBox& last = *window.monitorBoxes().back();
    window.Content.scrollTo(window.Content.contentHeight());
    settle(w.backend);
    const HWND box = windowOf(last);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_TRUE(inside(windowRect(box), windowRect(content))) << "scrolled into the view";
    EXPECT_TRUE(inside(windowRect(box), work));
    ASSERT_TRUE(GetScrollInfo(content, SB_VERT, &bar));
    EXPECT_EQ(bar.nPos, window.Content.scrollY());
    window.hide();
}

}  // namespace
}  // namespace veltrum::ui::win32::test
