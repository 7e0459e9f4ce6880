// Lock to an application window, end to end: the options dialog picks a window of the driver
// through the picker, OK, lock; the clip is the window's rectangle and follows it; the window
// closed ends the lock. A hung window does not keep the list from opening.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/driver.h"

namespace veltrum::e2e {
namespace {

constexpr int kLockItem = 2;
constexpr int kOptionsItem = 3;
constexpr wchar_t kCaption[] = L"Nardeko工具";
constexpr wchar_t kTargetClass[] = L"VeltrumE2eTarget";

// The visible top-level windows of a process with this caption.
std::vector<HWND> visibleWindows(DWORD pid, const std::wstring& caption) {
    struct Search {
        DWORD pid;
        const std::wstring* caption;
        std::vector<HWND> found;
    } s{pid, &caption, {}};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            if (owner != search.pid) return TRUE;
            wchar_t text[256] = {};
            GetWindowTextW(h, text, 256);
            if (owner == search.pid && IsWindowVisible(h) && *search.caption == text) {
                search.found.push_back(h);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// A window of the driver's own, on a thread that keeps taking messages (or stops, when hung).
class TargetWindow {
public:
    TargetWindow(const wchar_t* title, Rect r, bool hung = false) {
        thread_ = std::thread([=, this] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = kTargetClass;
            RegisterClassExW(&wc);
            HWND h = CreateWindowExW(0, kTargetClass, title, WS_OVERLAPPEDWINDOW, r.left, r.top,
                                     r.width(), r.height(), nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
            ShowWindow(h, SW_SHOWNOACTIVATE);
            hwnd_ = h;
            if (hung) {
                WaitForSingleObject(stop_, INFINITE);  // takes no message meanwhile
            } else {
                MSG m;
                while (WaitForSingleObject(stop_, 0) == WAIT_TIMEOUT) {
                    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
                    MsgWaitForMultipleObjects(1, &stop_, FALSE, 50, QS_ALLINPUT);
                }
            }
            if (IsWindow(h)) DestroyWindow(h);
        });
        while (!hwnd_) Sleep(1);
    }
    ~TargetWindow() {
        SetEvent(stop_);
        thread_.join();
        CloseHandle(stop_);
    }
    HWND hwnd() const { return hwnd_; }
    Rect rect() const {
        RECT r{};
        GetWindowRect(hwnd_, &r);
        return {r.left, r.top, r.right, r.bottom};
    }

private:
    HANDLE stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> hwnd_{nullptr};
    std::thread thread_;
};

struct PickerFolder {
    explicit PickerFolder(const std::wstring& name) : folder(name) {
        folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n");
        folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
        program = std::make_unique<RunningProgram>(folder);
    }
    bool ready() {
        return waitFor([&] { return program->trayIconPresent(); }, 15000) && program->waitIdle();
    }
    // Opens the options dialog from the tray menu.
    HWND openOptions() {
        if (!program->pickMenuItem(kOptionsItem)) return nullptr;
        return program->waitWindow(kCaption);
    }
    // Opens the picker from the dialog's "选择应用" and waits for it: the window with the same
    // caption that is not the dialog.
    HWND openPicker(HWND dialog, DWORD limitMs) {
        HWND button = childWithText(dialog, L"选择应用");
        if (!button) return nullptr;
        PostMessageW(button, BM_CLICK, 0, 0);  // the picker's modal loop runs in the program
        HWND picker = nullptr;
        waitFor(
            [&] {
                for (HWND h : visibleWindows(program->pid(), kCaption)) {
                    if (h != dialog) picker = h;
                }
                return picker != nullptr;
            },
            limitMs);
        return picker;
    }

    ScratchFolder folder;
    std::unique_ptr<RunningProgram> program;
};

// A left click at a point of a window's client area, as the user makes it.
void clickClient(HWND w, Point p) {
    POINT screen{p.x, p.y};
    ClientToScreen(w, &screen);
    mouseMove({screen.x, screen.y});
    mouseButton(true);
    mouseButton(false);
}

TEST(PickerE2E, LockToAWindowChosenInThePickerFollowsItAndEndsWhenItCloses) {
    // ")" sorts before digits and letters: the first row.
    auto target = std::make_unique<TargetWindow>(L")) picker target", Rect{300, 200, 900, 650});
    PickerFolder s(L"veltrum-picker");
    ASSERT_TRUE(s.ready());
    HWND dialog = s.openOptions();
    ASSERT_NE(dialog, nullptr);
    HWND picker = s.openPicker(dialog, 5000);
    ASSERT_NE(picker, nullptr);
    // The list is built once the footer with "关闭" shows.
    ASSERT_TRUE(waitFor([&] {
        HWND close = childWithText(picker, L"关闭");
        return close && IsWindowVisible(close);
    }));
    Sleep(200);
    clickClient(picker, {300, 33 + 30});  // the first row's body
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(picker); })) << "a click on a row chooses";

    HWND rb3 = childWithText(dialog, L"Windows应用");
    ASSERT_NE(rb3, nullptr);
    SendMessageW(rb3, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(rb3, BM_GETCHECK, 0, 0), BST_CHECKED);
    HWND ok = childWithText(dialog, L"确定");
    ASSERT_NE(ok, nullptr);
    PostMessageW(ok, BM_CLICK, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }));

    ASSERT_TRUE(s.program->pickMenuItem(kLockItem));
    EXPECT_TRUE(waitFor([&] { return clipRect() == target->rect(); }))
        << "clip " << clipRect() << " window " << target->rect();

    SetWindowPos(target->hwnd(), nullptr, 400, 250, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(waitFor([&] { return clipRect() == target->rect(); }))
        << "clip " << clipRect() << " window " << target->rect();

    target.reset();  // the application closes its window
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
}

TEST(PickerE2E, AHungWindowDoesNotKeepTheListFromOpening) {
    TargetWindow hung(L")) hung target", Rect{100, 100, 500, 400}, true);
    TargetWindow fine(L")) fine target", Rect{150, 150, 550, 450});
    PickerFolder s(L"veltrum-picker-hung");
    ASSERT_TRUE(s.ready());
    HWND dialog = s.openOptions();
    ASSERT_NE(dialog, nullptr);
    HWND picker = s.openPicker(dialog, 2000);
    ASSERT_NE(picker, nullptr) << "the picker opens within 2 seconds";
    EXPECT_TRUE(waitFor(
        [&] {
            HWND close = childWithText(picker, L"关闭");
            return close && IsWindowVisible(close);
        },
        2000))
        << "its list is built within 2 seconds";
    // The program is not stuck on the hung window: Esc, pressed again if need be, closes it.
    EXPECT_TRUE(waitFor([&] {
        postKey(picker, VK_ESCAPE);
        Sleep(100);
        return !IsWindowVisible(picker);
    })) << "Esc closes it";
}

}  // namespace
}  // namespace veltrum::e2e
