#include "e2e/tour_installer.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "e2e/driver.h"
#include "e2e/wizard.h"

namespace veltrum::e2e {

namespace {

const std::wstring kVersion(VELTRUM_VERSION_TEXT,
                            VELTRUM_VERSION_TEXT + sizeof VELTRUM_VERSION_TEXT - 1);

std::wstring fullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return std::wstring(full, n);
}

// Waits for the page whose title is `title`, takes its picture, and presses the wizard's
// default button.
bool page(HWND window, const wchar_t* title, const wchar_t* name, void (*shot)(const wchar_t*)) {
    if (!waitForPage(window, title)) return false;
    shot(name);
    pressDefault(window);
    return true;
}

}  // namespace

void tourInstaller(void (*shot)(const wchar_t*)) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring folder = std::wstring(self, n).substr(0, std::wstring(self, n).find_last_of(L'\\') + 1);
    const std::wstring setup = fullPath(folder + L"..\\..\\dist\\Veltrum-" + kVersion + L"-setup.exe");
    if (GetFileAttributesW(setup.c_str()) == INVALID_FILE_ATTRIBUTES || !startDetached(setup)) {
        fwprintf(stderr, L"tour: no installer to show (make dist)\n");
        return;
    }
    HWND window = wizardWindow(L"Veltrum " + kVersion + L" Setup");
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
    pressDefault(window);
    waitFor([&] { return !IsWindow(window); }, 10000);

    wchar_t programFiles[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles);
    if (!startDetached(std::wstring(programFiles) + L"\\Pemberlo\\Veltrum\\uninstall.exe")) {
        fwprintf(stderr, L"tour: the uninstaller did not start\n");
        return;
    }
    window = wizardWindow(L"Veltrum " + kVersion + L" Uninstall");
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
