// The program beside two reference programs under Wine, in one run: an empty tray program (a
// hidden window, one icon, a message loop) and the same with a naive 125 ms ClipCursor timer.
// Each program runs ROUNDS times; the medians and the ratios are printed as a table, then one
// line of ratios.
//
//   veltrum_wine_figures.exe TRACE_FILE SECONDS ROUNDS
//
// Launch to tray icon: from CreateProcess until the shell knows the icon. Memory: five seconds
// after the icon, PagefileUsage (Wine leaves PrivateUsage at 0; on Windows it is the same figure)
// and the working set. CPU time and wake-ups: read from /proc of the Wine process (under Wine,
// GetProcessTimes of another process answers the caller's own times): the CPU time of all its
// threads (schedstat) and their voluntary context switches, each a wake-up from a sleep, over
// SECONDS idle and over SECONDS locked with the clip intact. ClipCursor calls: each program runs
// with WINEDEBUG=+pid,+cursor; its lines in TRACE_FILE (where the script sends the stderr of
// this driver and of the programs it starts) are counted while it is locked.
#include <windows.h>
// windows.h first: psapi.h and shellapi.h build on it.
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tray_window.h"

namespace {

using bench::kTrayCallback;  // what the reference programs' icons send
constexpr RECT kArea{100, 100, 900, 700};
constexpr double kTicksPerSecond = 8.0;  // the 125 ms lock timer
// What Wine's cursor channel writes for each ClipCursor call of a program.
constexpr char kClipTrace[] = "Clipping to";
// Three auto-lock rules, for programs that never run here.
constexpr char kThreeRules[] =
    "[Display]\r\nDisplayOptions=1\r\n[AutoLock]\r\nCount=3\r\n"
    "Program1=C:\\Games\\First\\first.exe\r\nArea1=0\r\nWhen1=0\r\n"
    "Program2=C:\\Games\\Second\\second.exe\r\nArea2=1\r\nWhen2=1\r\n"
    "Program3=C:\\Games\\Third\\third.exe\r\nArea3=2\r\nWhen3=0\r\n";

bool waitFor(const std::function<bool()>& condition, DWORD limitMs, DWORD stepMs = 20) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(stepMs);
    }
}

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

std::wstring ownFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return folderOf(std::wstring(path, n));
}

void writeFile(const std::wstring& path, const char* text) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    CloseHandle(h);
}

std::string readWhole(const std::wstring& path) {
    std::string out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(h);
    return out;
}

// --- the Wine process behind a Windows process, seen from Linux (drive Z: is the root) ---

