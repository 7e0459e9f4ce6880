#include "platform/win32/win32_window_list.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_dwm.h"
#include "platform/win32/text.h"

namespace veltrum::win32 {

namespace {

// A buffer of 255 characters holds at most 254 and the terminating zero.
constexpr int kTextBuffer = 255;
// The longest path the system hands out, with its terminating zero.
constexpr DWORD kPathBuffer = 32768;

BOOL CALLBACK collect(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<WindowHandle>*>(lp)->push_back(toHandle(hwnd));
    return TRUE;
}

// The icon drawn at its own size on white.
std::optional<IconPicture> drawIcon(HICON icon, Size fallback) {
    Size size = fallback;
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
        BITMAP bm{};
        if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
            size = {bm.bmWidth, bm.bmHeight};
        } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
            size = {bm.bmWidth, bm.bmHeight / 2};  // the mask holds the AND and XOR halves
        }
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    if (size.width <= 0 || size.height <= 0) size = fallback;
    IconPicture picture{size, std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height,
                                                    0xFFFFFFFFu)};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size.width;
    bi.bmiHeader.biHeight = -size.height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        HGDIOBJ old = SelectObject(dc, dib);
        auto* px = static_cast<uint32_t*>(bits);
        std::fill(px, px + picture.pixels.size(), 0x00FFFFFFu);
        // Width and height 0: the icon's own size.
        DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        GdiFlush();
        for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = px[i] | 0xFF000000u;
        SelectObject(dc, old);
    }
    if (dib) DeleteObject(dib);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
}

}  // namespace

std::vector<WindowHandle> Win32WindowList::topLevelWindows() {
    std::vector<WindowHandle> windows;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string Win32WindowList::windowTitle(WindowHandle w) {
    wchar_t buffer[kTextBuffer] = {};
    const int n = GetWindowTextW(toHwnd(w), buffer, kTextBuffer);
    return toUtf8(std::wstring_view(buffer, n > 0 ? n : 0));
}

std::string Win32WindowList::windowClass(WindowHandle w) {
    wchar_t buffer[kTextBuffer] = {};
    const int n = GetClassNameW(toHwnd(w), buffer, kTextBuffer);
    return toUtf8(std::wstring_view(buffer, n > 0 ? n : 0));
}

WindowHandle Win32WindowList::childWindow(WindowHandle parent, std::string_view className) {
    if (parent == 0) return 0;
    return toHandle(FindWindowExW(toHwnd(parent), nullptr, toWide(className).c_str(), nullptr));
}

uint32_t Win32WindowList::windowProcessId(WindowHandle w) {
    DWORD pid = kNoProcess;  // a failed call leaves it as it was
    GetWindowThreadProcessId(toHwnd(w), &pid);
    return pid;
}

std::string Win32WindowList::processImagePath(uint32_t pid) {
    // The limited right is granted for elevated and protected processes too, where reading the
    // process's memory (PROCESS_VM_READ, which a module look-up needs) is refused.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {};
    std::wstring buffer(kPathBuffer, L'\0');
    DWORD n = kPathBuffer;
    std::string path;
    if (QueryFullProcessImageNameW(process, 0, buffer.data(), &n) && n > 0) {
        path = toUtf8(std::wstring_view(buffer.data(), n));
    }
    CloseHandle(process);
    return path;
}

uint64_t Win32WindowList::processStartTime(uint32_t pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return 0;
    FILETIME created{}, exited{}, kernel{}, user{};
    uint64_t started = 0;
    if (GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        started = (uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
    }
    CloseHandle(process);
    return started;
}

bool Win32WindowList::isCloaked(WindowHandle w) { return win32::isCloaked(toHwnd(w)); }

uint32_t Win32WindowList::ownProcessId() { return GetCurrentProcessId(); }

ShowState Win32WindowList::showState(WindowHandle w) {
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    GetWindowPlacement(toHwnd(w), &p);
    if (p.showCmd == SW_SHOWMAXIMIZED) return ShowState::Maximized;
    if (p.showCmd == SW_SHOWMINIMIZED) return ShowState::Minimized;
    return ShowState::Normal;
}

bool Win32WindowList::canProbe() {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return user && GetProcAddress(user, "PrintWindow");
}

int Win32WindowList::compareText(std::string_view a, std::string_view b) {
    const std::wstring wa = toWide(a), wb = toWide(b);
    const int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(),
                                 static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()));
    return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

std::optional<IconPicture> Win32Icons::windowIcon(WindowHandle w) {
    const HWND h = toHwnd(w);
    DWORD_PTR answer = 0;
    SetLastError(ERROR_SUCCESS);
    if (!SendMessageTimeoutW(h, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             kIconRequestTimeoutMs, &answer)) {
        // A window that does not answer in time has no icon. Any other failure is the system
        // filtering the message to a process with higher rights (an elevated program).
        if (GetLastError() == ERROR_TIMEOUT) return std::nullopt;
        answer = 0;
    }
    auto icon = reinterpret_cast<HICON>(answer);
    // No icon of the window's own, or not told: its class's, read without asking the window.
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICON));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICONSM));
    if (!icon) return std::nullopt;
    // The window keeps its icon: it is drawn, not destroyed.
    return drawIcon(icon, standardIconSize());
}

std::optional<IconPicture> Win32Icons::fileIcon(const std::string& path) {
    HICON icon = ExtractIconW(GetModuleHandleW(nullptr), toWide(path).c_str(), 0);
    if (!icon) return std::nullopt;
    // 1 is the answer for a file that is not an executable, a library or an icon file: it
    // counts as an icon and draws nothing.
    if (reinterpret_cast<uintptr_t>(icon) == 1) {
        const Size s = standardIconSize();
        return IconPicture{s, std::vector<uint32_t>(static_cast<size_t>(s.width) * s.height,
                                                    0xFFFFFFFFu)};
    }
    auto picture = drawIcon(icon, standardIconSize());
    DestroyIcon(icon);
    return picture;
}

Size Win32Icons::standardIconSize() {
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}

// COM (ole32.dll, with combase and rpcrt4 behind it) is loaded at the first folder shown, not
// imported: only the picker's folder button needs it.
bool Win32FolderView::showInFolder(const std::string& path) {
    static const SystemLibrary ole32(L"ole32.dll");
    static const auto coInitialize = ole32.function<decltype(&CoInitializeEx)>("CoInitializeEx");
    static const auto coUninitialize = ole32.function<decltype(&CoUninitialize)>("CoUninitialize");
    const HRESULT com = coInitialize ? coInitialize(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;
    PIDLIST_ABSOLUTE items = ILCreateFromPathW(toWide(path).c_str());
    bool shown = false;
    if (items) {
        shown = SUCCEEDED(SHOpenFolderAndSelectItems(items, 0, nullptr, 0));
        ILFree(items);
    }
    if (SUCCEEDED(com)) coUninitialize();
    return shown;
}

}  // namespace veltrum::win32
