#include "platform/win32/console_launch.h"

#include <windows.h>

#include "platform/win32/text.h"
#include "platform/win32/win32_instances.h"

namespace veltrum::win32 {

std::wstring besideUs(const std::wstring& fileName) {
    std::wstring own(32768, L'\0');
    own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
    const size_t slash = own.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : own.substr(0, slash + 1)) + fileName;
}

bool copyRuns(const std::wstring& exePath) {
    const std::wstring name = instanceName(toUtf8(finalPath(exePath)));
    if (const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())) {
        CloseHandle(mutex);
        return true;
    }
    // An elevated copy's mutex from an older version, with the rights of its token.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

std::wstring argumentsAsTyped() {
    const wchar_t* p = GetCommandLineW();
    // The program's name: up to the closing quote when quoted, else up to the first blank
    // (CommandLineToArgvW's rule for the first argument).
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

std::optional<unsigned long> startBeside(const std::wstring& exePath,
                                         const std::wstring& arguments, bool wait) {
    std::wstring line = L"\"" + exePath + L"\"";
    if (!arguments.empty()) line += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // A program that goes on running after this ends keeps none of the caller's handles: a pipe
    // the caller reads would never end while the program runs. They are named empty rather than
    // left out, as Wine gives a child the parent's standard handles whenever none are named.
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (wait) {
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exePath.c_str(), line.data(), nullptr, nullptr, wait ? TRUE : FALSE,
                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &process)) {
        return std::nullopt;
    }
    // What it shows (the area selection, a refusal) takes the keyboard as if the user had
    // started it: the right this process has passes on to it.
    AllowSetForegroundWindow(process.dwProcessId);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    DWORD code = 0;
    if (wait) {
        // The program bounds its own wait for the running copy's answer.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
    }
    CloseHandle(process.hProcess);
    return code;
}

}  // namespace veltrum::win32
