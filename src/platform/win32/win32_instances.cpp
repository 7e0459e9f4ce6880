// One running copy per executable path.
#include "platform/win32/win32_instances.h"

#include <cstdint>
#include <cstring>

#include "platform/win32/handles.h"
#include "platform/win32/text.h"

namespace veltrum::win32 {
namespace {

// A kernel object name for the path: case-folded (the file system ignores case), with the
// backslashes that object names reserve for namespaces replaced. Long paths are hashed so the
// name stays within the system's limit.
std::wstring instanceName(const std::string& exePath) {
    std::wstring folded = toWide(exePath);
    if (!folded.empty()) {
        CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    }
    for (wchar_t& c : folded) {
        if (c == L'\\') c = L'/';
    }
    if (folded.size() > 200) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (wchar_t c : folded) h = (h ^ static_cast<uint16_t>(c)) * 1099511628211ull;
        wchar_t hex[17];
        for (int i = 15; i >= 0; --i, h >>= 4) hex[i] = L"0123456789ABCDEF"[h & 0xF];
        hex[16] = 0;
        folded = hex;
    }
    return L"Local\\Veltrum-" + folded;
}

}  // namespace

Win32Instances::~Win32Instances() {
    if (instanceWindow_) CloseHandle(instanceWindow_);
    if (instanceMutex_) CloseHandle(instanceMutex_);
}

bool Win32Instances::claim(const std::string& exePath) {
    const std::wstring name = instanceName(exePath);
    instanceMutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    const bool another = instanceMutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
    instanceWindow_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         sizeof(uint32_t), (name + L"-window").c_str());
    if (!another) return true;

    if (instanceWindow_) {
        if (void* view = MapViewOfFile(instanceWindow_, FILE_MAP_READ, 0, 0, sizeof(uint32_t))) {
            uint32_t handle = 0;
            std::memcpy(&handle, view, sizeof handle);
            UnmapViewOfFile(view);
            const HWND other = toHwnd(handle);
            if (handle != 0 && IsWindow(other)) {
                if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
                SetForegroundWindow(other);
            }
        }
    }
    return false;
}

void Win32Instances::publish(WindowHandle w) {
    if (!instanceWindow_) return;
    if (void* view = MapViewOfFile(instanceWindow_, FILE_MAP_WRITE, 0, 0, sizeof(uint32_t))) {
        std::memcpy(view, &w, sizeof w);
        UnmapViewOfFile(view);
    }
}

}  // namespace veltrum::win32
