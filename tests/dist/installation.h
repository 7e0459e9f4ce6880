// What the tests of the two downloads look at: the built files in dist/, the installation under
// Program Files, its registry entries, the user's settings folder, and Program Files' protection
// from a user who is not elevated (tests/dist/protect).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/driver.h"

namespace veltrum::dist {

// dist\Veltrum-<version>-setup.exe, and the portable zip as tests/dist/run unpacked it.
std::wstring setupExecutable();
std::wstring unpackedZip();  // with a trailing backslash
// Veltrum.exe as the build made it (unstripped): "an older version" for the upgrade.
std::wstring builtExecutable();
// The downloads signed with the test certificate (tests/dist/signing), and the files as they
// were signed before they went into them: a folder with portable\Veltrum.exe and uninstall.exe.
std::wstring signedSetupExecutable();
std::wstring signedStage();  // with a trailing backslash

// Program Files\Pemberlo\Veltrum\ and its files.
std::wstring installFolder();
std::wstring installedExe();
std::wstring startMenuShortcut();
// %LOCALAPPDATA%\Pemberlo\Veltrum\ of the user running the tests.
std::wstring perUserFolder();

inline constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pemberlo-Veltrum";
inline constexpr wchar_t kRunValue[] = L"Pemberlo-Veltrum";

// Runs a program and waits for its end; its exit code, or nothing when it did not start or end.
std::optional<DWORD> runAndWait(const std::wstring& exe, const std::wstring& arguments,
                                DWORD limitMs = 60000);
// The command line of a registry value (UninstallString...) run as the system runs it.
std::optional<DWORD> runCommandLine(std::wstring commandLine, DWORD limitMs = 60000);

// A string or a number under HKLM's Uninstall key; nothing when absent.
std::optional<std::wstring> uninstallString(const std::wstring& name);
std::optional<DWORD> uninstallNumber(const std::wstring& name);
bool uninstallKeyExists();

// The file's bytes; nothing when it is missing.
std::optional<std::string> fileBytes(const std::wstring& path);
bool exists(const std::wstring& path);
void writeFile(const std::wstring& path, const std::string& bytes);
// The names in a folder, sorted ("." and ".." left out); empty when it is missing.
std::vector<std::wstring> folderNames(const std::wstring& folder);
// What a shortcut (.lnk) starts; empty when it cannot be read.
std::wstring shortcutTarget(const std::wstring& lnk);

// A string of an executable's version block (language 0409, code page 04B0); the fixed file
// version as text "a.b.c.d".
std::optional<std::wstring> versionString(const std::wstring& exe, const std::wstring& name);
std::optional<std::wstring> fixedFileVersion(const std::wstring& exe);
// The images of an executable's icons (RT_ICON resources), in resource order; with a group, only
// the images that icon group lists.
std::vector<std::string> iconImages(const std::wstring& exe, int group = 0);

// The processes whose executable is this file.
std::vector<DWORD> processesOf(const std::wstring& exe);
// The file name (e.g. "explorer.exe") of the process that started process `pid`, while it runs.
std::optional<std::wstring> parentName(DWORD pid);
// Whether a file can be made in the folder (as the program tries it).
bool canWrite(const std::wstring& folder);
// Takes away (or gives back) the right to write into the folder, as Windows protects Program
// Files from a user who is not elevated; true once the folder behaves so.
bool protect(const std::wstring& folder, bool on);
// Starts a program where it is (the current directory elsewhere).
std::unique_ptr<e2e::RunningProgram> start(const std::wstring& exe);
// Nothing installed, nothing running, no settings of the user: the state of a fresh machine.
void removeEverything();

}  // namespace veltrum::dist
