// Program entry: the desktop services and the toolkit's backend over the Windows API, then the
// program's windows and its message loop.
#include <windows.h>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/win32/caller_console.h"
#include "platform/win32/exit_guard.h"
#include "platform/win32/win32_services.h"
#include "ui/win32/win32_backend.h"

// VELTRUM_WEBSITE_URL: the maker's web site, a build option (CMake cache VELTRUM_WEBSITE).
// VELTRUM_SOCIAL_PAGE_URL: the maker's social-media page (CMake cache VELTRUM_SOCIAL_PAGE).

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using veltrum::CommandLine;
    using veltrum::win32::CallerStream;
    // Before anything loads a library: from the system folder only.
    veltrum::win32::loadLibrariesFromSystemFolderOnly();
    // A command line that asks for the usage or is not understood ends here, with no window.
    const CommandLine line = veltrum::parseCommandLine(veltrum::win32::commandArguments());
    if (line.kind == CommandLine::Kind::Usage) {
        veltrum::win32::writeToCaller(CallerStream::Output, veltrum::kCommandLineUsage);
        return veltrum::kExitDone;
    }
    if (line.kind == CommandLine::Kind::Invalid) {
        veltrum::win32::writeToCaller(CallerStream::Error, "Veltrum: " + line.error +
                                                               " (Veltrum.exe /? for the usage)\n");
        return veltrum::kExitNotUnderstood;
    }
    veltrum::win32::releaseCursorOnCrash();
    veltrum::win32::Win32Services services;
    veltrum::ui::win32::Win32Backend backend;
    veltrum::ui::Application app(backend);
    veltrum::Program program(services.desktop(), app,
                             {VELTRUM_WEBSITE_URL, VELTRUM_SOCIAL_PAGE_URL});
    std::optional<veltrum::Command> command;
    if (line.kind == CommandLine::Kind::Run) command = line.command;
    // Another copy from this folder runs: it came to the front, or took the command.
    if (!program.start(command)) {
        return program.claimed() == veltrum::Claim::NotHandedOver ? veltrum::kExitNotHandedOver
                                                                  : veltrum::kExitDone;
    }
    program.run();
    // However the loop ended (a quit message included), no clip of ours outlives the program.
    if (veltrum::win32::cursorConfinedByUs()) services.desktop().screens.releaseCursor();
    return 0;
}
