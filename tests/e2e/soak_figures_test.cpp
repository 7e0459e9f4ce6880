// What a day of use does to the real program under Wine (run by make bench, not make test): 1,000
// locks and unlocks by the toggle shortcut and 50 openings and closings of every window, with the
// program's private bytes, handles and GDI and USER objects before, after the first round and at
// the end. A figure is printed, never judged: growth after the first round is what to look at.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: psapi.h builds on it.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "e2e/driver.h"
#include "e2e/picker_steps.h"

namespace veltrum::e2e {
namespace {

constexpr int kCycles = 1000;
constexpr int kRounds = 50;
constexpr wchar_t kOptionsCaption[] = L"Nardeko工具";

struct Resources {
    double privateMb = 0;
    DWORD handles = 0;
    DWORD gdi = 0;
    DWORD user = 0;
};

Resources resourcesOf(DWORD pid) {
    Resources r;
    HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!h) return r;
    PROCESS_MEMORY_COUNTERS_EX mem{};
    mem.cb = sizeof mem;
    GetProcessMemoryInfo(h, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&mem), sizeof mem);
    // Wine leaves PrivateUsage at 0; the page-file usage is the same figure on Windows.
    r.privateMb = double(mem.PrivateUsage ? mem.PrivateUsage : mem.PagefileUsage) / 1048576.0;
    GetProcessHandleCount(h, &r.handles);
    r.gdi = GetGuiResources(h, GR_GDIOBJECTS);
    r.user = GetGuiResources(h, GR_USEROBJECTS);
    CloseHandle(h);
    return r;
}

void print(const char* when, const Resources& r) {
    std::printf("[ figure   ] soak, %s: private bytes %.2f MB; handles %lu; GDI objects %lu; "
                "USER objects %lu\n",
                when, r.privateMb, static_cast<unsigned long>(r.handles),
                static_cast<unsigned long>(r.gdi), static_cast<unsigned long>(r.user));
}

// The program's visible top-level windows.
std::vector<HWND> shownWindows(DWORD pid) {
    std::vector<HWND> shown = windowsOf(pid);
    std::erase_if(shown, [](HWND h) { return !IsWindowVisible(h); });
    return shown;
}

// Waits for a visible window of the program that was not there before.
HWND waitNewWindow(DWORD pid, const std::vector<HWND>& before, DWORD limitMs = 10000) {
    HWND found = nullptr;
    waitFor(
        [&] {
            for (HWND h : shownWindows(pid)) {
                if (std::find(before.begin(), before.end(), h) == before.end()) found = h;
            }
            return found != nullptr;
        },
        limitMs);
    return found;
}

// Closes a window as its title bar's close button does, Esc when that does not close it.
bool closeWindow(HWND w) {
    PostMessageW(w, WM_CLOSE, 0, 0);
    if (waitFor([&] { return !IsWindowVisible(w); }, 3000)) return true;
    postKey(w, VK_ESCAPE);
    return waitFor([&] { return !IsWindowVisible(w); }, 3000);
}

struct Soak {
    QuietProgram quiet{L"veltrum-soak"};
    RunningProgram* program = nullptr;
    const Rect area{100, 100, 500, 400};
    int extraPresses = 0;
    std::vector<std::string> failures;

    // A press at a person's pace; pressed again when the program did not answer within a second
    // (a press taken for the repeat of the one before is dropped, as a user's would be).
    bool toggleTo(const Rect& clip) {
        program->waitIdle();
        for (int press = 0; press < 5; ++press) {
            if (press > 0) ++extraPresses;
            pressToggle();
            if (waitFor([&] { return clipRect() == clip; }, 1000)) return true;
        }
        return false;
    }
    bool cycle() { return toggleTo(area) && toggleTo(virtualScreen()); }

    // Opens a window from the tray menu and closes it again.
    bool fromMenu(int item, HWND* keepOpen = nullptr) {
        const std::vector<HWND> before = shownWindows(program->pid());
        if (!program->pickMenuItem(item)) return false;
        HWND w = waitNewWindow(program->pid(), before);
        if (!w) return false;
        if (keepOpen) {
            *keepOpen = w;
            return true;
        }
        return closeWindow(w);
    }
    // Every window once: options dialog, picker (from the options dialog), shortcuts dialog,
    // advanced options, monitor details, about, product list, area selection.
    void round(int n) {
        const struct {
            const char* name;
            int item;
        } fromTray[] = {
            {"shortcuts dialog", menu::kShortcuts}, {"advanced options", menu::kAdvanced},
            {"monitor details", menu::kMonitorDetails}, {"about", menu::kAbout},
            {"product list", menu::kProducts},      {"area selection", menu::kSelectArea},
        };
        const auto fail = [&](const char* what) {
            failures.push_back(std::string(what) + " in round " + std::to_string(n));
            std::printf("[ note     ] soak: %s not opened or closed in round %d\n", what, n);
        };
        HWND options = nullptr;
        if (!fromMenu(menu::kOptions, &options)) {
            fail("options dialog");
        } else {
            HWND picker = openPicker(*program, options);
            if (!picker || !closeWindow(picker)) fail("picker");
            // At a person's pace: the options dialog active again before it is closed.
            program->waitIdle();
            Sleep(300);
            // By its OK button: closed without OK the dialog leaves the mode unconfirmed, and the
            // next toggle asks for a mode again instead of locking.
            const HWND ok = childWithText(options, L"确定");
            if (ok) PostMessageW(ok, BM_CLICK, 0, 0);
            if (!ok || !waitFor([&] { return !IsWindowVisible(options); }, 3000)) {
                fail("options dialog closed by OK");
            }
        }
        for (const auto& w : fromTray) {
            if (!fromMenu(w.item)) fail(w.name);
        }
        program->waitIdle();
    }
};

