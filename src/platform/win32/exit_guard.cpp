#include "platform/win32/exit_guard.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <exception>

namespace veltrum::win32 {

namespace {

std::atomic<bool> confined{false};
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
std::terminate_handler previousTerminate = nullptr;

void releaseIfConfined() {
    if (confined.exchange(false)) ClipCursor(nullptr);
}

LONG WINAPI crashFilter(EXCEPTION_POINTERS* info) {
    releaseIfConfined();
    return previousFilter ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void terminated() {
    releaseIfConfined();
    if (previousTerminate) previousTerminate();
    std::abort();
}

}  // namespace

void loadLibrariesFromSystemFolderOnly() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void releaseCursorOnCrash() {
    previousFilter = SetUnhandledExceptionFilter(&crashFilter);
    previousTerminate = std::set_terminate(&terminated);
}

void noteCursorConfined(bool on) { confined = on; }

bool cursorConfinedByUs() { return confined; }

}  // namespace veltrum::win32
