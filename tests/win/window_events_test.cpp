// Window events and the client area against the real system (run under Wine): what Wine 8 sends
// to an out-of-context hook is the focus event of another process's window taking the
// foreground; the rules that rest on what Windows alone sends are tested against the fake.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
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
    static void SetUpTestSuite() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassExW(&wc);
    }
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
    }
    HWND create(DWORD style, RECT outer) {
        const HWND w = CreateWindowExW(0, kClass, L"Veltrum events", style, outer.left, outer.top,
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

    DestroyWindow(borderless);
    EXPECT_EQ(windows.clientRect(toHandle(borderless)), std::nullopt);
    EXPECT_EQ(windows.clientRect(0), std::nullopt);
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

// Another process's window taking the foreground is heard with its handle, and the same window
// in front is never told twice in a row. Wine 8 sends only the focus event for it, and not at
// every change (about one in two here): the program's tick is the safety net, so this test asks
// for at least one of eight changes.
TEST_F(WindowEventsTest, AnotherProcessTakingTheForegroundIsHeard) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring exe = std::wstring(system) + L"\\notepad.exe";
    std::wstring command = L"\"" + exe + L"\"";
    // Shown without activation: its first time in front comes after the hooks are set.
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNOACTIVATE;
    PROCESS_INFORMATION pi{};
    const HWND own = create(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    SetForegroundWindow(own);
    ASSERT_TRUE(CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    HWND notepad = nullptr;
    pumpUntil([&] { return (notepad = topWindowOf(pi.dwProcessId)) != nullptr; });
    ASSERT_NE(notepad, nullptr);

    Recorder heard;
    Win32WindowEvents events;
    events.listen(&heard);
    events.watchForeground(true);
    for (int i = 0; i < 4; ++i) {
        SetForegroundWindow(own);
        pumpUntil([&] { return GetForegroundWindow() == own; }, 1000);
        SetForegroundWindow(notepad);
        pumpUntil([&] { return GetForegroundWindow() == notepad; }, 1000);
        EXPECT_EQ(events.foregroundWindow(), toHandle(notepad));
        pumpUntil([] { return false; }, 150);  // the events of this change
    }
    int notepadTold = 0;
    for (size_t i = 0; i < heard.fronts.size(); ++i) {
        // Other windows may be told too: whatever is in front when a late event arrives.
        const WindowHandle w = heard.fronts[i];
        if (i > 0) {
            EXPECT_NE(w, heard.fronts[i - 1]) << "told twice in a row";
        }
        notepadTold += w == toHandle(notepad);
    }
    EXPECT_GE(notepadTold, 1);

    // Not watching: nothing is told.
    events.watchForeground(false);
    const size_t told = heard.fronts.size();
    SetForegroundWindow(own);
    pumpUntil([&] { return GetForegroundWindow() == own; }, 1000);
    SetForegroundWindow(notepad);
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(heard.fronts.size(), told);
    events.listen(nullptr);

    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace veltrum::win32