TEST(Figures, SoakADayOfUse) {
    ASSERT_TRUE(waitFor(toggleCombinationFree)) << "Ctrl+Alt+I is held by another program";
    Soak s;
    const ScratchFolder& folder = s.quiet.folder;
    // The user's area, which the toggle shortcut locks to; a stored product list, so that the
    // tray menu offers its window.
    folder.write(L"Veltrum.cfg",
                 "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
    folder.write(L"oaps.dat", "[img]\r\ns1=1\r\ns2=1\r\n[title]\r\nN1=Alpha\r\nN2=Beta\r\n"
                              "[link]\r\nL1=https://a.example/\r\n");
    // A few windows of another program for the picker to list.
    std::vector<AppWindows::Place> places;
    for (int i = 0; i < 10; ++i) {
        places.push_back({L"soak window " + std::to_wstring(i),
                          Rect{60 + i * 10, 60 + i * 10, 460 + i * 10, 360 + i * 10}});
    }
    AppWindows apps(places);
    s.program = &s.quiet.start();
    ASSERT_TRUE(s.quiet.ready()) << s.quiet.state();
    ASSERT_TRUE(s.program->waitIdle());
    const HWND front =
        CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600,
                        500, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(front);

    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    Sleep(1000);
    const Resources start = resourcesOf(s.program->pid());
    print("started", start);

    // The locks first, then the windows: each measured after its first cycle and at its end.
    ASSERT_TRUE(s.cycle()) << "the first lock and unlock by the shortcut; clip " << clipRect();
    s.program->waitIdle();
    Sleep(1000);
    const Resources firstCycle = resourcesOf(s.program->pid());
    print("after the first lock and unlock", firstCycle);
    // VELTRUM_SOAK_CYCLES makes a shorter run (the rounds of windows shrink with it).
    int totalCycles = kCycles;
    if (const char* n = std::getenv("VELTRUM_SOAK_CYCLES")) totalCycles = std::max(40, std::atoi(n));
    const int totalRounds = std::max(2, totalCycles * kRounds / kCycles);
    int cycles = 1, lost = 0, lostInARow = 0;
    for (; cycles < totalCycles && lostInARow < 5; ++cycles) {
        if (s.cycle()) {
            lostInARow = 0;
        } else {
            ++lost;
            ++lostInARow;
            std::printf("[ note     ] soak: cycle %d not answered; clip %d,%d,%d,%d\n", cycles + 1,
                        int(clipRect().left), int(clipRect().top), int(clipRect().right),
                        int(clipRect().bottom));
        }
        if ((cycles + 1) % 250 == 0) {
            print((std::to_string(cycles + 1) + " cycles").c_str(), resourcesOf(s.program->pid()));
        }
    }
    s.program->waitIdle();
    Sleep(1000);
    const Resources afterCycles = resourcesOf(s.program->pid());
    QueryPerformanceCounter(&t1);
    const double cycleSeconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    print("after the locks", afterCycles);

    s.round(1);
    SetForegroundWindow(front);
    s.program->waitIdle();
    Sleep(1000);
    const Resources firstRound = resourcesOf(s.program->pid());
    print("after the first opening of every window", firstRound);
    int rounds = 1;
    while (rounds < totalRounds) {
        s.round(++rounds);
        if (rounds % 10 == 0) {
            print((std::to_string(rounds) + " rounds").c_str(), resourcesOf(s.program->pid()));
        }
    }
    s.program->waitIdle();
    Sleep(1000);
    const Resources end = resourcesOf(s.program->pid());
    LARGE_INTEGER t2;
    QueryPerformanceCounter(&t2);
    print("at the end", end);
    const auto growth = [](const Resources& a, const Resources& b) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "private bytes %+.2f MB, handles %+ld, GDI objects %+ld, USER objects %+ld",
                      b.privateMb - a.privateMb, long(b.handles) - long(a.handles),
                      long(b.gdi) - long(a.gdi), long(b.user) - long(a.user));
        return std::string(text);
    };
    std::printf("[ figure   ] soak: %d lock/unlock cycles by the shortcut (%d not answered, %d "
                "presses again) in %.0f s; growth after the first: %s\n",
                cycles, lost, s.extraPresses, cycleSeconds, growth(firstCycle, afterCycles).c_str());
    std::printf("[ figure   ] soak: %d rounds of every window in %.0f s, %zu not opened or closed; "
                "growth after the first round: %s\n",
                rounds, double(t2.QuadPart - t1.QuadPart) / double(freq.QuadPart),
                s.failures.size(), growth(firstRound, end).c_str());
    // Whether the shortcut still locks after the windows.
    std::printf("[ figure   ] soak: the shortcut locks after the rounds: %s\n",
                s.cycle() ? "yes" : "no");
    DestroyWindow(front);
    EXPECT_TRUE(s.program->running());
}

}  // namespace
}  // namespace veltrum::e2e
