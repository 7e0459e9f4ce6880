// Figures of the real program under Wine, printed for the notes (run by make bench, not make
// test): time from the start to the tray icon, the private memory of the idle program, and what
// the edge indicator adds to it over a 3840 x 2160 lock. A figure is printed, never judged.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: psapi.h builds on it.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/driver.h"
#include "support/test_window_class.h"

namespace veltrum::e2e {
namespace {

// Wine leaves PrivateUsage at 0; the page-file usage is the same figure on Windows.
double privateMb(const PROCESS_MEMORY_COUNTERS_EX& mem) {
    return double(mem.PrivateUsage ? mem.PrivateUsage : mem.PagefileUsage) / 1048576.0;
}

PROCESS_MEMORY_COUNTERS_EX memoryOf(DWORD pid) {
    PROCESS_MEMORY_COUNTERS_EX mem{};
    mem.cb = sizeof mem;
    if (HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid)) {
        GetProcessMemoryInfo(h, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&mem), sizeof mem);
        CloseHandle(h);
    }
    return mem;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

TEST(Figures, StartUpTimeAndPrivateMemory) {
    QuietProgram quiet(L"veltrum-figures");
    const ScratchFolder& folder = quiet.folder;
    folder.write(L"Veltrum.cfg", "");
    for (int run = 0; run < 3; ++run) {
        LARGE_INTEGER freq, t0, t1;
        QueryPerformanceFrequency(&freq);
        QueryPerformanceCounter(&t0);
        RunningProgram program(folder);
        ASSERT_TRUE(waitFor([&] { return program.trayIconPresent(); }, 20000));
        QueryPerformanceCounter(&t1);
        ASSERT_TRUE(program.waitIdle());
        Sleep(1000);
        PROCESS_MEMORY_COUNTERS_EX mem{};
        HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.pid());
        ASSERT_NE(h, nullptr);
        GetProcessMemoryInfo(h, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&mem), sizeof mem);
        CloseHandle(h);
        std::printf(
            "[ figure   ] start to tray icon %.0f ms; private bytes %.1f MB; working set %.1f MB\n",
            1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart),
            privateMb(mem),
            double(mem.WorkingSetSize) / 1048576.0);
    }
}

// The program locked to the whole of one 3840 x 2160 monitor (make bench runs it on a screen of
// that size), with the edge indicator off and on: its private memory once the lock shows.
// VELTRUM_FIGURES_EXE measures another build of the program (the code before a change).
TEST(Figures, EdgeIndicatorOverA4kLock) {
    if (GetSystemMetrics(SM_CXSCREEN) != 3840 || GetSystemMetrics(SM_CYSCREEN) != 2160) {
        GTEST_SKIP() << "needs a 3840 x 2160 screen (tools/winenv --size 3840x2160)";
    }
    const Rect screen{0, 0, 3840, 2160};
    std::wstring exe = builtExecutable();
    if (const wchar_t* other = _wgetenv(L"VELTRUM_FIGURES_EXE")) exe = other;
    // A small window of the driver in front: the frame hides while the window in front covers
    // the monitor, as the desktop's own window would.
    const HWND front = CreateWindowExW(0, test::registerTestClass({L"VeltrumFiguresFront"}),
                                       L"front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 400,
                                       300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(front, nullptr);
    std::vector<double> mb[2];
    for (int round = 0; round < 3; ++round) {
        for (const bool on : {false, true}) {
            QuietProgram quiet(L"veltrum-indicator-figure");
            quiet.folder.write(L"Veltrum.cfg", "[Config]\r\nstart=0\r\n[General]\r\nUnlock=0\r\n");
            quiet.folder.write(L"Veltrum.set", std::string("[Display]\r\nDisplayOptions=1\r\n"
                                                           "[Advanced]\r\nIndicator=") +
                                                   (on ? "1" : "0") + "\r\n");
            RunningProgram& p = quiet.start(exe);
            ASSERT_TRUE(quiet.ready()) << quiet.state();
            SetForegroundWindow(front);
            ASSERT_TRUE(waitFor([&] {
                MSG m;
                while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
                return GetForegroundWindow() == front;
            }));
            ASSERT_EQ(runCommand(quiet.folder.file(L"Veltrum.exe"), L"/lock monitor1").exitCode, 0u);
            ASSERT_TRUE(waitFor([&] { return clipRect() == screen; })) << "the lock holds";
            if (on) {
                ASSERT_TRUE(waitFor([&] { return outlineOf(indicatorWindows(p.pid())) == screen; }))
                    << "the frame shows";
            }
            ASSERT_TRUE(p.waitIdle());
            Sleep(1000);
            const PROCESS_MEMORY_COUNTERS_EX mem = memoryOf(p.pid());
            mb[on].push_back(privateMb(mem));
            std::printf("[ figure   ] 3840 x 2160 lock, indicator %-3s: private bytes %.2f MB; "
                        "working set %.1f MB\n",
                        on ? "on" : "off", privateMb(mem), double(mem.WorkingSetSize) / 1048576.0);
            runCommand(quiet.folder.file(L"Veltrum.exe"), L"/unlock");
        }
    }
    std::printf("[ figure   ] the edge indicator over a 3840 x 2160 lock: private bytes %+.2f MB "
                "(medians of 3: %.2f MB on, %.2f MB off)\n",
                median(mb[1]) - median(mb[0]), median(mb[1]), median(mb[0]));
    DestroyWindow(front);
}

}  // namespace
}  // namespace veltrum::e2e
