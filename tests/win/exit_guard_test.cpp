// How the program leaves, against the real system: a crash releases the cursor, a close request
// to the hidden window ends the program the orderly way, libraries come from the system folder
// only, and a window shown on the program's own never takes the keyboard.
#include <windows.h>
// after windows.h
#include <shellapi.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/exit_guard.h"
#include "platform/win32/win32_screens.h"
#include "ui/tray.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

RECT clipNow() {
    RECT r{};
    GetClipCursor(&r);
    return r;
}

RECT virtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool sameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Runs this test program again with one test (a disabled one, run only so) and returns its exit
// code; -1 when it did not end in time.
long runChild(const std::string& test) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests " +
                           L"--gtest_filter=" + std::wstring(test.begin(), test.end());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        return -2;
    }
    CloseHandle(pi.hThread);
    long code = -1;
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(pi.hProcess, &exitCode);
        code = static_cast<long>(exitCode);
    } else {
        TerminateProcess(pi.hProcess, 1);
    }
    CloseHandle(pi.hProcess);
    return code;
}

// --- a crash releases the cursor ---

// Exit codes of the faulting child: what its last filter saw of the clip.
constexpr UINT kSawReleased = 70;
constexpr UINT kSawConfined = 71;

// Installed before the program's filter, so it runs after it (the program's filter passes the
// crash on): reports the clip at that moment and ends the process.
LONG WINAPI witness(EXCEPTION_POINTERS*) {
    const RECT r = clipNow();
    ExitProcess(sameRect(r, virtualScreen()) ? kSawReleased : kSawConfined);
}

void confineAndFault(bool withProgramsFilter) {
    SetErrorMode(SEM_NOGPFAULTERRORBOX);  // no crash dialog
    SetUnhandledExceptionFilter(&witness);
    if (withProgramsFilter) veltrum::win32::releaseCursorOnCrash();
    veltrum::win32::Win32Screens screens;
    screens.confineCursor({100, 100, 300, 300});
    ASSERT_TRUE(sameRect(clipNow(), RECT{100, 100, 300, 300}));
    volatile int* nowhere = nullptr;
    *nowhere = 1;  // an access violation
}

TEST(CrashChild, DISABLED_ConfinesAndFaults) { confineAndFault(true); }
TEST(CrashChild, DISABLED_ConfinesAndFaultsWithoutTheFilter) { confineAndFault(false); }

TEST(ExitGuard, AnAccessViolationLeavesTheCursorReleased) {
    ClipCursor(nullptr);
    EXPECT_EQ(runChild("CrashChild.DISABLED_ConfinesAndFaults"), static_cast<long>(kSawReleased));
    // Without the program's filter the same crash leaves the clip on: the check above can fail.
    EXPECT_EQ(runChild("CrashChild.DISABLED_ConfinesAndFaultsWithoutTheFilter"),
              static_cast<long>(kSawConfined));
    ClipCursor(nullptr);
}

// --- libraries from the system folder only ---

TEST(LibraryChild, DISABLED_LoadsTheDllBesideTheExe) {
    const bool besideBefore = LoadLibraryW(L"veltrum_probe.dll") != nullptr;
    veltrum::win32::loadLibrariesFromSystemFolderOnly();
    // A fresh name, the same file: the loader searches again.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self);
    dir.resize(dir.find_last_of(L'\\') + 1);
    CopyFileW((dir + L"veltrum_probe.dll").c_str(), (dir + L"veltrum_probe2.dll").c_str(), FALSE);
    const bool besideAfter = LoadLibraryW(L"veltrum_probe2.dll") != nullptr;
    const bool systemAfter = LoadLibraryW(L"version.dll") != nullptr;
    DeleteFileW((dir + L"veltrum_probe2.dll").c_str());
    ExitProcess((besideBefore ? 1u : 0u) | (besideAfter ? 2u : 0u) | (systemAfter ? 4u : 0u));
}

TEST(ExitGuard, ADllBesideTheExeIsNotLoadedOnceLibrariesComeFromTheSystemFolder) {
    // Loaded beside the exe before, not after; the system's own still loads.
    EXPECT_EQ(runChild("LibraryChild.DISABLED_LoadsTheDllBesideTheExe"), 1 | 4);
}

// --- close requests ---

struct ClosingProgram {
    ClosingProgram() {
        main.onCloseQuery = [this](bool& can) {
            ++queries;
            can = true;
        };
        main.onClose = [this] { ++closes; };
        tray.setIcon(Bitmap(16, 16, 0x2050D0));
        tray.setVisible(true);
    }
    Win32App w;
    Form main{"main"};  // the first form: the main one, never shown
    TrayIcon tray;
    int queries = 0;
    int closes = 0;
};

bool iconInShell(Win32Backend& b) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = b.window();
    d.uID = 1;
    return Shell_NotifyIconW(NIM_MODIFY, &d) != FALSE;
}

TEST(CloseRequest, ToTheHiddenWindowRunsTheMainFormsCloseAndEndsTheLoop) {
    ClosingProgram p;
    ASSERT_TRUE(iconInShell(p.w.backend));
    PostMessageW(p.w.backend.window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitUntil(p.w.backend, [&] { return p.w.app.terminated(); }));
    EXPECT_EQ(p.queries, 1);
    EXPECT_EQ(p.closes, 1);
    // The window, its icon and its timers live on until the program takes them down.
    EXPECT_TRUE(IsWindow(p.w.backend.window()));
    EXPECT_TRUE(iconInShell(p.w.backend));
}

TEST(CloseRequest, AQuitMessageFromOutsideEndsTheProgramTheSameWay) {
    ClosingProgram p;
    PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
    p.w.app.run();
    EXPECT_TRUE(p.w.app.terminated());
    EXPECT_EQ(p.queries, 1);
    EXPECT_EQ(p.closes, 1);
}

// --- a window shown on the program's own ---

TEST(NoActivate, AWindowOfAnotherProgramInFrontKeepsTheForeground) {
    Win32App w;
    Form main("main");
    // The window the user works in.
    const HWND other = CreateWindowExW(0, L"STATIC", L"in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       400, 300, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return GetForegroundWindow() == other; }));

    for (const bool activates : {false, true}) {
        SCOPED_TRACE(activates ? "a window that activates" : "a window shown without the focus");
        Form padlock("padlock");
        padlock.borderStyle = BorderStyle::None;
        padlock.topMost = true;
        padlock.toolWindow = true;
        padlock.activateOnShow = activates;
        padlock.applyStyle();
        padlock.setBounds(99, 99, 122, 125);
        for (int tick = 0; tick < 4; ++tick) {
            padlock.show();
            padlock.bringToFront();
            settle(w.backend, 50);
        }
        const HWND h = windowOf(padlock);
        EXPECT_TRUE(IsWindowVisible(h));
        EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
        if (activates) {
            EXPECT_EQ(GetForegroundWindow(), h) << "the check can tell";
        } else {
            EXPECT_EQ(GetForegroundWindow(), other);
        }
        padlock.hide();
        SetForegroundWindow(other);
        waitUntil(w.backend, [&] { return GetForegroundWindow() == other; });
    }
    DestroyWindow(other);
}

}  // namespace
}  // namespace veltrum::ui::win32::test
