// One running copy per executable path.
#include "platform/win32/win32_instances.h"

#include <cstdint>
#include <cstring>

#include "platform/win32/handles.h"
#include "platform/win32/text.h"
#include "platform/win32/window_class.h"

namespace veltrum::win32 {
namespace {

constexpr int kWindowSlot = 0;
constexpr int kReceiverSlot = 1;
constexpr DWORD kSectionBytes = 2 * sizeof(uint32_t);

// A kernel object name for the path: case-folded (the file system ignores case), with the
// backslashes that object names reserve for namespaces replaced. Long paths are hashed so the
// name stays within the system's limit.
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

// The receiver of a running copy, waited for while that copy is still starting.
HWND runningReceiver(HANDLE section) {
    const ULONGLONG until = GetTickCount64() + kHandOverWaitMs;
    for (;;) {
        const HWND receiver = toHwnd(readSlot(section, kReceiverSlot));
        if (receiver && IsWindow(receiver)) return receiver;
        if (GetTickCount64() >= until) return nullptr;
        Sleep(50);
    }
}

Claim handOver(HANDLE section, std::string_view command) {
    const HWND receiver = runningReceiver(section);
    if (!receiver) return Claim::NotHandedOver;
    // The sender names a window of its own, by which the receiver checks who sends.
    const HWND own = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    if (!own) return Claim::NotHandedOver;
    COPYDATASTRUCT data{};
    data.dwData = kCommandTag;
    data.cbData = static_cast<DWORD>(command.size());
    data.lpData = const_cast<char*>(command.data());
    DWORD_PTR taken = FALSE;
    const LRESULT answered =
        SendMessageTimeoutW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                            reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                            kHandOverWaitMs, &taken);
    DestroyWindow(own);
    return answered && taken == TRUE ? Claim::HandedOver : Claim::NotHandedOver;
}

}  // namespace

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
    const std::wstring theirs = imagePath(process);
    CloseHandle(process);
    const std::wstring ours = imagePath(GetCurrentProcess());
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
    const std::wstring name = instanceName(exePath);
    instanceMutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    const bool another = instanceMutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
    instanceWindow_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         kSectionBytes, (name + L"-window").c_str());
    if (!another) return Claim::Ours;
    if (!command.empty()) return handOver(instanceWindow_, command);

    const uint32_t handle = readSlot(instanceWindow_, kWindowSlot);
    const HWND other = toHwnd(handle);
    if (handle != 0 && IsWindow(other)) {
        if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
        SetForegroundWindow(other);
    }
    return Claim::BroughtToFront;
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
    // sender's executable is checked for every one.
    ChangeWindowMessageFilterEx(receiver_, WM_COPYDATA, MSGFLT_ALLOW, nullptr);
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
    if (!sameExecutableAsUs(sender)) return false;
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
