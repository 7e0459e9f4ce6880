/*
 * Gives the download tests their view of the machine: it locates the built, staged and installed
 * files, reads back what an installation left in the registry, shortcuts, resources and process
 * list, and runs, write-protects or wipes it. The public folder functions return paths ending in a
 * backslash, so callers append a file name directly. Lookups that find nothing mostly answer with
 * nullopt or an empty result, leaving the verdict to the test. A protected installation has to be
 * opened with protect(folder, false) before its files can be replaced or removed.
 */
#include "dist/installation.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace veltrum::dist {

namespace {

// The backslash is kept: in C:\b\t.exe the last one is at index 4, so the first 5 characters,
// C:\b\, come back. Build and dist paths start here, whatever the current directory is.
std::wstring driverFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L'\\') + 1);
}

std::wstring fullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return std::wstring(full, n);
}

std::wstring knownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring widen(const char* text) {
    return std::wstring(text, text + strlen(text));
}

// Letter case is ignored, but two spellings of one path, such as long and 8.3, differ.
bool sameFile(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

void removeFolder(const std::wstring& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder), ignored);
}

}  // namespace

std::wstring setupExecutable() {
    return fullPath(driverFolder() + L"..\\..\\dist\\Veltrum-" + widen(VELTRUM_VERSION_TEXT) +
                    L"-setup.exe");
}

std::wstring signedSetupExecutable() {
    return fullPath(driverFolder() + L"..\\dist-signed\\Veltrum-" + widen(VELTRUM_VERSION_TEXT) +
                    L"-setup.exe");
}

std::wstring signedStage() { return fullPath(driverFolder() + L"..\\dist-stage\\dist-signed") + L"\\"; }

std::wstring unpackedZip() { return fullPath(driverFolder() + L"..\\dist-test\\portable") + L"\\"; }

std::wstring builtExecutable() { return driverFolder() + L"Veltrum.exe"; }

std::wstring installFolder() {
    return knownFolder(CSIDL_PROGRAM_FILES) + L"\\Pemberlo\\Veltrum\\";
}

std::wstring installedExe() { return installFolder() + L"Veltrum.exe"; }

std::wstring startMenuShortcut() { return knownFolder(CSIDL_COMMON_PROGRAMS) + L"\\Veltrum.lnk"; }

std::wstring perUserFolder() {
    return knownFolder(CSIDL_LOCAL_APPDATA) + L"\\Pemberlo\\Veltrum\\";
}

// Taken by value because CreateProcessW may write into the command line's buffer. nullopt means
// that the process did not start or was still running after limitMs; in the second case it is left
// running.
std::optional<DWORD> runCommandLine(std::wstring commandLine, DWORD limitMs) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        return std::nullopt;
    }
    std::optional<DWORD> code;
    if (WaitForSingleObject(pi.hProcess, limitMs) == WAIT_OBJECT_0) {
        DWORD c = 0;
        GetExitCodeProcess(pi.hProcess, &c);
        code = c;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

std::optional<DWORD> runAndWait(const std::wstring& exe, const std::wstring& arguments,
                                DWORD limitMs) {
    return runCommandLine(L"\"" + exe + L"\" " + arguments, limitMs);
}

std::optional<std::wstring> uninstallString(const std::wstring& name) {
    wchar_t data[2048];
    DWORD size = sizeof data;
    // The size counts bytes, 4096 here. RegGetValueW ends the string with a null even if the
    // stored value lacks one, so data can be read as a C string; a value too long gives nullopt.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name.c_str(), RRF_RT_REG_SZ, nullptr, data,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(data);
}

std::optional<DWORD> uninstallNumber(const std::wstring& name) {
    DWORD data = 0;
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name.c_str(), RRF_RT_REG_DWORD, nullptr,
                     &data, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return data;
}

bool uninstallKeyExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

std::optional<std::string> fileBytes(const std::wstring& path) {
    // Binary mode keeps \r\n as it is, so contents compare byte for byte. An empty file gives an
    // empty string, not nullopt.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void writeFile(const std::wstring& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

std::vector<std::wstring> folderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().wstring());
    }
    // Directory order is not fixed, so sorting lets tests compare with a literal list. Capitals
    // come before small letters: Veltrum.installed stands before uninstall.exe.
    std::sort(names.begin(), names.end());
    return names;
}

