// The console launcher's calls: Veltrum.com runs in the caller's console, which waits for it,
// and starts the GUI program beside it, which a console does not wait for.
#pragma once

#include <optional>
#include <string>

namespace veltrum::win32 {

// The file beside this process's own executable with the given name.
std::wstring besideUs(const std::wstring& fileName);

// Whether a copy of the executable runs: its mutex exists, even one this process may not open.
bool copyRuns(const std::wstring& exePath);

// This process's command line after its own name, as the caller typed it.
std::wstring argumentsAsTyped();

// Starts the executable with the arguments, allowed to take the foreground as this process is;
// when `wait`, with this process's standard handles, waits for it and gives its exit code, else
// without them, and gives 0 once it runs. Nothing when it cannot be started.
std::optional<unsigned long> startBeside(const std::wstring& exePath,
                                         const std::wstring& arguments, bool wait);

}  // namespace veltrum::win32
