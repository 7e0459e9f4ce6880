#include "ui/win32/tray_icon.h"

#include <algorithm>
#include <string>

#include "platform/win32/text.h"
#include "ui/tray.h"
#include "ui/win32/gdi_painter.h"
#include "ui/win32/win32_backend.h"

namespace veltrum::ui::win32 {

namespace {

// True when the icon resource holds an image of exactly cx x cy pixels (its group directory,
// where a width or height of 0 means 256).
bool hasImageOfSize(HINSTANCE instance, int resource, int cx, int cy) {
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resource), RT_GROUP_ICON);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const auto* dir = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = found ? SizeofResource(instance, found) : 0;
    if (!dir || size < 6) return false;
    const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
    if (size < 6 + count * sizeof(GroupEntry)) return false;
    const auto* entries = reinterpret_cast<const GroupEntry*>(dir + 6);
    for (WORD i = 0; i < count; ++i) {
        const int w = entries[i].width ? entries[i].width : 256;
        const int h = entries[i].height ? entries[i].height : 256;
        if (w == cx && h == cy) return true;
    }
    return false;
}

// The small icon at the size the notification area shows it on the window's monitor. An image of
// that size in the resource is loaded as it is (LoadImageW); otherwise it is scaled down from a
// larger image rather than up from a smaller one (comctl32's LoadIconWithScaleDown, loaded from
// the system folder at the first such size, since the library costs about 1.4 MB of private
// memory under Wine; the plain LoadImageW without it).
HICON loadSmallIcon(HINSTANCE instance, int resource, HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    const int cx = GetSystemMetricsForDpi(SM_CXSMICON, dpi ? dpi : GetDpiForSystem());
    const int cy = GetSystemMetricsForDpi(SM_CYSMICON, dpi ? dpi : GetDpiForSystem());
    if (!hasImageOfSize(instance, resource, cx, cy)) {
        using LoadFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
        static const LoadFn load = [] {
            HMODULE comctl32 =
                LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            FARPROC proc = comctl32 ? GetProcAddress(comctl32, "LoadIconWithScaleDown") : nullptr;
            return reinterpret_cast<LoadFn>(reinterpret_cast<void (*)()>(proc));
        }();
        HICON icon = nullptr;
        if (load && SUCCEEDED(load(instance, MAKEINTRESOURCEW(resource), cx, cy, &icon)) &&
            icon) {
            return icon;
        }
    }
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_ICON, cx, cy,
                                         LR_DEFAULTCOLOR));
}

}  // namespace

TrayIconPeer::TrayIconPeer(Win32Backend& backend, TrayIcon& tray)
    : backend_(backend), tray_(tray), id_(backend.addTray(*this)) {}

TrayIconPeer::~TrayIconPeer() {
    backend_.removeTray(id_);
    if (added_) {
        NOTIFYICONDATAW d = data(0);
        Shell_NotifyIconW(NIM_DELETE, &d);
    }
    if (icon_) DestroyIcon(icon_);
}

NOTIFYICONDATAW TrayIconPeer::data(UINT flags) const {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof(d);
    d.hWnd = backend_.window();
    d.uID = id_;
    d.uFlags = flags;
    d.uCallbackMessage = Win32Backend::kTrayMessage;
    d.hIcon = icon_;
    const std::wstring tip = veltrum::win32::toWide(tray_.hint());
    const size_t n = std::min(tip.size(), std::size(d.szTip) - 1);
    std::copy_n(tip.begin(), n, d.szTip);
    return d;
}

HICON TrayIconPeer::refreshIcon() {
    const int resource = tray_.iconResource();
    if (iconKnown_ && resource == iconResource_ &&
        (resource != 0 || tray_.iconPicture() == iconPicture_)) {
        return nullptr;
    }
    HICON fresh = nullptr;
    if (resource != 0) {
        fresh = loadSmallIcon(backend_.instance(), resource, backend_.window());
    } else if (!tray_.iconPicture().empty()) {
        fresh = createIcon(tray_.iconPicture());
    }
    iconKnown_ = true;
    iconResource_ = resource;
    iconPicture_ = resource != 0 ? Bitmap{} : tray_.iconPicture();
    HICON old = icon_;
    icon_ = fresh;
    return old;
}

bool TrayIconPeer::add() {
    NOTIFYICONDATAW d = data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    if (!Shell_NotifyIconW(NIM_ADD, &d)) return false;
    d.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &d);
    return true;
}

void TrayIconPeer::update() {
    if (!tray_.visible()) {
        if (added_) {
            NOTIFYICONDATAW d = data(0);
            Shell_NotifyIconW(NIM_DELETE, &d);
            added_ = false;
        }
        return;
    }
    HICON replaced = refreshIcon();
    if (added_) {
        NOTIFYICONDATAW d = data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
        // The shell may have lost the icon without telling (it was restarted, or the icon was
        // removed by someone else): then it is added again.
        if (!Shell_NotifyIconW(NIM_MODIFY, &d)) added_ = false;
    }
    if (!added_) added_ = add();
    if (replaced) DestroyIcon(replaced);
}

bool TrayIconPeer::settled() const { return !tray_.visible() || added_; }

void TrayIconPeer::metricsChanged() {
    iconKnown_ = false;
    if (tray_.visible()) update();
}

void TrayIconPeer::taskbarCreated() {
    added_ = false;
    if (tray_.visible()) update();
}

void TrayIconPeer::notify(UINT event) {
    switch (event) {
        case NIN_SELECT:
        case NIN_KEYSELECT:
            tray_.userClick();
            break;
        case WM_CONTEXTMENU: {
            // The version-4 shell sends WM_CONTEXTMENU after the right button's release (and
            // for the keyboard's menu key); the plain WM_RBUTTONUP before it is left alone.
            POINT p{};
            GetCursorPos(&p);
            tray_.userContextMenu({p.x, p.y});
            break;
        }
        default:
            break;
    }
}

}  // namespace veltrum::ui::win32
