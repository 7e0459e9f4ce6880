// One running copy per executable path, over a named mutex and a small shared section; commands
// of later starts reach the running copy as WM_COPYDATA.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/instance_claim.h"

namespace veltrum::win32 {

// What a later start's WM_COPYDATA carries: this tag in dwData and the command's UTF-8 text, at
// most kMostCommandBytes. Anything else is refused.
inline constexpr ULONG_PTR kCommandTag = 0x564C5443;  // "VLTC"
inline constexpr DWORD kMostCommandBytes = 64;
// The running copy's command receiver: a message-only window of this class.
inline constexpr wchar_t kCommandReceiverClass[] = L"VeltrumCommandReceiver";
// How long a later start waits for the running copy: for its receiver while it is still starting,
// then for its answer.
inline constexpr DWORD kHandOverWaitMs = 5000;

class Win32Instances : public InstanceGuard {
public:
    Win32Instances() = default;
    Win32Instances(const Win32Instances&) = delete;
    Win32Instances& operator=(const Win32Instances&) = delete;
    ~Win32Instances() override;

    Claim claim(const std::string& exePath, std::string_view command) override;
    void publish(WindowHandle w) override;
    void listen(std::function<bool(std::string_view)> onCommand) override;

private:
    static LRESULT CALLBACK receiverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool takeCommand(HWND sender, const COPYDATASTRUCT* data);
    void writeSlot(int slot, uint32_t value);

    HANDLE instanceMutex_ = nullptr;
    // A small shared section: the published window, then the command receiver.
    HANDLE instanceWindow_ = nullptr;
    HWND receiver_ = nullptr;
    bool elevated_ = false;
    std::function<bool(std::string_view)> onCommand_;
};

// The names of the mutex and the shared section of the copy that runs from the path: case-folded
// (the file system ignores case), the backslashes that object names reserve replaced.
std::wstring instanceName(const std::string& exePath);
std::wstring sectionName(const std::wstring& instance);

// The path by which the system knows the file: long names, the drive a substituted drive stands
// for, a mapped drive's server and share (GetFinalPathNameByHandleW). The path itself when the
// file cannot be opened.
std::wstring finalPath(const std::wstring& path);

// Whether this process runs elevated (TokenElevation).
bool runsElevated();
// The integrity level of a process's token; the lowest when it cannot be read.
Integrity integrityOf(DWORD pid);

// A command receiver of another process running this executable in this session, found among
// the message-only windows; none when there is no such process.
HWND findCommandReceiver();

// Whether the process that owns the window is another process running the same executable file
// as this process, in this process's session.
bool sameExecutableAsUs(HWND window);

}  // namespace veltrum::win32
