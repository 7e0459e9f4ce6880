// The advanced options window, end to end: the tray menu opens it, "添加…" lists the program of a
// window chosen in the picker (a window of the driver's own), its boxes write Veltrum.set, Esc
// closes it.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace veltrum::e2e
