#include "e2e/tour_installer.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "e2e/driver.h"

namespace veltrum::e2e {

namespace {

const std::wstring kVersion(VELTRUM_VERSION_TEXT,
                            VELTRUM_VERSION_TEXT + sizeof VELTRUM_VERSION_TEXT - 1);

std::wstring fullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return std::wstring(full, n);
}

bool start(const std::wstring& exe) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        return false;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

// The wizard's window (the uninstaller runs from a copy of itself: found by its caption, to which
// a page may add a blank).
HWND wizard(const std::wstring& caption) {
    HWND window = nullptr;
    waitFor([&] {
        window = FindWindowW(L"#32770", caption.c_str());
        if (!window) window = FindWindowW(L"#32770", (caption + L" ").c_str());
        return window != nullptr;
    }, 20000);
    return window;
}

// Waits for the page whose title is `title`, takes its picture, and presses the wizard's
// default button (Next, Install, Finish, Close: control 1).
bool page(HWND window, const wchar_t* title, const wchar_t* name, void (*shot)(const wchar_t*)) {
    if (!waitFor([&] { return childWithText(window, title) != nullptr; }, 20000)) {
        fwprintf(stderr, L"tour: the page \"%ls\" did not show\n", title);
        return false;
    }
    HWND next = GetDlgItem(window, 1);
    waitFor([&] { return IsWindowEnabled(next) != FALSE; }, 20000);
    shot(name);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(next));
    return true;
}

}  // namespace

void tourInstaller(void (*shot)(const wchar_t*)) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring folder = std::wstring(self, n).substr(0, std::wstring(self, n).find_last_of(L'\\') + 1);
    const std::wstring setup = fullPath(folder + L"..\\..\\dist\\Veltrum-" + kVersion + L"-setup.exe");
    if (GetFileAttributesW(setup.c_str()) == INVALID_FILE_ATTRIBUTES || !start(setup)) {
        fwprintf(stderr, L"tour: no installer to show (make dist)\n");
        return;
    }
    HWND window = wizard(L"Veltrum " + kVersion + L" Setup");
    if (!window) return;
    if (!page(window, L"Welcome to Veltrum Setup", L"setup-welcome", shot) ||
        !page(window, L"Choose Components", L"setup-components", shot) ||
        !page(window, L"Choose Install Location", L"setup-location", shot) ||
        !page(window, L"Installation Complete", L"setup-installed", shot)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return;
    }
    // The last page: its picture with "Run Veltrum now" ticked, then unticked before Finish.
    if (!waitFor([&] { return childWithText(window, L"Completing Veltrum Setup") != nullptr; })) return;
    HWND run = childWithText(window, L"Run Veltrum now");
    shot(L"setup-finish");
    if (run && SendMessageW(run, BM_GETCHECK, 0, 0) == BST_CHECKED) SendMessageW(run, BM_CLICK, 0, 0);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, 1)));
    waitFor([&] { return !IsWindow(window); }, 10000);

    wchar_t programFiles[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles);
    if (!start(std::wstring(programFiles) + L"\\Pemberlo\\Veltrum\\uninstall.exe")) {
        fwprintf(stderr, L"tour: the uninstaller did not start\n");
        return;
    }
    window = wizard(L"Veltrum " + kVersion + L" Uninstall");
    if (!window) {
        fwprintf(stderr, L"tour: no uninstaller window\n");
        return;
    }
    if (!page(window, L"Uninstall Veltrum", L"uninstall-confirm", shot)) return;
    if (!page(window, L"Choose Components", L"uninstall-components", shot)) return;
    page(window, L"Uninstallation Complete", L"uninstall-done", shot);
    waitFor([&] { return !IsWindow(window); }, 10000);
}

}  // namespace veltrum::e2e
