// The notification-area icon of a TrayIcon: Shell_NotifyIconW with the backend's hidden window
// as the owner that the shell calls back.
#pragma once

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "ui/backend.h"
#include "ui/bitmap.h"

namespace veltrum::ui::win32 {

class Win32Backend;

class TrayIconPeer final : public TrayPeer {
public:
    TrayIconPeer(Win32Backend& backend, TrayIcon& tray);
    ~TrayIconPeer() override;
    TrayIconPeer(const TrayIconPeer&) = delete;
    TrayIconPeer& operator=(const TrayIconPeer&) = delete;

    void update() override;
    // The shell's callback: the event from the low word of lParam.
    void notify(UINT event);
    // The shell (re)started and has no icons: add ours again.
    void taskbarCreated();
    // The screen's scale or the system's metrics changed: the icon is loaded again at the size
    // the notification area now shows.
    void metricsChanged();
    bool settled() const override;

private:
    NOTIFYICONDATAW data(UINT flags) const;
    bool add();
    // Makes the system icon follow the TrayIcon's; returns the icon replaced, to be destroyed
    // once the shell has the new one.
    HICON refreshIcon();

    Win32Backend& backend_;
    TrayIcon& tray_;
    unsigned id_;
    bool added_ = false;
    HICON icon_ = nullptr;
    bool iconKnown_ = false;
    int iconResource_ = 0;
    Bitmap iconPicture_;
};

}  // namespace veltrum::ui::win32
