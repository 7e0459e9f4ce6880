// The shell, the Run key and the executable's own path.
#include "platform/win32/win32_shell.h"

#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "platform/win32/text.h"

namespace veltrum::win32 {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Write-only, and the 64-bit view of the key whatever the process.
constexpr REGSAM kRunAccess = KEY_WRITE | KEY_WOW64_64KEY;
static_assert(kRunAccess == 0x20106);

}  // namespace

bool Win32Shell::setRunValue(std::string_view name, std::string_view data) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, kRunAccess, &key) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring value = toWide(data);
    const auto size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(key, toWide(name).c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(value.c_str()), size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool Win32Shell::deleteRunValue(std::string_view name) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE, kRunAccess,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS status = RegDeleteValueW(key, toWide(name).c_str());
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void Win32Shell::openDocument(std::string_view target) {
    ShellExecuteW(nullptr, nullptr, toWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::string Win32Shell::executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return toUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace veltrum::win32
