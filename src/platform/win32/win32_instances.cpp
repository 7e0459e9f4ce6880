// One running copy per executable path.
#include "platform/win32/win32_instances.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/instance_claim.h"
#include "platform/win32/handles.h"
#include "platform/win32/text.h"
#include "platform/win32/window_class.h"

namespace veltrum::win32 {
namespace {

constexpr int kWindowSlot = 0;
constexpr int kReceiverSlot = 1;
constexpr DWORD kSectionBytes = 2 * sizeof(uint32_t);

}  // namespace

// Long paths are hashed so the name stays within the system's limit.
std::wstring instanceName(const std::string& exePath) {
    std::wstring folded = toWide(exePath);
    if (!folded.empty()) {
        CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    }
    for (wchar_t& c : folded) {
        if (c == L'\\') c = L'/';
    }
    if (folded.size() > 200) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (wchar_t c : folded) h = (h ^ static_cast<uint16_t>(c)) * 1099511628211ull;
        wchar_t hex[17];
        for (int i = 15; i >= 0; --i, h >>= 4) hex[i] = L"0123456789ABCDEF"[h & 0xF];
        hex[16] = 0;
        folded = hex;
    }
    return L"Local\\Veltrum-" + folded;
}

namespace {

uint32_t readSlot(HANDLE section, int slot) {
    uint32_t value = 0;
    if (!section) return value;
    if (void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, kSectionBytes)) {
        std::memcpy(&value, static_cast<const char*>(view) + slot * sizeof value, sizeof value);
        UnmapViewOfFile(view);
    }
    return value;
}

// The full image path of a process; empty when it cannot be asked (another user's process).
std::wstring imagePath(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
    path.resize(size);
    return path;
}

// Rights for this user alone, whatever the token's default: an elevated copy's objects would
// otherwise grant only the administrators and the system, so the same user's unelevated start
// could not open them and would take itself for the first copy.
class OwnUserSecurity {
public:
    explicit OwnUserSecurity(DWORD access) {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        user_.resize(size);
        const bool read =
            size && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
        CloseHandle(token);
        if (!read) return;
        PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        auto* acl = reinterpret_cast<ACL*>(acl_.data());
        if (!InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) ||
            !AddAccessAllowedAce(acl, ACL_REVISION, access, sid) ||
            !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE)) {
            return;
        }
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        ready_ = true;
    }
    OwnUserSecurity(const OwnUserSecurity&) = delete;
    OwnUserSecurity& operator=(const OwnUserSecurity&) = delete;
    // The token's default rights when the user's own could not be built.
    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : nullptr; }

private:
    std::vector<unsigned char> user_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool ready_ = false;
};

DWORD processOf(HWND window) {
    DWORD pid = 0;
    if (window) GetWindowThreadProcessId(window, &pid);
    return pid;
}

// The named objects of one executable path over the system's calls.
class Win32InstanceObjects final : public InstanceObjects {
public:
    Win32InstanceObjects(const std::wstring& name, HANDLE& mutex, HANDLE& section)
        : name_(name), mutex_(mutex), section_(section) {}

