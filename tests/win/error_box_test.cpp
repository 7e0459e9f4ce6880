// The error box of a tray program: with no window of the program in front, a box without an
// owner comes up above the program the user works in and takes the foreground; a box owned by a
// showing form stays with that form.
#include <windows.h>
// after windows.h
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "ui/form.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

struct BoxSeen {
    bool found = false;
    bool topMost = false;
    bool foreground = false;
};

// Waits on another thread for this process's message box, notes how it shows and closes it.
class BoxWatcher {
public:
    BoxWatcher()
        : thread_([this] {
              for (int i = 0; i < 500 && !seen_.found; ++i) {
                  Sleep(10);
                  EnumWindows(&BoxWatcher::look, reinterpret_cast<LPARAM>(this));
              }
          }) {}
    ~BoxWatcher() {
        if (thread_.joinable()) thread_.join();
    }
    BoxSeen seen() {
        thread_.join();
        return seen_;
    }

private:
    static BOOL CALLBACK look(HWND h, LPARAM lp) {
        auto* self = reinterpret_cast<BoxWatcher*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        wchar_t cls[16] = {};
        GetClassNameW(h, cls, 16);
        if (pid != GetCurrentProcessId() || wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(h)) {
            return TRUE;
        }
        Sleep(100);  // the box takes the foreground as it finishes showing
        self->seen_.found = true;
        self->seen_.topMost = (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        self->seen_.foreground = GetForegroundWindow() == h;
        PostMessageW(h, WM_COMMAND, IDOK, 0);
        return FALSE;
    }

    BoxSeen seen_;
    std::thread thread_;
};

// A window of another kind in front, as the program the user works in would be.
HWND windowInFront() {
    HWND h = CreateWindowExW(0, L"STATIC", L"in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                             100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(h);
    return h;
}

TEST(ErrorBox, WithoutAnOwnerItIsTaskModalTopmostAndTakesTheForeground) {
    const struct {
        UINT asked;
        UINT shown;
    } cases[] = {
        {MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND},
        {MB_YESNO | MB_SYSTEMMODAL, MB_YESNO | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND},
    };
    for (const auto& c : cases) EXPECT_EQ(messageBoxStyle(nullptr, c.asked), c.shown) << c.asked;
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(messageBoxStyle(owner, MB_OK | MB_ICONERROR), UINT{MB_OK | MB_ICONERROR});
    DestroyWindow(owner);
}

// Under Wine 8 the task-modal box without an owner does not come out topmost (measured here;
// Windows honours MB_TOPMOST): what Wine shows is the foreground taken from the program in front.
TEST(ErrorBox, WithoutAnOwnerItTakesTheForegroundFromTheProgramInFront) {
    Win32App w;
    HWND front = windowInFront();
    ASSERT_TRUE(waitUntil(w.backend, [&] { return GetForegroundWindow() == front; }));

    BoxWatcher watcher;
    w.app.showException(std::runtime_error("Unable to write to C:\\x\\Veltrum.set"));
    const BoxSeen seen = watcher.seen();
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.foreground);
    DestroyWindow(front);
}

TEST(ErrorBox, OwnedByAShowingFormItIsNotMadeTopmost) {
    Win32App w;
    Form owner("owner");
    owner.setBounds(200, 200, 400, 300);
    owner.show();
    ASSERT_TRUE(waitUntil(w.backend, [&] { return IsWindowVisible(windowOf(owner)) != FALSE; }));

    BoxWatcher watcher;
    w.app.messageBox(&owner, "Error Printing text.", "Error", MB_OK | MB_ICONERROR);
    const BoxSeen seen = watcher.seen();
    ASSERT_TRUE(seen.found);
    EXPECT_FALSE(seen.topMost);
    owner.hide();
}

}  // namespace
}  // namespace veltrum::ui::win32::test
