// Whole files: read, replace atomically, and text in the system's code page.
#include "platform/win32/win32_files.h"

#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <algorithm>
#include <climits>

#include "util/held_file.h"
#include "platform/win32/text.h"

namespace veltrum::win32 {
namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close() {
        const bool ok = !valid() || CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool Win32Files::exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> Win32Files::read(const std::string& path) {
    Content content = readContent(path);
    if (content.state != Content::State::Read) return std::nullopt;
    return std::move(content.bytes);
}

Files::Content Win32Files::readContent(const std::string& path) {
    // Sharing delete lets another writer replace the file while it is being read.
    FileHandle file(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        // Only a name that is not there is missing; a denied or locked file is there.
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? Content::State::Missing : Content::State::Unreadable, {}};
    }
    const Content unreadable{Content::State::Unreadable, {}};
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return unreadable;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) return unreadable;
        if (got == 0) break;  // the file shrank meanwhile
        done += got;
    }
    bytes.resize(done);
    return {Content::State::Read, std::move(bytes)};
}

namespace {

// What the call that just failed says: a sharing or access error may pass once the program
// holding the file lets go of it.
WriteAttempt failed() {
    switch (GetLastError()) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_ACCESS_DENIED:
            return WriteAttempt::Held;
        default:
            return WriteAttempt::Refused;
    }
}

WriteAttempt replaceOnce(const std::wstring& target, std::string_view bytes) {
    // Wine: Windows refuses to replace a read-only file, but Wine's MoveFileExW replaces it:
    // refuse here so the user's read-only settings stay untouched on both.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return WriteAttempt::Refused;
    }
    const std::wstring temp = target + L".~tmp";
    {
        // Exclusive: a second writer of the same file fails instead of mixing its bytes in.
        FileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return failed();
        const bool written = writeAll(file.get(), bytes) && FlushFileBuffers(file.get());
        if (!file.close() || !written) {
            const WriteAttempt result = failed();
            DeleteFileW(temp.c_str());
            return result;
        }
    }
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const WriteAttempt result = failed();
        DeleteFileW(temp.c_str());
        return result;
    }
    return WriteAttempt::Written;
}

}  // namespace

bool Win32Files::writeAtomically(const std::string& path, std::string_view bytes) {
    const std::wstring target = toWide(path);
    return writeRetryingWhileHeld([&] { return replaceOnce(target, bytes); },
                                  [](int ms) { Sleep(static_cast<DWORD>(ms)); });
}

std::string Win32Files::fromSystemCodePage(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), n);
    return toUtf8(wide);
}

std::optional<std::string> Win32Files::toSystemCodePage(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    const std::wstring wide = toWide(utf8);
    if (wide.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(wide.size());
    // A system whose code page is UTF-8 itself takes every character.
    const UINT codePage = GetACP();
    const bool utf8System = codePage == CP_UTF8;
    BOOL lossy = FALSE;
    // No best fit: a character without its own form must not turn into a look-alike or a '?'.
    const DWORD flags = utf8System ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL* usedDefault = utf8System ? nullptr : &lossy;
    const int n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr,
                                      usedDefault);
    if (n <= 0 || lossy) return std::nullopt;
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), n, nullptr,
                        usedDefault);
    if (lossy) return std::nullopt;
    return bytes;
}

bool Win32Files::canWriteFolder(const std::string& dir) {
    // A scratch file of a name of its own, gone when closed: what a settings write needs.
    const std::wstring probe =
        toWide(dir) + L"Veltrum-" + std::to_wstring(GetCurrentProcessId()) + L".~probe";
    FileHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.valid();
}

bool Win32Files::makeFolder(const std::string& dir) {
    std::wstring wide = toWide(dir);
    while (!wide.empty() && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
    // Parents first: each separator after the drive or share ends a folder to make.
    for (size_t at = wide.find_first_of(L"\\/", 3); at != std::wstring::npos;
         at = wide.find_first_of(L"\\/", at + 1)) {
        CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryW(wide.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::remove(const std::string& path) {
    return DeleteFileW(toWide(path).c_str()) != 0;
}

std::string Win32Files::localAppDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    std::string folder = toUtf8(path);
    if (folder.empty()) return {};
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace veltrum::win32