// The Linux process whose command line holds tag (the program's folder, one of its own per run:
// Wine shows the Windows command line there).
std::optional<unsigned long> linuxPidWithTag(const std::string& tag) {
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<unsigned long> found;
    do {
        if (fd.cFileName[0] < L'0' || fd.cFileName[0] > L'9') continue;
        const std::string cmd = readWhole(std::wstring(L"Z:\\proc\\") + fd.cFileName + L"\\cmdline");
        if (cmd.find(tag) != std::string::npos) {
            found = std::wcstoul(fd.cFileName, nullptr, 10);
            break;
        }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return found;
}

struct Usage {
    double cpuSeconds = 0;
    long long wakeUps = 0;  // voluntary context switches of all threads
};

Usage usageOf(unsigned long pid) {
    Usage u;
    const std::wstring tasks = L"Z:\\proc\\" + std::to_wstring(pid) + L"\\task\\";
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((tasks + L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return u;
    do {
        if (fd.cFileName[0] < L'0' || fd.cFileName[0] > L'9') continue;
        const std::wstring task = tasks + fd.cFileName;
        const std::string sched = readWhole(task + L"\\schedstat");
        u.cpuSeconds += std::strtod(sched.c_str(), nullptr) / 1e9;
        const std::string status = readWhole(task + L"\\status");
        const auto at = status.find("\nvoluntary_ctxt_switches:");
        if (at != std::string::npos) {
            u.wakeUps += std::strtoll(status.c_str() + at + 25, nullptr, 10);
        }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return u;
}

// Lines of the trace file written by the process pid (Wine's "+pid" prefix) that hold the text.
long long traceLines(const std::wstring& traceFile, DWORD pid, const char* text) {
    const std::string trace = readWhole(traceFile);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04lx:", static_cast<unsigned long>(pid));
    long long n = 0;
    size_t start = 0;
    while (start < trace.size()) {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos) end = trace.size();
        if (trace.compare(start, std::strlen(prefix), prefix) == 0) {
            const auto hit = trace.find(text, start);
            if (hit != std::string::npos && hit < end) ++n;
        }
        start = end + 1;
    }
    return n;
}

// --- a program under measurement ---

struct FindTray {
    DWORD pid;
    HWND found = nullptr;
};

BOOL CALLBACK findTray(HWND hwnd, LPARAM lp) {
    auto& f = *reinterpret_cast<FindTray*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != f.pid) return TRUE;
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = hwnd;
    d.uID = 1;
    d.uFlags = NIF_MESSAGE;
    d.uCallbackMessage = kTrayCallback;  // what all three programs use: nothing changes
    if (Shell_NotifyIconW(NIM_MODIFY, &d)) {
        f.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

void chord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> in;
    for (WORD k : keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        in.push_back(i);
    }
    for (auto k = keys.end(); k != keys.begin();) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--k;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

bool clipIs(const RECT& r) {
    RECT now{};
    GetClipCursor(&now);
    return EqualRect(&now, &r) != FALSE;
}

// BareTimer: the naive lock's program with its ClipCursor left out, locked only: what a 125 ms
// timer alone costs under Wine. VeltrumRules: the program with three auto-lock rules for
// programs that are not running.
enum class Kind { Veltrum, EmptyTray, NaiveLock, BareTimer, VeltrumRules };

struct Sample {
    double launchMs = 0, privateMb = 0, workingMb = 0;
    double idleCpu = 0, idleWakeUps = 0;
    double lockedCpu = 0, lockedWakeUps = 0, clipCallsPerSecond = 0;
    bool ok = false;
};

class Running {
public:
    Running(Kind kind, const std::wstring& source, const std::wstring& folder) : kind_(kind) {
        CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring name = source.substr(source.find_last_of(L'\\') + 1);
        const std::wstring exe = folder + name;
        CopyFileW(source.c_str(), exe.c_str(), FALSE);
        if (kind == Kind::Veltrum || kind == Kind::VeltrumRules) {
            // No notice at start-up, the user-defined area selected.
            writeFile(folder + L"Veltrum.set",
                      kind == Kind::Veltrum ? "[Display]\r\nDisplayOptions=1\r\n" : kThreeRules);
            writeFile(folder + L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
            writeFile(folder + L"Veltrum.cfg",
                      "[Xy]\r\nx1=100\r\ny1=100\r\nx2=900\r\ny2=700\r\n[Config]\r\nstart=0\r\n"
                      "[General]\r\nUnlock=1\r\n");
        }
        std::wstring cmd = L"\"" + exe + L"\"";
        if (kind == Kind::NaiveLock) cmd += L" 100 100 900 700";
        if (kind == Kind::BareTimer) cmd += L" 100 100 900 700 bare";
        // The trace reaches this child only: the driver's own setting is put back.
        // VELTRUM_FIGURES_WINEDEBUG adds channels (+server shows every request a tick makes).
        std::wstring channels = L"+pid,+cursor";
        if (const wchar_t* more = _wgetenv(L"VELTRUM_FIGURES_WINEDEBUG")) channels += L"," + std::wstring(more);
        SetEnvironmentVariableW(L"WINEDEBUG", channels.c_str());
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder.c_str(), &si, &process_)) {
            pid_ = process_.dwProcessId;
        }
        SetEnvironmentVariableW(L"WINEDEBUG", L"-all");
    }
    ~Running() {
        if (!process_.hProcess) return;
        if (HWND h = tray()) PostMessageW(h, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        ClipCursor(nullptr);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    DWORD pid() const { return pid_; }
    HWND tray() const {
        FindTray f{pid_};
        EnumWindows(findTray, reinterpret_cast<LPARAM>(&f));
        return f.found;
    }
    bool lockable() const { return kind_ != Kind::EmptyTray; }
    // As a user does it: the toggle shortcut of the program, a click on the naive lock's icon.
    void toggleLock() const {
        if (kind_ == Kind::Veltrum || kind_ == Kind::VeltrumRules) {
            chord({VK_CONTROL, VK_MENU, 'I'});
        } else {
            PostMessageW(tray(), kTrayCallback, 1, WM_LBUTTONUP);
        }
    }
    void memory(double& privateMb, double& workingMb) const {
        PROCESS_MEMORY_COUNTERS_EX mem{};
        mem.cb = sizeof mem;
        GetProcessMemoryInfo(process_.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&mem),
                             sizeof mem);
        privateMb = double(mem.PrivateUsage ? mem.PrivateUsage : mem.PagefileUsage) / 1048576.0;
        workingMb = double(mem.WorkingSetSize) / 1048576.0;
    }

private:
    Kind kind_;
    PROCESS_INFORMATION process_{};
    DWORD pid_ = 0;
};

struct Measure {
    std::wstring traceFile;
    int seconds = 30;
};

Sample measureOnce(Kind kind, const std::wstring& exe, const std::wstring& folder,
                   const Measure& m) {
    Sample s;
    // The program before has ended: the shell and the server settle before the next start.
    Sleep(2000);
    // The pointer in the middle of the area: a lock finds it away from the padlock's corner.
    SetCursorPos(500, 400);
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    Running p(kind, exe, folder);
    if (!p.pid()) return s;
    if (!waitFor([&] { return p.tray() != nullptr; }, 20000, 5)) return s;
    QueryPerformanceCounter(&t1);
    s.launchMs = 1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    Sleep(5000);
    p.memory(s.privateMb, s.workingMb);
    std::string tag;
    for (wchar_t ch : folder) tag += static_cast<char>(ch);  // the temporary folder is ASCII here
    const auto linuxPid = linuxPidWithTag(tag);
    if (!linuxPid) {
        std::fprintf(stdout, "figures: no Linux process found for %s\n", tag.c_str());
        return s;
    }
    Usage a, b;
    if (kind != Kind::BareTimer) {
        a = usageOf(*linuxPid);
        Sleep(static_cast<DWORD>(m.seconds) * 1000);
        b = usageOf(*linuxPid);
        s.idleCpu = b.cpuSeconds - a.cpuSeconds;
        s.idleWakeUps = double(b.wakeUps - a.wakeUps);
    }
    if (p.lockable()) {
        p.toggleLock();
        if (kind != Kind::BareTimer && !waitFor([&] { return clipIs(kArea); }, 5000)) {
            std::fprintf(stdout, "figures: the lock did not hold the cursor\n");
            return s;
        }
        Sleep(1000);
        a = usageOf(*linuxPid);
        const long long clipsBefore = traceLines(m.traceFile, p.pid(), kClipTrace);
        Sleep(static_cast<DWORD>(m.seconds) * 1000);
        b = usageOf(*linuxPid);
        const long long clipsAfter = traceLines(m.traceFile, p.pid(), kClipTrace);
        if (kind != Kind::BareTimer && !clipIs(kArea)) {
            std::fprintf(stdout, "figures: the clip did not stay\n");
            return s;
        }
        s.lockedCpu = b.cpuSeconds - a.cpuSeconds;
        s.lockedWakeUps = double(b.wakeUps - a.wakeUps);
        s.clipCallsPerSecond = double(clipsAfter - clipsBefore) / m.seconds;
        p.toggleLock();
        waitFor([&] {
            RECT now{};
            GetClipCursor(&now);
            return now.left != kArea.left || now.right != kArea.right;
        }, 2000);
    }
    s.ok = true;
    return s;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Medians {
    double launchMs, privateMb, workingMb, idleCpu, idleWakeUps, lockedCpu, lockedWakeUps, clips;
};

Medians mediansOf(const std::vector<Sample>& samples) {
    auto of = [&](double Sample::*field) {
        std::vector<double> v;
        for (const Sample& s : samples) {
            if (s.ok) v.push_back(s.*field);
        }
        return median(v);
    };
    return {of(&Sample::launchMs), of(&Sample::privateMb), of(&Sample::workingMb),
            of(&Sample::idleCpu),  of(&Sample::idleWakeUps), of(&Sample::lockedCpu),
            of(&Sample::lockedWakeUps), of(&Sample::clipCallsPerSecond)};
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }

// --- foreground changes between two windows of another program (this driver) ---

// Each window passes its focus to its text box, as an editor does: Wine 8 tells another
// program's window-event hook of the focus moving, not of the foreground.
LRESULT CALLBACK switchedWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETFOCUS) {
        if (HWND box = GetWindow(hwnd, GW_CHILD)) SetFocus(box);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class TwoWindows {
public:
    TwoWindows() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = switchedWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VeltrumFiguresSwitched";
        RegisterClassExW(&wc);
        for (int i = 0; i < 2; ++i) {
            w_[i] = CreateWindowExW(0, wc.lpszClassName, i ? L"second" : L"first",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200 + 500 * i, 200, 400, 300,
                                    nullptr, nullptr, wc.hInstance, nullptr);
            CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                            w_[i], nullptr, wc.hInstance, nullptr);
        }
    }
    ~TwoWindows() {
        for (HWND w : w_) DestroyWindow(w);
    }
    TwoWindows(const TwoWindows&) = delete;
    TwoWindows& operator=(const TwoWindows&) = delete;

    // The other window to the front; true once it is there.
    bool switchFront() {
        front_ ^= 1;
        // A message read first: Wine 8 tells a thread of hooks set since its last message only
        // with its next one.
        PostMessageW(w_[front_], WM_NULL, 0, 0);
        pumpMessages();
        SetForegroundWindow(w_[front_]);
        return waitFor([&] {
            pumpMessages();
            return GetForegroundWindow() == w_[front_];
        }, 2000, 5);
    }

private:
    HWND w_[2] = {};
    int front_ = 0;
};

struct RulesSample {
    double idleCpu = 0, idleWakeUps = 0;          // over SECONDS with nothing changing
    double changeCpuMs = 0, changeWakeUps = 0;    // for each foreground change, idle subtracted
    bool ok = false;
};

// The program idle, then the foreground changing between the two windows twice a second, for
// SECONDS each; without rules (Kind::Veltrum) only the changes are timed.
RulesSample measureForegroundChanges(Kind kind, const std::wstring& exe, const std::wstring& folder,
                                     const Measure& m, TwoWindows& windows) {
    RulesSample s;
    Sleep(2000);
    if (!windows.switchFront()) return s;
    Running p(kind, exe, folder);
    if (!p.pid() || !waitFor([&] { return p.tray() != nullptr; }, 20000, 5)) return s;
    Sleep(5000);
    std::string tag;
    for (wchar_t ch : folder) tag += static_cast<char>(ch);
    const auto linuxPid = linuxPidWithTag(tag);
    if (!linuxPid) return s;
    Usage a, b;
    if (kind == Kind::VeltrumRules) {
        a = usageOf(*linuxPid);
        Sleep(static_cast<DWORD>(m.seconds) * 1000);
        b = usageOf(*linuxPid);
        s.idleCpu = b.cpuSeconds - a.cpuSeconds;
        s.idleWakeUps = double(b.wakeUps - a.wakeUps);
    }
    const int changes = 2 * m.seconds;
    a = usageOf(*linuxPid);
    for (int i = 0; i < changes; ++i) {
        if (!windows.switchFront()) return s;
        const ULONGLONG next = GetTickCount64() + 500;
        while (GetTickCount64() < next) {
            pumpMessages();
            Sleep(20);
        }
    }
    b = usageOf(*linuxPid);
    // No rule matches either window: the cursor stays free.
    if (!clipIs(RECT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                     GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                     GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)})) {
        std::fprintf(stdout, "figures: a foreground change locked the cursor\n");
        return s;
    }
    const double idleShare = double(changes) * 0.5 / m.seconds;  // the same span idle
    s.changeWakeUps = (double(b.wakeUps - a.wakeUps) - s.idleWakeUps * idleShare) / changes;
    s.changeCpuMs = 1000.0 * (b.cpuSeconds - a.cpuSeconds - s.idleCpu * idleShare) / changes;
    s.ok = true;
    return s;
}

// Rounds of the program with three rules and without, their rows and medians.
void foregroundFigures(const std::wstring& here, const std::wstring& base, const Measure& m,
                       int rounds) {
    TwoWindows windows;
    std::vector<RulesSample> withRules, without;
    for (int round = 1; round <= rounds; ++round) {
        for (const Kind kind : {Kind::VeltrumRules, Kind::Veltrum}) {
            const std::wstring folder =
                base + L"rules-" + std::to_wstring(round) + (kind == Kind::Veltrum ? L"-none\\" : L"\\");
            const RulesSample r =
                measureForegroundChanges(kind, here + L"Veltrum.exe", folder, m, windows);
            std::printf("round %d %-13s idle %.3f s CPU %4.0f wake-ups  each foreground change "
                        "%.2f ms CPU %4.1f wake-ups%s\n",
                        round, kind == Kind::Veltrum ? "no rules" : "three rules", r.idleCpu,
                        r.idleWakeUps, r.changeCpuMs, r.changeWakeUps, r.ok ? "" : "  (failed)");
            std::fflush(stdout);
            (kind == Kind::Veltrum ? without : withRules).push_back(r);
        }
    }
    auto med = [](const std::vector<RulesSample>& v, double RulesSample::*field) {
        std::vector<double> x;
        for (const RulesSample& r : v) {
            if (r.ok) x.push_back(r.*field);
        }
        return median(x);
    };
    std::printf("\n| figure (medians of %d rounds, %d s each) | three rules, none running | no rules |\n"
                "|---|---|---|\n",
                rounds, m.seconds);
    std::printf("| CPU over %d s idle, nothing in front changing | %.3f s | — |\n", m.seconds,
                med(withRules, &RulesSample::idleCpu));
    std::printf("| wake-ups over %d s idle | %.0f | — |\n", m.seconds,
                med(withRules, &RulesSample::idleWakeUps));
    std::printf("| wake-ups for each foreground change (%d changes) | %.1f | %.1f |\n",
                2 * m.seconds, med(withRules, &RulesSample::changeWakeUps),
                med(without, &RulesSample::changeWakeUps));
    std::printf("| CPU for each foreground change | %.2f ms | %.2f ms |\n",
                med(withRules, &RulesSample::changeCpuMs), med(without, &RulesSample::changeCpuMs));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: veltrum_wine_figures TRACE_FILE SECONDS ROUNDS [foreground]\n");
        return 2;
    }
    Measure m{argv[1], _wtoi(argv[2])};
    const int rounds = std::max(1, _wtoi(argv[3]));
    const std::wstring here = ownFolder();
    struct Subject {
        Kind kind;
        const wchar_t* exe;
        const char* name;
        std::vector<Sample> samples;
    };
    std::vector<Subject> subjects{{Kind::Veltrum, L"Veltrum.exe", "Veltrum", {}},
                                  {Kind::EmptyTray, L"bench_empty_tray.exe", "empty tray", {}},
                                  {Kind::NaiveLock, L"bench_naive_lock.exe", "naive lock", {}},
                                  {Kind::BareTimer, L"bench_naive_lock.exe", "bare timer", {}}};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base = std::wstring(temp) + L"veltrum-figures-" +
                              std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(base.c_str(), nullptr);
    // "foreground": only the rows of the program with rules and the foreground changing.
    if (argc > 4 && std::wstring(argv[4]) == L"foreground") {
        foregroundFigures(here, base, m, rounds);
        return 0;
    }
    int run = 0;
    // One launch of each first, not counted: every later launch finds its files in the cache.
    for (Subject& s : subjects) {
        if (s.kind == Kind::BareTimer) continue;  // the naive lock's program again
        const std::wstring folder = base + L"warm-" + std::to_wstring(run++) + L"\\";
        Running warm(s.kind, here + s.exe, folder);
        waitFor([&] { return warm.tray() != nullptr; }, 20000);
    }
    for (int round = 1; round <= rounds; ++round) {
        for (Subject& s : subjects) {
            const std::wstring folder = base + L"run-" + std::to_wstring(run) + L"\\";
            ++run;
            Sample sample = measureOnce(s.kind, here + s.exe, folder, m);
            std::printf(
                "round %d %-10s launch %6.0f ms  private %5.1f MB  working set %5.1f MB  "
                "idle %.3f s CPU %4.0f wake-ups  locked %.3f s CPU %5.0f wake-ups %5.1f "
                "ClipCursor/s%s\n",
                round, s.name, sample.launchMs, sample.privateMb, sample.workingMb, sample.idleCpu,
                sample.idleWakeUps, sample.lockedCpu, sample.lockedWakeUps,
                sample.clipCallsPerSecond, sample.ok ? "" : "  (failed)");
            std::fflush(stdout);
            s.samples.push_back(sample);
        }
    }
    const Medians v = mediansOf(subjects[0].samples);
    const Medians e = mediansOf(subjects[1].samples);
    const Medians n = mediansOf(subjects[2].samples);
    const Medians t = mediansOf(subjects[3].samples);
    const double ticks = kTicksPerSecond * m.seconds;
    std::printf("\nMedians of %d rounds under Wine; %d s idle, %d s locked with the clip intact.\n\n",
                rounds, m.seconds, m.seconds);
    std::printf("| figure | Veltrum | empty tray | naive 125 ms lock |\n|---|---|---|---|\n");
    std::printf("| launch → tray icon | %.2f × empty tray (%.0f ms) | 1 (%.0f ms) | %.2f × (%.0f ms) |\n",
                ratio(v.launchMs, e.launchMs), v.launchMs, e.launchMs,
                ratio(n.launchMs, e.launchMs), n.launchMs);
    std::printf("| private bytes after 5 s | empty tray %+.1f MB (%.1f MB) | %.1f MB | %.1f MB |\n",
                v.privateMb - e.privateMb, v.privateMb, e.privateMb, n.privateMb);
    std::printf("| working set after 5 s | %.1f MB | %.1f MB | %.1f MB |\n", v.workingMb,
                e.workingMb, n.workingMb);
    std::printf("| CPU over %d s idle | %.3f s | %.3f s | %.3f s |\n", m.seconds, v.idleCpu,
                e.idleCpu, n.idleCpu);
    std::printf("| wake-ups over %d s idle | %.0f | %.0f | %.0f |\n", m.seconds, v.idleWakeUps,
                e.idleWakeUps, n.idleWakeUps);
    std::printf("| CPU over %d s locked, clip intact | %.2f × naive (%.3f s) | — | 1 (%.3f s) |\n",
                m.seconds, ratio(v.lockedCpu, n.lockedCpu), v.lockedCpu, n.lockedCpu);
    std::printf("| wake-ups while locked | %.1f per tick | — | %.1f per tick |\n",
                v.lockedWakeUps / ticks, n.lockedWakeUps / ticks);
    std::printf("| ClipCursor calls while the clip is intact | %.1f a second | — | %.1f a second |\n",
                v.clips, n.clips);
    std::printf("\nThe floor of a 125 ms tick under Wine (the naive lock's timer with no ClipCursor): "
                "%.1f wake-ups per tick, %.3f s CPU over %d s.\n",
                t.lockedWakeUps / ticks, t.lockedCpu, m.seconds);
    std::printf("\nratios: tray=%.2f private_mb=%.1f locked=%.2f wakeups_per_tick=%.1f "
                "clip_calls_per_s=%.1f\n",
                ratio(v.launchMs, e.launchMs), v.privateMb - e.privateMb,
                ratio(v.lockedCpu, n.lockedCpu), v.lockedWakeUps / ticks, v.clips);
    std::printf("\nThree auto-lock rules, none of their programs running; the foreground changing "
                "between two windows of another program:\n\n");
    foregroundFigures(here, base, m, rounds);
    return 0;
}