// The shell link object loads the file through its IPersistFile interface, then GetPath gives the
// target. A failed step leaves target empty, and the interfaces obtained are released before COM
// is closed.
std::wstring shortcutTarget(const std::wstring& lnk) {
    std::wstring target;
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t path[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(lnk.c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH))) {
                target = path;
            }
            file->Release();
        }
        link->Release();
    }
    // S_FALSE, for a thread that was already initialised, counts as success and needs its own
    // CoUninitialize; a failed call must not be balanced.
    if (SUCCEEDED(init)) CoUninitialize();
    return target;
}

std::optional<std::wstring> versionString(const std::wstring& exe, const std::wstring& name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(exe.c_str(), 0, size, block.data())) return std::nullopt;
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring query = L"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        length == 0) {
        return std::nullopt;
    }
    return std::wstring(value);
}

std::optional<std::wstring> fixedFileVersion(const std::wstring& exe) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(exe.c_str(), 0, size, block.data())) return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length)) {
        return std::nullopt;
    }
    // Two DWORDs hold four 16-bit parts: MS 0x00020005 and LS 0x00010003 give 2.5.1.3.
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionLS));
}

std::vector<std::string> iconImages(const std::wstring& exe, int group) {
    std::vector<std::string> images;
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return images;
    // Copies the bytes, because the locked pointer is into the module and ends with FreeLibrary. A
    // resource not found gives an empty string.
    const auto bytesOf = [module](LPCWSTR id, LPCWSTR type) {
        HRSRC found = FindResourceW(module, id, type);
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
    };
    if (group != 0) {
        // The group's directory: a 6-byte header, then 14 bytes per image ending in its id.
        const std::string dir = bytesOf(MAKEINTRESOURCEW(group), RT_GROUP_ICON);
        // A directory of two images has 6 + 2 * 14 = 34 bytes: at is 6, then 20, and at 34 the
        // check 48 <= 34 ends the loop. The ids are read at offsets 18 and 32. An empty dir fails
        // the first check, 20 <= 0.
        for (std::size_t at = 6; at + 14 <= dir.size(); at += 14) {
            WORD id = 0;
            std::memcpy(&id, dir.data() + at + 12, sizeof id);
            images.push_back(bytesOf(MAKEINTRESOURCEW(id), RT_ICON));
        }
        FreeLibrary(module);
        return images;
    }
    // EnumResourceNamesW takes a plain function pointer, which a capturing lambda like bytesOf
    // cannot become, so the vector travels through the LONG_PTR instead.
    struct Collect {
        static BOOL CALLBACK name(HMODULE m, LPCWSTR type, LPWSTR id, LONG_PTR out) {
            HRSRC found = FindResourceW(m, id, type);
            HGLOBAL loaded = found ? LoadResource(m, found) : nullptr;
            const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
            if (bytes) {
                reinterpret_cast<std::vector<std::string>*>(out)->emplace_back(
                    bytes, SizeofResource(m, found));
            }
            return TRUE;
        }
    };
    EnumResourceNamesW(module, RT_ICON, Collect::name, reinterpret_cast<LONG_PTR>(&images));
    FreeLibrary(module);
    return images;
}

