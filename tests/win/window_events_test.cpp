// Window events and the client area against the real system (run under Wine): what Wine 8 sends
// to an out-of-context hook is the focus event of another process's window taking the
// foreground; the rules that rest on what Windows alone sends are tested against the fake.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/window_class.h"
#include "platform/win32/win32_window_events.h"
#include "platform/win32/win32_windows.h"

namespace veltrum::win32 {
namespace {

constexpr const wchar_t* kClass = L"VeltrumEventsTestWindow";

struct Recorder : WindowEventSink {
    void foregroundChanged(WindowHandle w) override { fronts.push_back(w); }
    void followedWindowChanged(WindowHandle w, WindowChange c) override {
        changes.emplace_back(w, c);
    }
    void desktopBack() override { ++backs; }
    std::vector<WindowHandle> fronts;
    std::vector<std::pair<WindowHandle, WindowChange>> changes;
    int backs = 0;
};

// Pumps messages (the hooks' calls arrive through them) until done() or the time is up.
template <typename Done>
bool pumpUntil(Done done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (done()) return true;
        Sleep(5);
    }
    return done();
}

class WindowEventsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { win32::registerWindowClass(kClass, DefWindowProcW); }
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
    }
    HWND create(DWORD style, RECT outer, DWORD exStyle = 0) {
        const HWND w = CreateWindowExW(exStyle, kClass, L"Veltrum events", style, outer.left, outer.top,
                                       outer.right - outer.left, outer.bottom - outer.top,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (w) {
            windows_.push_back(w);
            ShowWindow(w, SW_SHOWNOACTIVATE);
        }
        return w;
    }
    std::vector<HWND> windows_;
    Win32Windows windows;
};

TEST_F(WindowEventsTest, TheClientAreaInScreenPixels) {
    const RECT client{200, 150, 600, 450};
    RECT outer = client;
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const HWND framed = create(WS_OVERLAPPEDWINDOW, outer);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(windows.clientRect(toHandle(framed)), (Rect{200, 150, 600, 450}))
        << "outer " << outer.left << "," << outer.top << "," << outer.right << "," << outer.bottom;
    EXPECT_NE(windows.clientRect(toHandle(framed)), windows.windowRect(toHandle(framed)));

    const HWND borderless = create(WS_POPUP, {300, 300, 700, 500});
    ASSERT_NE(borderless, nullptr);
    EXPECT_EQ(windows.clientRect(toHandle(borderless)), (Rect{300, 300, 700, 500}));

    // A right-to-left window's client x runs from its right edge: mapped corner by corner the
    // rectangle would come back inverted.
    const HWND mirrored = create(WS_OVERLAPPEDWINDOW, outer, WS_EX_LAYOUTRTL);
    ASSERT_NE(mirrored, nullptr);
    ASSERT_TRUE(GetWindowLongW(mirrored, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    const auto mirroredClient = windows.clientRect(toHandle(mirrored));
    ASSERT_TRUE(mirroredClient);
    EXPECT_LT(mirroredClient->left, mirroredClient->right);
    EXPECT_EQ(mirroredClient->width(), 400);
    EXPECT_EQ(mirroredClient->height(), 300);
    EXPECT_TRUE(encloses(*windows.windowRect(toHandle(mirrored)), *mirroredClient));

    DestroyWindow(borderless);
    EXPECT_EQ(windows.clientRect(toHandle(borderless)), std::nullopt);
    EXPECT_EQ(windows.clientRect(0), std::nullopt);
}

// The window in front is full screen on a monitor when it covers it and is not a maximised
// window with a title bar (whose borders hang over a monitor without a taskbar).
TEST_F(WindowEventsTest, AFullScreenWindowInFrontIsToldFromAMaximisedOne) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
    const Rect monitor{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                       info.rcMonitor.bottom};

    const HWND game = create(WS_POPUP, info.rcMonitor);
    ASSERT_NE(game, nullptr);
    SetForegroundWindow(game);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == game; }));
    EXPECT_TRUE(windows.fullScreenWindowCovers(monitor));

    const HWND framed = create(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    ASSERT_NE(framed, nullptr);
    ShowWindow(framed, SW_SHOWMAXIMIZED);
    SetForegroundWindow(framed);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == framed && IsZoomed(framed); }));
    EXPECT_FALSE(windows.fullScreenWindowCovers(monitor));
    // Over the whole monitor by its size alone, with its title bar: still not full screen.
    ShowWindow(framed, SW_RESTORE);
    SetWindowPos(framed, nullptr, info.rcMonitor.left, info.rcMonitor.top,
                 info.rcMonitor.right - info.rcMonitor.left,
                 info.rcMonitor.bottom - info.rcMonitor.top, SWP_NOZORDER);
    pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(windows.fullScreenWindowCovers(monitor)) << "sized over the monitor, not maximised";
}

// The visible top-level window of a process, or nothing yet.
HWND topWindowOf(DWORD pid) {
    std::pair<DWORD, HWND> found{pid, nullptr};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto& f = *reinterpret_cast<std::pair<DWORD, HWND>*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != f.first || !IsWindowVisible(w) || GetWindow(w, GW_OWNER)) return TRUE;
            f.second = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.second;
}

struct OtherProcess {
    PROCESS_INFORMATION pi{};
    HWND window = nullptr;
    ~OtherProcess() {
        if (!pi.hProcess) return;
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
};

// Starts notepad shown without activation.
bool startNotepad(OtherProcess& p) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring exe = std::wstring(system) + L"\\notepad.exe";
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNOACTIVATE;
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &p.pi)) {
        return false;
    }
    WaitForInputIdle(p.pi.hProcess, 5000);
    return pumpUntil([&] { return (p.window = topWindowOf(p.pi.dwProcessId)) != nullptr; });
}

