// The command line against the real program: a command handed to a running copy, a start that
// carries its command out, the usage and a command not understood as a caller sees them; and what
// shows the lock: the tray icon's red padlock and the edge indicator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/driver.h"
#include "support/test_window_class.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_instances.h"

namespace veltrum::e2e {
namespace {

// A quiet program folder whose user-defined area is (100, 100)-(500, 400) and selected.
constexpr Rect kArea{100, 100, 500, 400};
void selectArea(QuietProgram& s) {
    s.folder.write(L"Veltrum.cfg",
                   "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
}

// Measures how long after the command's start the clip became what it should (ms), or -1.
long clipWithin(const Rect& want, DWORD limitMs = 500) {
    const ULONGLONG t0 = GetTickCount64();
    while (GetTickCount64() - t0 <= limitMs) {
        if (clipRect() == want) return static_cast<long>(GetTickCount64() - t0);
        Sleep(5);
    }
    return -1;
}

TEST(CommandLineE2E, TheUsageGoesToTheCallersOutputAndNoWindowOpens) {
    ScratchFolder folder(L"veltrum-usage");
    CopyFileW(builtExecutable().c_str(), folder.file(L"Veltrum.exe").c_str(), FALSE);
    for (const wchar_t* args : {L"/?", L"-?"}) {
        const Finished f = runCommand(folder.file(L"Veltrum.exe"), args);
        EXPECT_EQ(f.exitCode, 0u) << args;
        EXPECT_NE(f.out.find("Usage: Veltrum.exe"), std::string::npos) << f.out;
        EXPECT_NE(f.out.find("/lock [target]"), std::string::npos) << f.out;
        EXPECT_TRUE(f.err.empty()) << f.err;
    }
    // Nothing was started: no settings written.
    EXPECT_FALSE(folder.read(L"Veltrum.set").has_value());
}

TEST(CommandLineE2E, ACommandNotUnderstoodExitsWithTwoAndChangesNothing) {
    QuietProgram s(L"veltrum-badcmd");
    selectArea(s);
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const std::string before = s.file(L"Veltrum.cfg");
    for (const wchar_t* args : {L"/lock monitor:0", L"/frobnicate", L"/toggle twice", L"lock"}) {
        const Finished f = runCommand(s.folder.file(L"Veltrum.exe"), args);
        EXPECT_EQ(f.exitCode, 2u) << args;
        EXPECT_NE(f.err.find("Veltrum: "), std::string::npos) << f.err;
        EXPECT_TRUE(f.out.empty()) << f.out;
        Sleep(150);  // a tick
        EXPECT_EQ(clipRect(), virtualScreen()) << args;
    }
    EXPECT_NE(runCommand(s.folder.file(L"Veltrum.exe"), L"/lock monitor:x").err.find("monitor:x"),
              std::string::npos);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(s.file(L"Veltrum.cfg"), before);
}

// Veltrum.com beside the driver: the console launcher that cmd and PowerShell pick for "Veltrum".
std::wstring builtLauncher() {
    std::wstring exe = builtExecutable();
    return exe.substr(0, exe.size() - 4) + L".com";
}

// The program's process that runs the executable, once it shows its tray host (nothing after
// the time limit), taken over so the test ends it.
std::unique_ptr<RunningProgram> programRunning(const std::wstring& exe, DWORD limitMs = 10000) {
    std::unique_ptr<RunningProgram> found;
    waitFor([&] {
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"VeltrumMessageWindow", nullptr));) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            const HANDLE process =
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE,
                            FALSE, pid);
            if (!process) continue;
            wchar_t image[MAX_PATH];
            DWORD size = MAX_PATH;
            if (QueryFullProcessImageNameW(process, 0, image, &size) &&
                CompareStringOrdinal(image, -1, exe.c_str(), -1, TRUE) == CSTR_EQUAL) {
                found = std::make_unique<RunningProgram>(pid, process);
                return true;
            }
            CloseHandle(process);
        }
        return false;
    }, limitMs);
    return found;
}

// A command for the running copy, and the clip it leaves.
struct CommandStep {
    const wchar_t* args;
    Rect clip;
};

