#include "e2e/driver.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "win/taskbar_rule.h"

namespace veltrum::e2e {

namespace {

// What the program's tray host answers the shell with (the toolkit's Win32 backend).
constexpr wchar_t kTrayHostClass[] = L"VeltrumMessageWindow";
constexpr UINT kTrayCallback = WM_APP + 1;
constexpr UINT kTrayIconId = 1;

std::wstring driverFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L'\\') + 1);
}

void sendKey(WORD vk) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(30);
}

struct FindWindowOf {
    DWORD pid;
    const wchar_t* cls;
    bool visibleOnly;
    HWND found = nullptr;
};

BOOL CALLBACK findWindowOf(HWND hwnd, LPARAM lp) {
    auto& f = *reinterpret_cast<FindWindowOf*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64];
    GetClassNameW(hwnd, cls, 64);
    if (pid == f.pid && lstrcmpW(cls, f.cls) == 0 && (!f.visibleOnly || IsWindowVisible(hwnd))) {
        f.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND windowOfProcess(DWORD pid, const wchar_t* cls, bool visibleOnly) {
    FindWindowOf f{pid, cls, visibleOnly};
    EnumWindows(findWindowOf, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

std::string drain(HANDLE pipe) {
    std::string text;
    char buf[512];
    DWORD got = 0;
    while (ReadFile(pipe, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
    return text;
}

NOTIFYICONDATAW iconData(HWND host) {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = host;
    d.uID = kTrayIconId;
    return d;
}

}  // namespace

bool waitFor(const std::function<bool()>& condition, DWORD limitMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
}

Rect clipRect() {
    RECT r;
    GetClipCursor(&r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect virtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::wstring builtExecutable() { return driverFolder() + L"Veltrum.exe"; }

ScratchFolder::ScratchFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path_ + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring f = path_ + fd.cFileName;
            SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(f.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(path_.c_str());
}

std::optional<std::string> ScratchFolder::read(const std::wstring& name) const {
    std::ifstream in(std::filesystem::path(file(name)), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ScratchFolder::write(const std::wstring& name, const std::string& bytes) const {
    std::ofstream(std::filesystem::path(file(name)), std::ios::binary) << bytes;
}

RunningProgram::RunningProgram(const ScratchFolder& folder, const std::wstring& executable) {
    const std::wstring exe = folder.file(L"Veltrum.exe");
    CopyFileW(executable.c_str(), exe.c_str(), FALSE);
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    if (CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, temp, &si,
                       &process_)) {
        pid_ = process_.dwProcessId;
    }
}

RunningProgram::RunningProgram(DWORD pid, HANDLE process) : pid_(pid) {
    process_.hProcess = process;
    process_.dwProcessId = pid;
}

RunningProgram::~RunningProgram() {
    if (process_.hProcess) {
        if (running()) TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    ClipCursor(nullptr);
}

bool RunningProgram::waitIdle(DWORD limitMs) const {
    return process_.hProcess && WaitForInputIdle(process_.hProcess, limitMs) == 0;
}

bool RunningProgram::running() const {
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> RunningProgram::waitExit(DWORD limitMs) {
    if (!process_.hProcess || WaitForSingleObject(process_.hProcess, limitMs) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

HWND RunningProgram::trayHost() const { return windowOfProcess(pid_, kTrayHostClass, false); }

bool RunningProgram::trayIconPresent() const {
    HWND host = trayHost();
    if (!host) return false;
    NOTIFYICONDATAW d = iconData(host);
    d.uFlags = NIF_MESSAGE;
    d.uCallbackMessage = kTrayCallback;
    return Shell_NotifyIconW(NIM_MODIFY, &d) != FALSE;
}

void RunningProgram::dropTrayIcon() const {
    NOTIFYICONDATAW d = iconData(trayHost());
    Shell_NotifyIconW(NIM_DELETE, &d);
}

void RunningProgram::clickTrayIcon() const {
    PostMessageW(trayHost(), kTrayCallback, MAKEWPARAM(12, 31), MAKELPARAM(NIN_SELECT, kTrayIconId));
}

bool RunningProgram::openMenu(int selected) const {
    // The program may only take the foreground it is given: allow it before the shell's callback.
    AllowSetForegroundWindow(pid_);
    PostMessageW(trayHost(), kTrayCallback, MAKEWPARAM(12, 31),
                 MAKELPARAM(WM_CONTEXTMENU, kTrayIconId));
    if (!waitFor([&] { return windowOfProcess(pid_, L"#32768", true) != nullptr; })) return false;
    Sleep(100);
    for (int i = 0; i < (selected < 0 ? -selected : selected); ++i) {
        sendKey(selected < 0 ? VK_UP : VK_DOWN);
    }
    return true;
}

bool RunningProgram::pickMenuItem(int n) const {
    if (!openMenu(n)) return false;
    sendKey(VK_RETURN);
    return waitFor([&] { return windowOfProcess(pid_, L"#32768", true) == nullptr; });
}

bool RunningProgram::pickFromButtonMenu(HWND button, int n) const {
    AllowSetForegroundWindow(pid_);
    PostMessageW(button, BM_CLICK, 0, 0);
    if (!waitFor([&] { return windowOfProcess(pid_, L"#32768", true) != nullptr; })) return false;
    Sleep(100);
    for (int i = 0; i < n; ++i) sendKey(VK_DOWN);
    sendKey(VK_RETURN);
    return waitFor([&] { return windowOfProcess(pid_, L"#32768", true) == nullptr; });
}

HWND RunningProgram::visibleWindowOfClass(const wchar_t* cls) const {
    return windowOfProcess(pid_, cls, true);
}

void RunningProgram::key(WORD vk) { sendKey(vk); }

struct FindCaption {
    DWORD pid;
    const std::wstring* caption;
    HWND found = nullptr;
};

static BOOL CALLBACK findCaption(HWND hwnd, LPARAM lp) {
    auto& f = *reinterpret_cast<FindCaption*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Only the program's windows are asked for their text: asking a hung window of the driver's
    // own would wait for it.
    if (pid != f.pid) return TRUE;
    wchar_t text[256];
    GetWindowTextW(hwnd, text, 256);
    if (IsWindowVisible(hwnd) && *f.caption == text) {
        f.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND RunningProgram::visibleWindow(const std::wstring& caption) const {
    FindCaption f{pid_, &caption};
    EnumWindows(findCaption, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

HWND RunningProgram::waitWindow(const std::wstring& caption, DWORD limitMs) const {
    HWND found = nullptr;
    waitFor([&] { return (found = visibleWindow(caption)) != nullptr; }, limitMs);
    return found;
}

struct FindChild {
    const std::wstring* text;
    HWND found = nullptr;
};

static BOOL CALLBACK findChild(HWND hwnd, LPARAM lp) {
    auto& f = *reinterpret_cast<FindChild*>(lp);
    wchar_t text[256];
    GetWindowTextW(hwnd, text, 256);
    if (*f.text == text) {
        f.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND childWithText(HWND parent, const std::wstring& text) {
    FindChild f{&text};
    EnumChildWindows(parent, findChild, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

void mouseMove(Point screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    // The system maps back with floor(d * size / 65536): round up so that it lands on the pixel.
    const LONGLONG w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((screen.x * 65536LL + w - 1) / w);
    in.mi.dy = static_cast<LONG>((screen.y * 65536LL + h - 1) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    Sleep(40);
}

void mouseButton(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
    Sleep(40);
}

struct FindAt {
    DWORD pid;
    Point at;
    HWND found = nullptr;
};

static BOOL CALLBACK findAt(HWND hwnd, LPARAM lp) {
    auto& f = *reinterpret_cast<FindAt*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    RECT r;
    if (pid == f.pid && IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) && r.left == f.at.x &&
        r.top == f.at.y) {
        f.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND windowAt(DWORD pid, Point topLeft) {
    FindAt f{pid, topLeft};
    EnumWindows(findAt, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

std::vector<HWND> windowsOf(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            if (owner == s->pid) s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> taskbarWindows(DWORD pid) {
    std::vector<HWND> shown = windowsOf(pid);
    std::erase_if(shown, [](HWND h) { return !test::taskbarShows(h); });
    return shown;
}

HWND dialogBoxOf(DWORD pid) { return windowOfProcess(pid, L"#32770", true); }

Finished runCommand(const std::wstring& exe, const std::wstring& args) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring line = L"\"" + exe + L"\" " + args;
    PROCESS_INFORMATION pi{};
    Finished f;
    const ULONGLONG started = GetTickCount64();
    const BOOL ok = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &si, &pi);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (ok) {
        if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 99);
            WaitForSingleObject(pi.hProcess, 5000);
        }
        f.ms = static_cast<DWORD>(GetTickCount64() - started);
        GetExitCodeProcess(pi.hProcess, &f.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    f.out = drain(outRead);
    f.err = drain(errRead);
    CloseHandle(outRead);
    CloseHandle(errRead);
    return f;
}

void postKey(HWND window, WORD vk) {
    PostMessageW(window, WM_KEYDOWN, vk, 1);
    PostMessageW(window, WM_KEYUP, vk, 0xC0000001);
}

void pressToggle() {
    INPUT in[6] = {};
    const WORD keys[3] = {VK_CONTROL, VK_MENU, 'I'};
    for (int i = 0; i < 6; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = keys[i < 3 ? i : 5 - i];
        in[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(in[i].ki.wVk, MAPVK_VK_TO_VSC));
        in[i].ki.dwFlags = i < 3 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(6, in, sizeof(INPUT));
}

bool toggleCombinationFree() {
    if (!RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'I')) return false;
    UnregisterHotKey(nullptr, 1);
    return true;
}

std::vector<HWND> indicatorWindows(DWORD pid) {
    std::vector<HWND> strips;
    for (HWND w : windowsOf(pid)) {
        wchar_t cls[64];
        GetClassNameW(w, cls, 64);
        if (IsWindowVisible(w) && std::wstring(cls) == L"VeltrumForm" &&
            (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) {
            strips.push_back(w);
        }
    }
    return strips;
}

Rect outlineOf(const std::vector<HWND>& windows) {
    RECT out{};
    for (HWND w : windows) {
        RECT r{};
        GetWindowRect(w, &r);
        UnionRect(&out, &out, &r);
    }
    return {out.left, out.top, out.right, out.bottom};
}

bool hasModule(DWORD pid, const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found;
         more = Module32NextW(snapshot, &module)) {
        found = _wcsicmp(module.szModule, name) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

bool saveScreenshot(const std::wstring& bmpPath) {
    const Rect v = virtualScreen();
    const int w = v.width(), h = v.height();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;  // bottom-up, as a BMP file stores it
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, v.left, v.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * static_cast<DWORD>(h);
    std::ofstream out(std::filesystem::path(bmpPath), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride) * h);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return static_cast<bool>(out);
}

std::optional<std::wstring> runValue(const std::wstring& name) {
    wchar_t data[1024];
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                     name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(data);
}

void deleteRunValue(const std::wstring& name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }
}

QuietProgram::QuietProgram(const std::wstring& name, bool firstStart) : folder(name) {
    if (firstStart) return;
    folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n");
    folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
}

RunningProgram& QuietProgram::start(const std::wstring& executable) {
    program.reset();
    program = std::make_unique<RunningProgram>(folder, executable);
    return *program;
}

bool QuietProgram::ready(DWORD limitMs) {
    return waitFor([&] { return program->trayIconPresent(); }, limitMs) &&
           program->waitIdle(limitMs);
}

std::string QuietProgram::state() const {
    if (!program) return "not started";
    return std::string("program ") + (program->running() ? "runs" : "ended") +
           ", tray host window " + (program->trayHost() ? "found" : "missing");
}

std::string QuietProgram::file(const wchar_t* name) const {
    return folder.read(name).value_or("<none>");
}

}  // namespace veltrum::e2e