    NamedMutex createMutex() override {
        OwnUserSecurity security(MUTEX_ALL_ACCESS);
        mutex_ = CreateMutexW(security.attributes(), FALSE, name_.c_str());
        const DWORD error = GetLastError();
        if (!mutex_) return error == ERROR_ACCESS_DENIED ? NamedMutex::Refused : NamedMutex::Failed;
        return error == ERROR_ALREADY_EXISTS ? NamedMutex::Existed : NamedMutex::Created;
    }
    bool openSection() override {
        OwnUserSecurity security(SECTION_ALL_ACCESS);
        section_ = CreateFileMappingW(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE,
                                      0, kSectionBytes, (name_ + L"-window").c_str());
        return section_ != nullptr;
    }
    WindowHandle sectionReceiver() override { return liveSlot(kReceiverSlot); }
    WindowHandle sectionWindow() override { return liveSlot(kWindowSlot); }
    WindowHandle findReceiver() override { return toHandle(findCommandReceiver()); }
    WindowHandle findWindow() override {
        // The running copy's windows belong to the process whose receiver answers.
        const DWORD pid = processOf(findCommandReceiver());
        if (!pid) return 0;
        struct Search {
            DWORD pid;
            HWND found;
        } search{pid, nullptr};
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                if (processOf(w) != s->pid || !IsWindowVisible(w)) return TRUE;
                s->found = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return toHandle(search.found);
    }
    bool waitForStart() override {
        if (!until_) until_ = GetTickCount64() + kHandOverWaitMs;
        if (GetTickCount64() >= until_) return false;
        Sleep(50);
        return true;
    }
    void allowForeground(WindowHandle receiver) override {
        if (const DWORD pid = processOf(toHwnd(receiver))) AllowSetForegroundWindow(pid);
    }
    bool handOver(WindowHandle receiver, std::string_view command) override {
        // The sender names a window of its own, by which the receiver checks who sends.
        const HWND own = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!own) return false;
        COPYDATASTRUCT data{};
        data.dwData = kCommandTag;
        data.cbData = static_cast<DWORD>(command.size());
        data.lpData = const_cast<char*>(command.data());
        DWORD_PTR taken = FALSE;
        const LRESULT answered =
            SendMessageTimeoutW(toHwnd(receiver), WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                                reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                kHandOverWaitMs, &taken);
        DestroyWindow(own);
        return answered && taken == TRUE;
    }
    void bringToFront(WindowHandle window) override {
        const HWND other = toHwnd(window);
        if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
        SetForegroundWindow(other);
    }

private:
    WindowHandle liveSlot(int slot) {
        const uint32_t handle = readSlot(section_, slot);
        return handle != 0 && IsWindow(toHwnd(handle)) ? handle : 0;
    }

    const std::wstring& name_;
    HANDLE& mutex_;
    HANDLE& section_;
    ULONGLONG until_ = 0;
};

}  // namespace

std::wstring sectionName(const std::wstring& instance) { return instance + L"-window"; }

std::wstring finalPath(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring final(32768, L'\0');
    const DWORD size = GetFinalPathNameByHandleW(file, final.data(),
                                                 static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    if (size == 0 || size >= final.size()) return path;
    final.resize(size);
    // "\\?\C:\..." and "\\?\UNC\server\share\...": the spellings a user would type.
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + final.substr(8);
    if (final.rfind(L"\\\\?\\", 0) == 0) return final.substr(4);
    return final;
}

bool runsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool read =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    CloseHandle(token);
    return read && elevation.TokenIsElevated != 0;
}

Integrity integrityOf(DWORD pid) {
    Integrity level = Integrity::Untrusted;  // whatever cannot be read is trusted least
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return level;
    HANDLE token = nullptr;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
        std::vector<unsigned char> label(size);
        if (size && GetTokenInformation(token, TokenIntegrityLevel, label.data(), size, &size)) {
            const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid;
            const DWORD rid = *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1);
            level = rid >= SECURITY_MANDATORY_SYSTEM_RID   ? Integrity::System
                    : rid >= SECURITY_MANDATORY_HIGH_RID   ? Integrity::High
                    : rid >= SECURITY_MANDATORY_MEDIUM_RID ? Integrity::Medium
                    : rid >= SECURITY_MANDATORY_LOW_RID    ? Integrity::Low
                                                           : Integrity::Untrusted;
        }
        CloseHandle(token);
    }
    CloseHandle(process);
    return level;
}

HWND findCommandReceiver() {
    for (HWND w = nullptr;
         (w = FindWindowExW(HWND_MESSAGE, w, kCommandReceiverClass, nullptr)) != nullptr;) {
        if (sameExecutableAsUs(w)) return w;
    }
    return nullptr;
}

