// Veltrum.com, the console entry: cmd and PowerShell pick it before Veltrum.exe for "Veltrum
// /lock" and wait for it, where they do not wait for a GUI program. It answers the usage and a
// command not understood itself, in its own console, and hands every other command line to
// Veltrum.exe beside it, waiting for its exit code while a copy runs that the command is handed
// to; with none running, the program starts and carries the command out, and this ends at once.
#include <windows.h>

#include "app/command_line.h"
#include "platform/win32/caller_console.h"
#include "platform/win32/console_launch.h"
#include "platform/win32/exit_guard.h"

int wmain() {
    using veltrum::CommandLine;
    using veltrum::win32::CallerStream;
    veltrum::win32::loadLibrariesFromSystemFolderOnly();
    const CommandLine line = veltrum::parseCommandLine(veltrum::win32::commandArguments());
    if (line.kind == CommandLine::Kind::Usage) {
        veltrum::win32::writeToCaller(CallerStream::Output, veltrum::kCommandLineUsage);
        return veltrum::kExitDone;
    }
    if (line.kind == CommandLine::Kind::Invalid) {
        veltrum::win32::writeToCaller(CallerStream::Error, "Veltrum: " + line.error +
                                                               " (Veltrum /? for the usage)\n");
        return veltrum::kExitNotUnderstood;
    }
    const std::wstring exe = veltrum::win32::besideUs(L"Veltrum.exe");
    const auto code = veltrum::win32::startBeside(exe, veltrum::win32::argumentsAsTyped(),
                                                  veltrum::win32::copyRuns(exe));
    if (!code) {
        veltrum::win32::writeToCaller(CallerStream::Error,
                                      "Veltrum: Veltrum.exe beside Veltrum.com cannot be started\n");
        return veltrum::kExitNotHandedOver;
    }
    return static_cast<int>(*code);
}
