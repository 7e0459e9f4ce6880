#include "e2e/wizard.h"

#include <cstdio>

#include "e2e/driver.h"

namespace veltrum::e2e {

bool startDetached(const std::wstring& exe) {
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

HWND wizardWindow(const std::wstring& caption) {
    HWND window = nullptr;
    waitFor([&] {
        window = FindWindowW(L"#32770", caption.c_str());
        if (!window) window = FindWindowW(L"#32770", (caption + L" ").c_str());
        return window != nullptr;
    }, 20000);
    return window;
}

bool waitForPage(HWND wizard, const wchar_t* title) {
    if (!waitFor([&] { return childWithText(wizard, title) != nullptr; }, 20000)) {
        fwprintf(stderr, L"the page \"%ls\" did not show\n", title);
        return false;
    }
    HWND next = GetDlgItem(wizard, 1);
    return waitFor([&] { return IsWindowEnabled(next) != FALSE; }, 20000);
}

void pressDefault(HWND wizard) {
    PostMessageW(wizard, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(wizard, 1)));
}

}  // namespace veltrum::e2e