// Each command ends with exit code 0 and the clip is right within 500 ms of its end.
template <size_t N>
void runSteps(const std::wstring& exe, const CommandStep (&steps)[N]) {
    for (const CommandStep& step : steps) {
        const Finished f = runCommand(exe, step.args);
        EXPECT_EQ(f.exitCode, 0u) << step.args << ": " << f.err;
        const long ms = clipWithin(step.clip);
        EXPECT_GE(ms, 0) << step.args << ": clip " << clipRect();
        std::printf("  %ls: the sender ended after %lu ms, the clip was right %ld ms later\n",
                    step.args, f.ms, ms);
    }
}

TEST(CommandLineE2E, LockUnlockAndToggleReachTheRunningCopy) {
    QuietProgram s(L"veltrum-commands");
    selectArea(s);
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const std::wstring exe = s.folder.file(L"Veltrum.exe");
    const CommandStep steps[] = {
        {L"/lock area", kArea},
        {L"/unlock", virtualScreen()},
        {L"/toggle", kArea},
        {L"/toggle", virtualScreen()},
        {L"-LOCK", kArea},
        {L"/unlock", virtualScreen()},
    };
    runSteps(exe, steps);
    EXPECT_TRUE(p.running());
}

// Starts the exe in its folder with the arguments, as the program of the test.
std::unique_ptr<RunningProgram> startWith(const ScratchFolder& folder, const std::wstring& args) {
    const std::wstring exe = folder.file(L"Veltrum.exe");
    CopyFileW(builtExecutable().c_str(), exe.c_str(), FALSE);
    std::wstring line = L"\"" + exe + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        return nullptr;
    }
    CloseHandle(pi.hThread);
    return std::make_unique<RunningProgram>(pi.dwProcessId, pi.hProcess);
}

TEST(CommandLineE2E, AStartWithACommandCarriesItOutOnceStarted) {
    QuietProgram s(L"veltrum-startcmd");
    selectArea(s);
    const auto p = startWith(s.folder, L"/lock area");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(waitFor([] { return clipRect() == kArea; }, 20000)) << "clip " << clipRect();
    EXPECT_TRUE(p->running());
    EXPECT_TRUE(p->trayIconPresent());
}

// The running copy's command receiver, a message-only window of the process.
HWND commandReceiver(DWORD pid) {
    HWND w = nullptr;
    while ((w = FindWindowExW(HWND_MESSAGE, w, L"VeltrumCommandReceiver", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid) return w;
    }
    return nullptr;
}

TEST(CommandLineE2E, ACommandFromAnotherProgramIsNotTaken) {
    QuietProgram s(L"veltrum-foreign");
    selectArea(s);
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const HWND receiver = commandReceiver(p.pid());
    ASSERT_NE(receiver, nullptr);
    // Well formed, but from this driver, which is not Veltrum.exe.
    const HWND own = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr);
    std::string text = "/lock area";
    COPYDATASTRUCT data{0x564C5443, static_cast<DWORD>(text.size()), text.data()};
    DWORD_PTR taken = 1;
    ASSERT_NE(SendMessageTimeoutW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                                  reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 2000, &taken),
              0);
    EXPECT_EQ(taken, static_cast<DWORD_PTR>(FALSE));
    Sleep(300);
    EXPECT_EQ(clipRect(), virtualScreen());
    DestroyWindow(own);
}

TEST(TwoHeadsCommandLineE2E, LockToEachMonitorByNumber) {
    if (GetSystemMetrics(SM_XVIRTUALSCREEN) >= 0) {
        GTEST_SKIP() << "needs a monitor left of the primary one: tools/two-heads";
    }
    QuietProgram s(L"veltrum-two-heads-cmd");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const std::wstring exe = s.folder.file(L"Veltrum.exe");
    const Rect monitor1{0, 0, 1920, 1080}, monitor2{-1280, 0, 0, 1024};
    const CommandStep steps[] = {
        {L"/lock monitor1", monitor1},
        {L"/toggle", virtualScreen()},
        {L"/toggle", monitor1},
        {L"/lock monitor:2", monitor2},
        {L"/unlock", virtualScreen()},
        {L"/lock monitor2", monitor2},
        {L"/lock Monitor:1", monitor1},
        {L"/unlock", virtualScreen()},
    };
    runSteps(exe, steps);
    EXPECT_TRUE(p.running());
}

