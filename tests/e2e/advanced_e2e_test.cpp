// The advanced options window, end to end: the tray menu opens it, "添加…" lists the program of a
// window chosen in the picker (a window of the driver's own), its boxes write Veltrum.set, Esc
// closes it; the settings below the rules: the edge indicator's box and colour during a lock,
// the system's colour dialog, the hold key's menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "e2e/driver.h"
#include "e2e/picker_steps.h"

namespace veltrum::e2e {
namespace {

// This process's executable as the system names it to another process.
std::string ownExecutable() {
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    if (!QueryFullProcessImageNameW(GetCurrentProcess(), 0, path, &size)) return {};
    std::string utf8(static_cast<size_t>(size) * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(size), utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return utf8;
}

TEST(AdvancedE2E, AddListsTheChosenWindowsProgramAndEveryBoxWritesTheFile) {
    // ")" sorts before digits and letters: the picker's first row.
    AppWindows target(L")) auto-lock target", Rect{300, 200, 900, 650});
    QuietProgram s(L"veltrum-advanced");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const std::string before = s.file(L"Veltrum.set");

    ASSERT_TRUE(p.pickMenuItem(menu::kAdvanced));
    HWND window = p.waitWindow(L"高级选项");
    ASSERT_NE(window, nullptr) << "the menu item opens the window";
    HWND picker = openPicker(p, window, 10000, L"添加…");
    ASSERT_NE(picker, nullptr) << "添加… opens the picker";
    ASSERT_TRUE(chooseFirstRow(picker));

    const std::string program = ownExecutable();
    ASSERT_FALSE(program.empty());
    const std::string rule = "[AutoLock]\r\nCount=1\r\nProgram1=" + program + "\r\n";
    EXPECT_TRUE(waitFor([&] { return s.file(L"Veltrum.set").find(rule) != std::string::npos; }))
        << "before: " << before << "\nnow: " << s.file(L"Veltrum.set");
    EXPECT_NE(s.file(L"Veltrum.set").find("Area1=0\r\nWhen1=1\r\n"), std::string::npos)
        << "a new rule: the window, once the cursor is over it";

    // The new rule is selected: its boxes change it.
    HWND client = childWithText(window, L"客户区");
    HWND inFront = childWithText(window, L"置于前台时");
    ASSERT_NE(client, nullptr);
    ASSERT_NE(inFront, nullptr);
    SendMessageW(client, BM_CLICK, 0, 0);
    SendMessageW(inFront, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(client, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(inFront, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_NE(s.file(L"Veltrum.set").find("Area1=1\r\nWhen1=0\r\n"), std::string::npos)
        << s.file(L"Veltrum.set");

    HWND clientArea = childWithText(window, L"Windows应用模式锁定到窗口的客户区（不含标题栏和边框）");
    ASSERT_NE(clientArea, nullptr);
    SendMessageW(clientArea, BM_CLICK, 0, 0);
    EXPECT_NE(s.file(L"Veltrum.set").find("[Advanced]\r\nClientArea=1\r\n"), std::string::npos)
        << s.file(L"Veltrum.set");

    postKey(window, VK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(window); })) << "Esc closes it";
    EXPECT_TRUE(p.pickMenuItem(menu::kExit));
    EXPECT_TRUE(p.waitExit().has_value());
}

// A pixel of the screen as 0xRRGGBB.
uint32_t screenPixel(Point at) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

bool fileHas(QuietProgram& s, const std::string& text) {
    return waitFor([&] { return s.file(L"Veltrum.set").find(text) != std::string::npos; });
}

TEST(AdvancedE2E, TheIndicatorRowsShowTheFrameDuringALockAndTheMenusWriteTheFile) {
    QuietProgram s(L"veltrum-advanced-rows");
    const Rect area{100, 100, 500, 400};
    // No padlock button: it would show at the area's corner.
    s.folder.write(L"Veltrum.cfg",
                   "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n"
                   "[General]\r\nUnlock=0\r\n");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    EXPECT_FALSE(hasModule(p.pid(), L"comdlg32.dll")) << "the colour dialog's library waits";

    ASSERT_TRUE(p.pickMenuItem(menu::kAdvanced));
    HWND window = p.waitWindow(L"高级选项");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    ASSERT_TRUE(waitFor([&] { return clipRect() == area; }));
    EXPECT_TRUE(indicatorWindows(p.pid()).empty()) << "off by default";

    HWND indicator = childWithText(window, L"锁定时显示边框指示");
    ASSERT_NE(indicator, nullptr);
    SendMessageW(indicator, BM_CLICK, 0, 0);
    EXPECT_TRUE(fileHas(s, "Indicator=1\r\n")) << s.file(L"Veltrum.set");
    // The frame's colour as the screen shows it: its top-left pixel, once it shows `rgb`.
    const auto framePixel = [&] { return screenPixel({area.left + 1, area.top + 1}); };
    const auto frameShows = [&](uint32_t rgb) {
        return waitFor([&] { return framePixel() == rgb; });
    };
    ASSERT_TRUE(waitFor([&] { return indicatorWindows(p.pid()).size() == 4; }))
        << "ticked during the lock: the frame shows, a strip along each edge";
    EXPECT_EQ(outlineOf(indicatorWindows(p.pid())), area);
    EXPECT_TRUE(frameShows(0xFF0000)) << std::hex << framePixel();

    // The colour button's menu: 红色, 绿色, ...; the second is green.
    HWND color = childWithText(window, L"颜色");
    ASSERT_NE(color, nullptr);
    ASSERT_TRUE(p.pickFromButtonMenu(color, 2));
    EXPECT_TRUE(fileHas(s, "IndicatorColor=00C000\r\n")) << s.file(L"Veltrum.set");
    EXPECT_TRUE(frameShows(0x00C000)) << "the frame takes the colour at once: " << std::hex
                                      << framePixel();

    // "其他颜色…", the seventh: the system's colour dialog, its library loaded only now.
    ASSERT_TRUE(p.pickFromButtonMenu(color, 7));
    HWND dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = p.visibleWindowOfClass(L"#32770")) != nullptr; }))
        << "the colour dialog opens";
    EXPECT_TRUE(hasModule(p.pid(), L"comdlg32.dll"));
    const std::pair<int, const wchar_t*> rgb[] = {{706, L"18"}, {707, L"52"}, {708, L"86"}};
    for (const auto& [id, value] : rgb) {
        HWND edit = GetDlgItem(dialog, id);
        ASSERT_NE(edit, nullptr) << id;
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
    }
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(fileHas(s, "IndicatorColor=123456\r\n")) << s.file(L"Veltrum.set");
    EXPECT_TRUE(frameShows(0x123456)) << std::hex << framePixel();

    // The hold key's menu: 无, Scroll Lock, F13, ...
    HWND holdKey = childWithText(window, L"无");
    ASSERT_NE(holdKey, nullptr);
    ASSERT_TRUE(p.pickFromButtonMenu(holdKey, 3));
    EXPECT_TRUE(fileHas(s, "HoldKey=F13\r\n")) << s.file(L"Veltrum.set");
    EXPECT_TRUE(waitFor([&] { return childWithText(window, L"F13") == holdKey; }));

    SendMessageW(indicator, BM_CLICK, 0, 0);
    EXPECT_TRUE(fileHas(s, "Indicator=0\r\n")) << s.file(L"Veltrum.set");
    EXPECT_TRUE(waitFor([&] { return indicatorWindows(p.pid()).empty(); }))
        << "unticked: the frame goes";
    EXPECT_EQ(clipRect(), area) << "the lock itself goes on";

    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(p.pickMenuItem(menu::kExit));
    EXPECT_TRUE(p.waitExit().has_value());
}

}  // namespace
}  // namespace veltrum::e2e
