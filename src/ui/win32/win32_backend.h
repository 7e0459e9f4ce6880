// The Win32 backend of the form toolkit: one window per form, native child windows for the
// controls that take focus or keys, GDI painting of the windowless ones, the message loop,
// timers, popup menus, message boxes and the notification-area icon. Wide (W) calls only.
#pragma once

#include <windows.h>
#include <wtsapi32.h>

#include <functional>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ui/backend.h"
#include "ui/win32/gdi_painter.h"

namespace veltrum::ui::win32 {

class FormWindow;
class TrayIconPeer;

class Win32Backend final : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    std::unique_ptr<FormPeer> createFormPeer(Form& f) override;
    std::unique_ptr<TimerPeer> createTimerPeer(Timer& t) override;
    std::unique_ptr<TrayPeer> createTrayPeer(TrayIcon& t) override;
    void runUntil(const std::function<bool()>& done) override;
    void processMessages() override;
    MenuItem* trackPopup(PopupMenu& m, Point screen) override;
    int messageBox(Form* owner, std::string_view text, std::string_view caption,
                   unsigned flags) override;
    // ChooseColorW, comdlg32 loaded from the system folder for the dialog's time only.
    std::optional<Color> chooseColor(Form* owner, Color initial) override;
    Rect screenWorkArea() override;
    Rect screenWorkAreaPixels() override;
    Size textExtent(std::string_view utf8, const Font& font) override;
    void wake() override;
    void post(std::function<void()> message) override;
    bool listenForSessionLock() override;

    // The hidden top-level window that owns the timers and the tray icons and receives the
    // shell's notifications. It is top-level (not message-only) so that broadcasts such as
    // "TaskbarCreated" reach it.
    HWND window() const { return window_; }
    // The message tray icons call back with, in the NOTIFYICON_VERSION_4 layout. Icons are
    // numbered 1, 2, ... in the order they are created.
    static constexpr UINT kTrayMessage = WM_APP + 1;
    // Posted to the hidden window to make a waiting loop test its condition again.
    static constexpr UINT kWakeMessage = WM_APP + 2;
    // Posted to a form window: create and update its native windows.
    static constexpr UINT kRealizeMessage = WM_APP + 3;
    // Posted to the hidden window: run the queued messages of post().
    static constexpr UINT kPostedMessage = WM_APP + 4;

    // For the peers.
    HINSTANCE instance() const { return instance_; }
    // The common controls library, initialised for the hot-key, tooltip and bar classes; loaded
    // before the first window of those classes is made, and kept while the backend lives.
    void ensureCommonControls();
    FontCache& fonts() { return fonts_; }
    BrushCache& brushes() { return brushes_; }
    void addForm(HWND hwnd, FormWindow* form) { forms_[hwnd] = form; }
    void removeForm(HWND hwnd) { forms_.erase(hwnd); }
    FormWindow* formWindow(HWND topLevel) const;
    unsigned addTimer(Timer& t);
    void removeTimer(unsigned id) { timers_.erase(id); }
    unsigned addTray(TrayIconPeer& t);
    void removeTray(unsigned id) { trays_.erase(id); }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    // Keyboard interface of the forms, then the usual translate and dispatch.
    void dispatch(MSG& msg);
    void quitReceived(const MSG& msg);
    void eachTray(void (TrayIconPeer::*op)());

    HINSTANCE instance_;
    HMODULE commonControls_ = nullptr;
    bool commonControlsLoaded_ = false;
    HWND window_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool sessionNotices_ = false;  // registered for the session's lock and unlock
    bool quit_ = false;
    FontCache fonts_;
    BrushCache brushes_;
    std::unordered_map<HWND, FormWindow*> forms_;
    COLORREF customColors_[16];  // the colour dialog's own row, kept while the program runs
    std::unordered_map<unsigned, Timer*> timers_;
    std::unordered_map<unsigned, TrayIconPeer*> trays_;
    // Messages of post(), queued by any thread, run by the user-interface thread.
    std::mutex postedLock_;
    std::deque<std::function<void()>> posted_;
    unsigned nextTimer_ = 1;
    unsigned nextTray_ = 1;
};

// The style of a message box: one without an owner is task-modal, topmost and takes the
// foreground.
UINT messageBoxStyle(HWND owner, UINT flags);

// The window of a form, made now when the form was never shown (it then lives as long as the
// form).
HWND windowOf(Form& f);
// The window of a form if it has one: nullptr for a form never shown.
HWND existingWindowOf(Form& f);
// The window of a native control, created now if it is not yet; nullptr for a windowless one.
HWND windowOf(Control& c);

}  // namespace veltrum::ui::win32