// Matches by full path, so a copy started from another folder is not taken for the installed one.
std::vector<DWORD> processesOf(const std::wstring& exe) {
    std::vector<DWORD> pids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return pids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        wchar_t path[MAX_PATH];
        DWORD size = MAX_PATH;
        if (QueryFullProcessImageNameW(process, 0, path, &size) && sameFile(path, exe)) {
            pids.push_back(entry.th32ProcessID);
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return pids;
}

std::optional<std::wstring> parentName(DWORD pid) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
    // The snapshot is copied out first, since a parent may stand before or after its child in it.
    std::vector<PROCESSENTRY32W> all;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        all.push_back(entry);
    }
    CloseHandle(snapshot);
    const auto child = std::find_if(all.begin(), all.end(),
                                    [&](const PROCESSENTRY32W& e) { return e.th32ProcessID == pid; });
    if (child == all.end()) return std::nullopt;
    const auto parent = std::find_if(all.begin(), all.end(), [&](const PROCESSENTRY32W& e) {
        return e.th32ProcessID == child->th32ParentProcessID;
    });
    // The child's entry keeps its parent's id after the parent has ended, so that case ends up
    // here.
    if (parent == all.end()) return std::nullopt;
    return std::wstring(parent->szExeFile);
}

// Finds out by trying, so access lists and elevation both count. folder must end in a backslash,
// as the probe's name is appended to it. Closing the handle deletes the probe, leaving the
// folder's listing unchanged.
bool canWrite(const std::wstring& folder) {
    const std::wstring probe = folder + L"probe-" + std::to_wstring(GetCurrentProcessId());
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Has a helper program open or close the folder for writing. With no process handle to wait on,
// the helper's end is seen by a marker file, whose path it gets as its last argument; the wait is
// limited to ten seconds.
bool protect(const std::wstring& folder, bool on) {
    const std::wstring helper = fullPath(driverFolder() + L"..\\..\\tests\\dist\\protect");
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring done =
        std::wstring(temp) + L"protect-" + std::to_wstring(GetCurrentProcessId()) + L".done";
    // A marker left by an earlier call would end the wait before the helper has done its work.
    DeleteFileW(done.c_str());
    // No backslash before a closing quote: it would escape it.
    const std::wstring bare = folder.substr(0, folder.find_last_not_of(L'\\') + 1);
    std::wstring commandLine = L"\"" + helper + L"\" " + (on ? L"on" : L"off") + L" \"" + bare +
                               L"\" \"" + done + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // A Unix program: Wine starts it and gives back no handle to wait on.
    if (!CreateProcessW(helper.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        return false;
    }
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    const bool finished = e2e::waitFor([&] { return exists(done); }, 10000);
    DeleteFileW(done.c_str());
    // Closing needs a failed probe, opening a successful one: a marker without the effect gives
    // false.
    return finished && canWrite(folder) != on;
}

// The program starts in the temp folder, so a file it writes relative to the current directory
// does not land beside its exe. The process handle stays open and is passed to RunningProgram.
std::unique_ptr<e2e::RunningProgram> start(const std::wstring& exe) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, temp,
                        &si, &pi)) {
        return nullptr;
    }
    CloseHandle(pi.hThread);
    return std::make_unique<e2e::RunningProgram>(pi.dwProcessId, pi.hProcess);
}

// The order matters: Windows does not delete the exe of a running program, so processes end first,
// and the folder is opened for writing before it is removed. Failures are ignored, as a test may
// have stopped halfway or installed nothing.
void removeEverything() {
    for (DWORD pid : processesOf(installedExe())) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
            TerminateProcess(process, 1);
            // TerminateProcess returns before the process is gone; without this wait its exe could
            // still be in use below.
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    ClipCursor(nullptr);
    if (exists(installFolder())) protect(installFolder(), false);
    removeFolder(knownFolder(CSIDL_PROGRAM_FILES) + L"\\Pemberlo");
    DeleteFileW(startMenuShortcut().c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
    e2e::deleteRunValue(kRunValue);
    removeFolder(knownFolder(CSIDL_LOCAL_APPDATA) + L"\\Pemberlo");
}

}  // namespace veltrum::dist
