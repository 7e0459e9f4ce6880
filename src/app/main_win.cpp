// Program entry: the desktop services and the toolkit's backend over the Windows API, then the
// program's windows and its message loop.
#include <windows.h>

#include "app/program.h"
#include "platform/win32/exit_guard.h"
#include "platform/win32/win32_services.h"
#include "ui/win32/win32_backend.h"

// VELTRUM_WEBSITE_URL: the maker's web site, a build option (CMake cache VELTRUM_WEBSITE).
// VELTRUM_SOCIAL_PAGE_URL: the maker's social-media page (CMake cache VELTRUM_SOCIAL_PAGE).

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything loads a library: from the system folder only.
    veltrum::win32::loadLibrariesFromSystemFolderOnly();
    veltrum::win32::releaseCursorOnCrash();
    veltrum::win32::Win32Services services;
    veltrum::ui::win32::Win32Backend backend;
    veltrum::ui::Application app(backend);
    veltrum::Program program(services.desktop(), app,
                             {VELTRUM_WEBSITE_URL, VELTRUM_SOCIAL_PAGE_URL});
    if (!program.start()) return 0;  // another copy from this folder runs: it came to the front
    program.run();
    // However the loop ended (a quit message included), no clip of ours outlives the program.
    if (veltrum::win32::cursorConfinedByUs()) services.desktop().screens.releaseCursor();
    return 0;
}