// Other processes' windows taking the foreground in turn: each change is told, with the window in
// front (Wine 8 sends the focus event of the window's text box; a focus change inside a window
// may tell it again, the sink keeps what it last saw). Each notepad has been in front once
// before: at its first activation its focus is already in its text box and Wine 8 sends no event
// at all (Windows sends the foreground event). A window that comes back to the front is told
// again though it was the last told: the sink may have seen another window in front meanwhile
// without an event (the program's own windows here, which are not heard).
TEST_F(WindowEventsTest, EachForegroundChangeBetweenOtherProcessesIsTold) {
    const HWND own = create(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    SetForegroundWindow(own);
    OtherProcess a, b;
    ASSERT_TRUE(startNotepad(a));
    ASSERT_TRUE(startNotepad(b));
    const auto bringToFront = [](HWND w) {
        SetForegroundWindow(w);
        pumpUntil([&] { return GetForegroundWindow() == w; }, 1000);
        pumpUntil([] { return false; }, 150);  // the events of this change
    };
    // What the sink makes of what it hears: the changes, in order.
    const auto changes = [](const std::vector<WindowHandle>& told) {
        std::vector<WindowHandle> c;
        for (WindowHandle w : told) {
            if (c.empty() || c.back() != w) c.push_back(w);
        }
        return c;
    };

    bringToFront(a.window);
    bringToFront(b.window);
    bringToFront(own);

    Recorder heard;
    Win32WindowEvents events;
    events.listen(&heard);
    events.watchForeground(true);
    std::vector<WindowHandle> expected;
    for (int i = 0; i < 4; ++i) {
        for (HWND w : {a.window, b.window}) {
            bringToFront(w);
            EXPECT_EQ(events.foregroundWindow(), toHandle(w));
            expected.push_back(toHandle(w));
        }
    }
    EXPECT_EQ(changes(heard.fronts), expected);

    const size_t before = heard.fronts.size();
    bringToFront(own);
    EXPECT_EQ(heard.fronts.size(), before) << "the program's own window is not heard";
    bringToFront(b.window);
    ASSERT_GT(heard.fronts.size(), before) << "b, back in front, is told again";
    EXPECT_EQ(heard.fronts.back(), toHandle(b.window));

    // Not watching: nothing is told.
    const size_t told = heard.fronts.size();
    events.watchForeground(false);
    bringToFront(a.window);
    EXPECT_EQ(heard.fronts.size(), told);
    events.listen(nullptr);
}

// The hooks the system really holds for the program. The followed window's location events are
// hooked only while the user moves or sizes it: Wine 8 raises no move or size event for another
// process's window, so the start and end are handed to the hook's own entry here, and the hooks
// they set and remove are real ones on notepad's process.
TEST_F(WindowEventsTest, TheFollowedWindowsHooksAreSetAndRemovedItsLocationOnlyWhileMovedOrSized) {
    OtherProcess notepad;
    ASSERT_TRUE(startNotepad(notepad));
    Recorder heard;
    Win32WindowEvents events;
    events.listen(&heard);
    EXPECT_TRUE(events.hooked(HookedEvents::DesktopSwitch));
    EXPECT_FALSE(events.hooked(HookedEvents::Foreground));

    events.follow(toHandle(notepad.window));
    EXPECT_TRUE(events.hooked(HookedEvents::MoveSize));
    EXPECT_TRUE(events.hooked(HookedEvents::ShowHide));
    EXPECT_TRUE(events.hooked(HookedEvents::Minimize));
    EXPECT_FALSE(events.hooked(HookedEvents::Location));

    events.hookEvent(EVENT_SYSTEM_MOVESIZESTART, notepad.window, OBJID_WINDOW, CHILDID_SELF);
    EXPECT_TRUE(events.hooked(HookedEvents::Location)) << "SetWinEventHook on notepad's process";
    // Notepad moved while the location is hooked: under Wine the event itself may not come, the
    // move does.
    SetWindowPos(notepad.window, nullptr, 320, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pumpUntil([] { return false; }, 150);
    events.hookEvent(EVENT_SYSTEM_MOVESIZEEND, notepad.window, OBJID_WINDOW, CHILDID_SELF);
    EXPECT_FALSE(events.hooked(HookedEvents::Location));
    ASSERT_FALSE(heard.changes.empty());
    EXPECT_EQ(heard.changes.back(),
              std::make_pair(toHandle(notepad.window), WindowChange::Moved));

    // Under Wine the focus events stand in for the foreground events, which it never sends.
    events.watchForeground(true);
    EXPECT_TRUE(events.hooked(HookedEvents::Foreground));
    EXPECT_TRUE(events.hooked(HookedEvents::Focus));
    EXPECT_TRUE(events.hooked(HookedEvents::Uncloaked));

    events.follow(0);
    EXPECT_FALSE(events.hooked(HookedEvents::MoveSize));
    EXPECT_FALSE(events.hooked(HookedEvents::ShowHide));
    EXPECT_FALSE(events.hooked(HookedEvents::Minimize));
    events.listen(nullptr);
    for (int e = 0; e < kHookedEventsKinds; ++e) {
        EXPECT_FALSE(events.hooked(static_cast<HookedEvents>(e))) << e;
    }
}

}  // namespace
}  // namespace veltrum::win32
