// The toolkit on X11: one X window per form, drawn by the raster painter into the form's picture
// and put on the window by damaged rectangles (MIT-SHM when the server shares memory with us,
// XPutImage otherwise); dialogs as managed windows with the hints a window manager reads, forms
// without a border (the padlock, overlays, the area selection) as override-redirect windows;
// timers and posted work on the X11 event loop.
//
// Still to come: popup menus, message boxes, the tray icon, keyboard input, the colour key and
// click-through (XShape), the cursor shapes, the look of check and radio boxes, the hot-key
// field and the memo.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/raster_painter.h"
// After the toolkit's headers: Xlib's macros (None above all) clash with its names.
#include <X11/Xlib.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_event_loop.h"

// Xlib's None is 0L; the toolkit has enumerators of that name (BorderStyle::None...).
#undef None

namespace veltrum::ui::x11 {

class X11FormPeer;

// The scale from the X resources' Xft.dpi, else 96 x GDK_SCALE, else 96.
int dpiFrom(const char* resourceManager, const char* gdkScale);

class X11Backend final : public Backend {
public:
    // sharedMemory false puts pixels by plain XPutImage even where the server offers MIT-SHM.
    X11Backend(veltrum::x11::X11Connection& x, veltrum::x11::X11EventLoop& loop,
               GlyphSource& glyphs, std::string windowClass = "veltrum", bool sharedMemory = true);
    ~X11Backend() override;

    int dpi() const { return dpi_; }
    // Pixels go to the server through shared memory (false before the first put when it failed).
    bool sharedMemory() const { return shm_; }
    // The X window of a form: 0 before its first showing.
    Window windowOf(const Form& f) const;
    // Puts every damaged part of the forms' windows on the screen (the loop does it before each
    // wait).
    void paintDamaged();

    // Backend
    std::unique_ptr<FormPeer> createFormPeer(Form& f) override;
    std::unique_ptr<TimerPeer> createTimerPeer(Timer& t) override;
    std::unique_ptr<TrayPeer> createTrayPeer(TrayIcon& t) override;
    void runUntil(const std::function<bool()>& done) override;
    void processMessages() override;
    MenuItem* trackPopup(PopupMenu& m, Point screen) override;
    int messageBox(Form* owner, std::string_view text, std::string_view caption,
                   unsigned flags) override;
    Rect screenWorkArea() override;
    Rect screenWorkAreaPixels() override;
    Size textExtent(std::string_view utf8, const Font& font) override;
    void wake() override;
    void post(std::function<void()> message) override;

private:
    friend class X11FormPeer;
    friend class X11TimerPeer;
    using Clock = std::chrono::steady_clock;
    struct Schedule {
        Clock::time_point due;
        int interval;
    };

    void handle(XEvent& e);
    void schedule(Timer& t);
    void unschedule(Timer& t);
    void fireDue();
    void armAlarm();
    Atom atom(const char* name);

    veltrum::x11::X11Connection& x_;
    veltrum::x11::X11EventLoop& loop_;
    GlyphSource& glyphs_;
    std::string windowClass_;
    int dpi_ = 96;
    bool shm_ = false;
    std::function<void(XEvent&)> previousHandler_;
    std::map<Window, X11FormPeer*> windows_;
    std::map<Timer*, Schedule> timers_;
    std::map<std::string, Atom> atoms_;
};

}  // namespace veltrum::ui::x11