bool sameExecutableAsUs(HWND window) {
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid) || pid == 0) return false;
    // A window of this very process proves nothing: any program can name one of ours.
    if (pid == GetCurrentProcessId()) return false;
    DWORD theirSession = 0, ourSession = 0;
    if (!ProcessIdToSessionId(pid, &theirSession) ||
        !ProcessIdToSessionId(GetCurrentProcessId(), &ourSession) ||
        theirSession != ourSession) {
        return false;
    }
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    const std::wstring theirs = finalPath(imagePath(process));
    CloseHandle(process);
    const std::wstring ours = finalPath(imagePath(GetCurrentProcess()));
    return !theirs.empty() && !ours.empty() &&
           CompareStringOrdinal(theirs.c_str(), static_cast<int>(theirs.size()), ours.c_str(),
                                static_cast<int>(ours.size()), TRUE) == CSTR_EQUAL;
}

Win32Instances::~Win32Instances() {
    if (receiver_) {
        writeSlot(kReceiverSlot, 0);
        DestroyWindow(receiver_);
    }
    if (instanceWindow_) CloseHandle(instanceWindow_);
    if (instanceMutex_) CloseHandle(instanceMutex_);
}

Claim Win32Instances::claim(const std::string& exePath, std::string_view command) {
    // The file's own path: an 8.3 spelling, a substituted or a mapped drive names the same copy.
    const std::wstring name = instanceName(toUtf8(finalPath(toWide(exePath))));
    Win32InstanceObjects objects(name, instanceMutex_, instanceWindow_);
    return claimInstance(objects, command);
}

void Win32Instances::writeSlot(int slot, uint32_t value) {
    if (!instanceWindow_) return;
    if (void* view = MapViewOfFile(instanceWindow_, FILE_MAP_WRITE, 0, 0, kSectionBytes)) {
        std::memcpy(static_cast<char*>(view) + slot * sizeof value, &value, sizeof value);
        UnmapViewOfFile(view);
    }
}

void Win32Instances::publish(WindowHandle w) { writeSlot(kWindowSlot, w); }

void Win32Instances::listen(std::function<bool(std::string_view)> onCommand) {
    onCommand_ = std::move(onCommand);
    if (receiver_) return;
    registerWindowClass(kCommandReceiverClass, &Win32Instances::receiverProc);
    receiver_ = CreateWindowExW(0, kCommandReceiverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), this);
    if (!receiver_) return;
    // A copy started elevated still takes the commands of its unelevated later starts: the
    // sender's executable and level are checked for every one. Any other copy keeps the
    // system's filter.
    elevated_ = runsElevated();
    if (opensMessageFilter(elevated_)) {
        ChangeWindowMessageFilterEx(receiver_, WM_COPYDATA, MSGFLT_ALLOW, nullptr);
    }
    writeSlot(kReceiverSlot, toHandle(receiver_));
}

LRESULT CALLBACK Win32Instances::receiverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Instances*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_COPYDATA) {
        return self && self->takeCommand(reinterpret_cast<HWND>(wp),
                                         reinterpret_cast<const COPYDATASTRUCT*>(lp))
                   ? TRUE
                   : FALSE;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool Win32Instances::takeCommand(HWND sender, const COPYDATASTRUCT* data) {
    if (!data || data->dwData != kCommandTag || data->cbData == 0 ||
        data->cbData > kMostCommandBytes || !data->lpData || !onCommand_) {
        return false;
    }
    // Another folder's copy, another program or another session's process is never obeyed.
    if (!takesCommandFrom(elevated_, sameExecutableAsUs(sender),
                          elevated_ ? integrityOf(processOf(sender)) : Integrity::Medium)) {
        return false;
    }
    const std::string_view text(static_cast<const char*>(data->lpData), data->cbData);
    // The handler only checks the text and posts the command: nothing escapes it here, but no
    // exception may cross the window procedure.
    try {
        return onCommand_(text);
    } catch (...) {
        return false;
    }
}

}  // namespace veltrum::win32
