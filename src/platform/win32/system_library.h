// Functions of a system library that is not among the system's known libraries (version.dll,
// wininet.dll): loaded from the system folder only, never from beside the executable, where a
// planted copy would run in our process. Loaded once and kept until the process ends, so a worker
// still inside the library at exit never runs on unloaded code.
#pragma once

#include <windows.h>

namespace veltrum::win32 {

class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* name)
        : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

    // The function, or nullptr when the library or the function is missing.
    template <class Fn>
    Fn function(const char* name) const {
        FARPROC proc = module_ ? GetProcAddress(module_, name) : nullptr;
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
    }

private:
    HMODULE module_;
};

}  // namespace veltrum::win32
