// Figures of the real program under Wine, printed for the notes (run by make bench, not make
// test): time from the start to the tray icon, and the private memory of the idle program.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: psapi.h builds on it.
#include <psapi.h>

#include <cstdio>

#include "e2e/driver.h"

namespace veltrum::e2e {
namespace {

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
        // Wine leaves PrivateUsage at 0; the page-file usage is the same figure on Windows.
        std::printf(
            "[ figure   ] start to tray icon %.0f ms; private bytes %.1f MB; working set %.1f MB\n",
            1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart),
            double(mem.PrivateUsage ? mem.PrivateUsage : mem.PagefileUsage) / 1048576.0,
            double(mem.WorkingSetSize) / 1048576.0);
    }
}

}  // namespace
}  // namespace veltrum::e2e
