/*
 * Sends text to the standard handle the caller passed down, or to the parent's console when that
 * handle is unusable, and reads the program's arguments as UTF-8.
 */
#include "platform/win32/caller_console.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/text.h"

namespace veltrum::win32 {
namespace {

// GetStdHandle gives null when there is no such handle and INVALID_HANDLE_VALUE when it fails.
bool usable(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }

// The parent's console, attached once; CONOUT$ then reaches it for both streams.
HANDLE parentConsole() {
    // Runs once: a failed attach is remembered too, and the handle stays open for later writes.
    static HANDLE console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    }();
    return console;
}

}  // namespace

void writeToCaller(CallerStream stream, std::string_view text) {
    HANDLE h = GetStdHandle(stream == CallerStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (!usable(h)) h = parentConsole();
    if (!usable(h)) return;
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console, which tells it from a pipe or file.
    if (GetConsoleMode(h, &mode)) {
        const std::wstring wide = toWide(text);
        WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

std::vector<std::string> commandArguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.push_back(toUtf8(argv[i]));
    // The array and its strings are one block, freed together.
    LocalFree(argv);
    return args;
}

}  // namespace veltrum::win32
