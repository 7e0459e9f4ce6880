// Program entry. The tray shell is not in place yet: the program loads its lock configuration
// from the settings files beside the executable and ends.
#include <windows.h>

#include <exception>
#include <string>

#include "lock/lock_engine.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_desktop.h"

namespace {

using namespace veltrum;

// The full path of the running executable.
std::wstring executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The executable's folder with its trailing separator.
std::string programDirectory() {
    const std::wstring exe = executablePath();
    return win32::toUtf8(exe.substr(0, exe.find_last_of(L"\\/") + 1));
}

// Stands in for the tray form until it exists: no icon to show the hint and no timer.
class StartupHost final : public LockHost {
public:
    void setHint(std::string_view) override {}
    void startTimer() override {}
    void stopTimer() override {}
    void processPendingMessages() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    win32::Win32Desktop desktop;
    StartupHost host;
    LockEngine engine(desktop, desktop, desktop, host);
    engine.setProgramDir(programDirectory());
    const Size primary = desktop.primaryScreenSize();
    engine.config().LockArea = {0, 0, primary.width, primary.height};
    try {
        engine.LoadLockConfiguration();
    } catch (const std::exception& e) {
        MessageBoxW(nullptr, win32::toWide(e.what()).c_str(), L"Veltrum Tools",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}
