// A window's monitor changing its scale (WM_DPICHANGED, sent here by the test: Wine has one scale
// for every monitor). The padlock and the area selection are placed in screen pixels and stay
// where they are; a dialog the user dragged across takes the place the system suggests; a window
// the program itself placed stays where it was put and takes the new scale's size.
#include <windows.h>
// after windows.h
#include <gtest/gtest.h>

#include "platform/absent_services.h"

#include <optional>

#include "area/grab_form.h"
#include "lock/lock_engine.h"
#include "notices/unlock_button.h"
#include "platform/win32/win32_capture.h"
#include "platform/win32/win32_screens.h"
#include "platform/win32/win32_windows.h"
#include "support/memory_files.h"
#include "ui/timer.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

// The system's notice of a new scale, with the rectangle it suggests.
void scaleChanges(HWND h, int dpi, RECT suggested) {
    SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST(ScaleChange, ThePadlockStaysWhereItIs) {
    Win32App w;
    veltrum::win32::Win32Screens screens;
    veltrum::win32::Win32Windows windows;
    veltrum::test::MemoryFiles files;
    AbsentKeyWatch keyWatch;
    AbsentDisplays displays;
    LockEngine engine({.screens = screens,
                       .windows = windows,
                       .files = files,
                       .keyWatch = keyWatch,
                       .displays = displays},
                      "C:\\Prog\\");
    TfClose padlock(engine);
    padlock.create();
    padlock.moveButton({299, 199}, 96);
    padlock.showButtonOnTop();
    HWND h = windowOf(padlock);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return IsWindowVisible(h) != FALSE; }));
    const Rect before = windowRect(h);
    EXPECT_EQ(before, (Rect{299, 199, 322, 225}));

    scaleChanges(h, 192, {700, 500, 746, 552});
    settle(w.backend);
    EXPECT_EQ(windowRect(h), before);
    EXPECT_EQ(padlock.bounds(), before);
    padlock.hideButton();
}

TEST(ScaleChange, TheAreaSelectionStaysOverTheScreens) {
    Win32App w;
    veltrum::win32::Win32Screens screens;
    veltrum::win32::Win32Capture capture;
    TfGrab grab(screens, capture);
    grab.create();
    std::optional<Rect> before, after;
    Timer during(100, true);
    during.onTimer = [&] {
        HWND h = windowOf(grab);
        if (!IsWindowVisible(h)) return;
        during.setEnabled(false);
        before = windowRect(h);
        scaleChanges(h, 144, {300, 200, 1000, 800});
        after = windowRect(h);
        PostMessageW(h, WM_KEYDOWN, VK_ESCAPE, 0);
    };
    EXPECT_EQ(grab.selectArea(), std::nullopt);
    ASSERT_TRUE(before && after) << "the selection never showed";
    EXPECT_EQ(*after, *before);
}

TEST(ScaleChange, ADialogTheUserDraggedAcrossTakesTheSuggestedPlace) {
    Win32App w;
    Form f("dragged");
    f.setBounds(200, 150, 300, 200);
    f.show();
    HWND h = windowOf(f);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return IsWindowVisible(h) != FALSE; }));
    const Rect before = windowRect(h);

    scaleChanges(h, 96, {600, 400, 600 + before.width(), 400 + before.height()});
    settle(w.backend);
    EXPECT_EQ(windowRect(h), (Rect{600, 400, 600 + before.width(), 400 + before.height()}));
    EXPECT_EQ(f.left(), 600);
    f.hide();
}

// The scale changes while the program's own SetWindowPos carries the window across, as it does
// on Windows when the placement ends on a monitor of another scale.
WNDPROC formProc = nullptr;
bool crossDuringNextMove = false;
LRESULT CALLBACK crossingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const LRESULT result = CallWindowProcW(formProc, h, msg, wp, lp);
    if (msg == WM_WINDOWPOSCHANGED && crossDuringNextMove) {
        crossDuringNextMove = false;
        scaleChanges(h, 192, {20, 20, 900, 700});
    }
    return result;
}

TEST(ScaleChange, AWindowTheProgramPlacedStaysWhereItWasPutAtTheNewScalesSize) {
    Win32App w;
    Form f("placed");
    f.borderStyle = BorderStyle::None;
    f.setBounds(100, 100, 200, 100);
    f.show();
    HWND h = windowOf(f);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return IsWindowVisible(h) != FALSE; }));
    ASSERT_EQ(clientSize(h), (Size{200, 100}));
    formProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&crossingProc)));

    crossDuringNextMove = true;
    f.setBounds(500, 300, 200, 100);
    settle(w.backend);
    EXPECT_FALSE(crossDuringNextMove) << "the placement moved the window";
    const Rect now = windowRect(h);
    EXPECT_EQ(now.left, 500) << "not the suggested place";
    EXPECT_EQ(now.top, 300);
    EXPECT_EQ(clientSize(h), (Size{400, 200})) << "the new scale's size";
    EXPECT_EQ(f.bounds(), (Rect{250, 150, 450, 250})) << "its place and size in the new units";
    f.applyStyle();  // the window's style and bounds applied again
    settle(w.backend);
    EXPECT_EQ(windowRect(h), now) << "a later placement does not move it";

    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(formProc));
    f.hide();
}

}  // namespace
}  // namespace veltrum::ui::win32::test