// Pixels of the notification area (Wine's tray window) in the locked padlock's red.
int redTrayPixels() {
    const HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    RECT r{};
    if (!tray || !GetWindowRect(tray, &r)) return -1;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return -1;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    int red = 0;
    const auto* px = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < w * h; ++i) {
        const int R = px[i] >> 16 & 0xFF, G = px[i] >> 8 & 0xFF, B = px[i] & 0xFF;
        if (R > 150 && G < 100 && B < 90) ++red;
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return red;
}

TEST(CommandLineE2E, TheTrayIconTurnsRedWhileALockIsOn) {
    QuietProgram s(L"veltrum-locked-icon");
    selectArea(s);
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    Sleep(300);
    const int before = redTrayPixels();
    ASSERT_GE(before, 0) << "no tray window";
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    // The 16-pixel padlock's body is some 90 red pixels.
    EXPECT_TRUE(waitFor([&] { return redTrayPixels() >= before + 40; }, 2000))
        << before << " red pixels before, " << redTrayPixels() << " locked";
    ASSERT_EQ(runCommand(s.folder.file(L"Veltrum.exe"), L"/unlock").exitCode, 0u);
    EXPECT_TRUE(waitFor([&] { return redTrayPixels() <= before; }, 2000))
        << before << " red pixels before, " << redTrayPixels() << " unlocked";
}

// A window of the driver under the frame that counts the clicks it gets.
int clicksBelow = 0;
LRESULT CALLBACK belowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) ++clicksBelow;
    return DefWindowProcW(w, m, wp, lp);
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

TEST(CommandLineE2E, TheIndicatorPassesClicksToTheWindowBelowAndNeverTakesTheForeground) {
    QuietProgram s(L"veltrum-indicator");
    // No padlock button: it would show at the area's corner, under the cursor.
    s.folder.write(L"Veltrum.cfg",
                   "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n"
                   "[General]\r\nUnlock=0\r\n");
    s.folder.write(L"Veltrum.set",
                   "[Display]\r\nDisplayOptions=1\r\n[Advanced]\r\nIndicator=1\r\n"
                   "IndicatorColor=00FF00\r\n");
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();

    const wchar_t* const belowClass = test::registerTestClass(
        {L"VeltrumE2EBelow", belowProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))});
    const HWND below = CreateWindowExW(0, belowClass, L"below", WS_POPUP | WS_VISIBLE, 50, 50, 600,
                                       500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(below, nullptr);
    SetForegroundWindow(below);
    pump();
    SetCursorPos(101, 101);

    ASSERT_EQ(runCommand(s.folder.file(L"Veltrum.exe"), L"/lock area").exitCode, 0u);
    std::vector<HWND> strips;
    ASSERT_TRUE(waitFor([&] {
        pump();
        strips = indicatorWindows(p.pid());
        return strips.size() == 4;
    })) << "no frame around the area";
    EXPECT_EQ(outlineOf(strips), kArea);
    for (HWND strip : strips) {
        RECT r{};
        GetWindowRect(strip, &r);
        EXPECT_LE(std::min(r.right - r.left, r.bottom - r.top), 3) << "a thin strip";
        const LONG_PTR ex = GetWindowLongPtrW(strip, GWL_EXSTYLE);
        EXPECT_EQ(ex & (WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW |
                        WS_EX_TOPMOST),
                  WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW |
                      WS_EX_TOPMOST);
    }
    EXPECT_TRUE(taskbarWindows(p.pid()).empty());

    // Its pixels answer the window below, on the frame and inside it.
    for (const POINT at : {POINT{100, 100}, POINT{101, 250}, POINT{499, 399}, POINT{300, 250}}) {
        EXPECT_EQ(WindowFromPoint(at), below) << at.x << "," << at.y;
    }
    // A click on the frame reaches the window below; the frame never comes to the front.
    clicksBelow = 0;
    mouseButton(true);
    mouseButton(false);
    EXPECT_TRUE(waitFor([] {
        pump();
        return clicksBelow > 0;
    }, 2000));
    for (int i = 0; i < 20; ++i) {
        pump();
        EXPECT_EQ(std::count(strips.begin(), strips.end(), GetForegroundWindow()), 0);
        Sleep(25);
    }

    // Gone with the lock.
    ASSERT_EQ(runCommand(s.folder.file(L"Veltrum.exe"), L"/unlock").exitCode, 0u);
    EXPECT_TRUE(waitFor([&] {
        return std::none_of(strips.begin(), strips.end(), [](HWND h) { return IsWindowVisible(h); });
    }, 2000));
    DestroyWindow(below);
}

