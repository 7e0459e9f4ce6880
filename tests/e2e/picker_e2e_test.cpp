// Lock to an application window, end to end: the options dialog picks a window of the driver
// through the picker, OK, lock; the clip is the window's rectangle and follows it; the window
// closed ends the lock. A hung window does not keep the list from opening.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/driver.h"
#include "e2e/picker_steps.h"

namespace veltrum::e2e {
namespace {

constexpr wchar_t kCaption[] = L"Nardeko工具";

struct PickerFolder : QuietProgram {
    explicit PickerFolder(const std::wstring& name) : QuietProgram(name) { start(); }
    // Opens the options dialog from the tray menu.
    HWND openOptions() {
        if (!program->pickMenuItem(menu::kOptions)) return nullptr;
        return program->waitWindow(kCaption);
    }
};

TEST(PickerE2E, LockToAWindowChosenInThePickerFollowsItAndEndsWhenItCloses) {
    // ")" sorts before digits and letters: the first row.
    auto target = std::make_unique<AppWindows>(L")) picker target", Rect{300, 200, 900, 650});
    PickerFolder s(L"veltrum-picker");
    ASSERT_TRUE(s.ready());
    HWND dialog = s.openOptions();
    ASSERT_NE(dialog, nullptr);
    HWND picker = openPicker(*s.program, dialog);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(chooseFirstRow(picker)) << "a click on a row chooses";

    HWND rb3 = childWithText(dialog, L"Windows应用");
    ASSERT_NE(rb3, nullptr);
    SendMessageW(rb3, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(rb3, BM_GETCHECK, 0, 0), BST_CHECKED);
    HWND ok = childWithText(dialog, L"确定");
    ASSERT_NE(ok, nullptr);
    PostMessageW(ok, BM_CLICK, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }));

    ASSERT_TRUE(s.program->pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([&] { return clipRect() == target->rect(); }))
        << "clip " << clipRect() << " window " << target->rect();

    SetWindowPos(target->hwnd(), nullptr, 400, 250, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(waitFor([&] { return clipRect() == target->rect(); }))
        << "clip " << clipRect() << " window " << target->rect();

    target.reset();  // the application closes its window
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
}

TEST(PickerE2E, AHungWindowDoesNotKeepTheListFromOpening) {
    AppWindows hung(L")) hung target", Rect{100, 100, 500, 400});
    hung.hang();
    AppWindows fine(L")) fine target", Rect{150, 150, 550, 450});
    PickerFolder s(L"veltrum-picker-hung");
    ASSERT_TRUE(s.ready());
    HWND dialog = s.openOptions();
    ASSERT_NE(dialog, nullptr);
    HWND picker = openPicker(*s.program, dialog, 4000);
    ASSERT_NE(picker, nullptr) << "the picker opens and builds its list within 4 seconds";
    // The program is not stuck on the hung window: Esc, pressed again if need be, closes it.
    EXPECT_TRUE(waitFor([&] {
        postKey(picker, VK_ESCAPE);
        Sleep(100);
        return !IsWindowVisible(picker);
    })) << "Esc closes it";
}

}  // namespace
}  // namespace veltrum::e2e
