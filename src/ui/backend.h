// What a backend provides to the toolkit: a peer per form, timer and tray icon, the message loop,
// popup menus and message boxes. The Win32 backend lives in ui/win32; tests use a headless one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/control.h"

namespace veltrum::ui {

class Form;
class Timer;
class TrayIcon;
class PopupMenu;
struct MenuItem;

class FormPeer {
public:
    virtual ~FormPeer() = default;
    // c is the form itself or one of its controls. A control added while the form is being built
    // is announced by controlAdded before its own constructor has finished: a peer reads its
    // state no earlier than the next message dispatch or show.
    virtual void changed(Control& c, Change what) = 0;
    // Part of a control's look changed (r in its client pixels): repaint only that.
    virtual void invalidate(Control& c, const Rect& r) {
        (void)r;
        changed(c, Change::Look);
    }
    virtual void controlAdded(Control& c) = 0;
    virtual void controlRemoved(Control& c) = 0;
    virtual void bringToFront() = 0;
    virtual void setFocus(Control& c) = 0;
    // Other top-level windows are disabled while a form is modal.
    virtual void setModal(bool modal) = 0;
    // The system's handle of the form's window, 0 when there is none.
    virtual WindowHandle windowHandle() { return 0; }
    // The size of the form's window around a client area of this size: its caption and borders
    // added, in the form's units.
    virtual Size outerSize(Size client) { return client; }
};

class TimerPeer {
public:
    virtual ~TimerPeer() = default;
    virtual void update() = 0;  // interval or enabled flag changed
};

class TrayPeer {
public:
    virtual ~TrayPeer() = default;
    virtual void update() = 0;  // icon, hint or visibility changed
    // The shell shows the icon as the TrayIcon wants it: false while it refused the icon (its
    // notification area is not ready yet at logon); update() then tries again.
    virtual bool settled() const { return true; }
};

// Message box flags and answers (the values of the system's MB_ and ID constants).
namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kOkCancel = 0x1;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kIconError = 0x10;
inline constexpr unsigned kIconWarning = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr unsigned kTopMost = 0x40000;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<FormPeer> createFormPeer(Form& f) = 0;
    virtual std::unique_ptr<TimerPeer> createTimerPeer(Timer& t) = 0;
    virtual std::unique_ptr<TrayPeer> createTrayPeer(TrayIcon& t) = 0;

    // Dispatches messages until done() is true or the application is ending; nests.
    virtual void runUntil(const std::function<bool()>& done) = 0;
    // Dispatches the messages already waiting, then returns.
    virtual void processMessages() = 0;
    // Shows the menu and returns the item picked, or nullptr.
    virtual MenuItem* trackPopup(PopupMenu& m, Point screen) = 0;
    virtual int messageBox(Form* owner, std::string_view text, std::string_view caption,
                           unsigned flags) = 0;
    // The system's colour dialog, owned by a form, opened on `initial`: the colour the user
    // chose, or nothing when they cancelled it (or the system has no such dialog).
    virtual std::optional<Color> chooseColor(Form* owner, Color initial) {
        (void)owner;
        (void)initial;
        return std::nullopt;
    }
    // The primary screen's work area in 96-DPI units, for centring forms.
    virtual Rect screenWorkArea() = 0;
    // The same in screen pixels, for centring a form that is not scaled.
    virtual Rect screenWorkAreaPixels() { return screenWorkArea(); }
    // The size of a one-line text in a font, in 96-DPI units, for controls sized to their
    // caption.
    virtual Size textExtent(std::string_view utf8, const Font& font) = 0;
    // Wakes a loop waiting in runUntil so that it tests done() again.
    virtual void wake() = 0;
    // Queues a message that the loop (or a nested one) runs on the user-interface thread, after
    // those already waiting. Callable from any thread.
    virtual void post(std::function<void()> message) = 0;
    // Asks the system to report the session's lock and unlock (Application::sessionLockChanged);
    // false when it refused, as it may early at logon. Once granted, asking again does nothing.
    virtual bool listenForSessionLock() { return true; }
};

}  // namespace veltrum::ui