TEST(ConsoleLauncherE2E, VeltrumComAnswersInItsOwnConsoleAndReturnsTheExitCodes) {
    QuietProgram s(L"veltrum-com");
    selectArea(s);
    const std::wstring com = s.folder.file(L"Veltrum.com");
    ASSERT_TRUE(CopyFileW(builtLauncher().c_str(), com.c_str(), FALSE));

    // The usage and a command not understood are its own: no program starts.
    const Finished usage = runCommand(com, L"/?");
    EXPECT_EQ(usage.exitCode, 0u);
    EXPECT_NE(usage.out.find("Usage: Veltrum"), std::string::npos) << usage.out;
    EXPECT_NE(usage.out.find("Veltrum.com"), std::string::npos) << "the usage names the launcher";
    EXPECT_TRUE(usage.err.empty()) << usage.err;
    const Finished unknown = runCommand(com, L"/frobnicate");
    EXPECT_EQ(unknown.exitCode, 2u);
    EXPECT_NE(unknown.err.find("Veltrum: "), std::string::npos) << unknown.err;
    EXPECT_TRUE(unknown.out.empty()) << unknown.out;
    EXPECT_FALSE(programRunning(s.folder.file(L"Veltrum.exe"), 500)) << "no program started";

    // With a copy running, each command reaches it and the launcher returns once it is taken.
    RunningProgram& p = s.start();
    ASSERT_TRUE(s.ready()) << s.state();
    const CommandStep steps[] = {{L"/lock area", kArea}, {L"/unlock", virtualScreen()}};
    runSteps(com, steps);

    ASSERT_TRUE(p.pickMenuItem(menu::kExit));
    ASSERT_EQ(p.waitExit(), 0u);

    // A copy that never answers (one stuck as it starts: its mutex held, no receiver yet): exit
    // code 1 once the program has waited for it.
    const std::wstring name =
        win32::instanceName(win32::toUtf8(win32::finalPath(s.folder.file(L"Veltrum.exe"))));
    const HANDLE stuck = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_TRUE(stuck);
    const Finished direct = runCommand(s.folder.file(L"Veltrum.exe"), L"/toggle");
    const Finished silent = runCommand(com, L"/toggle");
    CloseHandle(stuck);
    EXPECT_EQ(direct.exitCode, 1u) << "as the exe itself answers";
    EXPECT_EQ(silent.exitCode, 1u) << silent.err;
    EXPECT_GE(silent.ms, 4500u) << "the launcher waited for the program's answer";
    EXPECT_EQ(clipRect(), virtualScreen());

    // With none running, the program starts with the command and the launcher ends at once; the
    // program keeps none of the caller's handles (its pipes end with the launcher).
    const Finished started = runCommand(com, L"/lock area");
    EXPECT_EQ(started.exitCode, 0u) << started.err;
    const auto program = programRunning(s.folder.file(L"Veltrum.exe"));
    ASSERT_TRUE(program) << "the program did not start";
    EXPECT_GE(clipWithin(kArea, 10000), 0) << "clip " << clipRect();
    EXPECT_TRUE(program->running());
    ASSERT_TRUE(program->pickMenuItem(menu::kExit));
    EXPECT_EQ(program->waitExit(), 0u);
}

}  // namespace
}  // namespace veltrum::e2e
