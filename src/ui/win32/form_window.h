// The peer of a Form: its top-level window, the painting and mouse input of its windowless
// controls (and of those in its scroll boxes), its keyboard interface, tooltips and modality.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/form.h"
#include "ui/win32/gdi_painter.h"
#include "ui/win32/geometry.h"
#include "ui/win32/native_controls.h"

namespace veltrum::ui::win32 {

class Win32Backend;

// Registers the window classes of forms and scroll boxes.
void registerFormClasses(HINSTANCE instance);
extern const wchar_t kScrollBoxClass[];
// The system's standard cursor of a shape; nullptr for the default (the window class's arrow).
HCURSOR systemCursor(Cursor shape);

class FormWindow final : public FormPeer {
public:
    FormWindow(Win32Backend& backend, Form& form);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    void changed(Control& c, Change what) override;
    void invalidate(Control& c, const Rect& r) override;
    void controlAdded(Control& c) override;
    void controlRemoved(Control& c) override;
    void bringToFront() override;
    void setFocus(Control& c) override;
    void setModal(bool modal) override;
    WindowHandle windowHandle() override;
    Size outerSize(Size client) override;

    // The form's window, nullptr until its first showing or a caller asks for it (ensureWindow).
    HWND hwnd() const { return hwnd_; }
    // Makes the window when it does not exist yet, with the form's style, bounds, caption and
    // enabled state; its controls' windows follow when it is realized.
    HWND ensureWindow();
    Form& form() const { return form_; }
    Win32Backend& backend() const { return backend_; }
    bool dying() const { return dying_; }
    NativeChildren& natives() { return natives_; }
    // Units to pixels in this window (1:1 for an unscaled form).
    Scale scale() const;
    // Applies the form's style and bounds and brings the native windows up to date, now.
    void realize();
    // The window of a native control (realized now when needed); nullptr for a windowless one.
    HWND handleOf(Control& c);
    // A keyboard message for some window of this form, before it is dispatched; true when it
    // was consumed.
    bool translateKey(MSG& msg);

    // The windows that paint windowless controls: the form's and its scroll boxes'.
    void paintHost(HWND hwnd, const Control& host);
    void mouseInHost(HWND hwnd, Control& host, UINT msg, LPARAM lp);
    bool setCursorInHost(HWND hwnd, Control& host);
    void mouseLeftHost(HWND hwnd);
    // Messages from native children to their parent window, and tooltip requests.
    bool parentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // A native control got the keyboard focus from the user.
    void focusChanged(Control& c);

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK scrollBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handleScrollBox(HWND hwnd, ScrollBox& box, UINT msg, WPARAM wp, LPARAM lp);
    void formChanged(Change what);
    void scheduleRealize();
    // Paints the window again when the realize message runs (once, however often asked).
    void repaint(HWND h);
    void flushRepaints();
    void prepareLayout(Control& parent);
    struct Styles {
        DWORD style, ex;
    };
    // The window styles the form's fields ask for.
    Styles styles() const;
    void applyStyle();
    void applyBounds();
    // The window's outer size for the form's size at the window's scale.
    SIZE outerSize() const;
    void boundsFromWindow();
    void scaleChanged(int dpi, const RECT& suggested);
    void activated(bool active);
    void updateTooltips();
    void hoverChanged(HWND hostWindow, Control* now);
    Control* windowlessAt(Control& host, Point p);
    // The control whose window paints c (a scroll box or the form), and that window.
    const Control& host(const Control& c) const;
    HWND hostWindow(const Control& c);

    Win32Backend& backend_;
    Form& form_;
    HWND hwnd_ = nullptr;
    NativeChildren natives_;
    BackBuffer buffer_;
    int windowDpi_ = USER_DEFAULT_SCREEN_DPI;
    bool dying_ = false;
    bool realizePosted_ = false;
    bool realizePending_ = false;  // asked for before the window existed
    bool realizing_ = false;
    bool realized_ = false;
    bool repaintAll_ = false;
    std::vector<HWND> toRepaint_;
    bool placing_ = false;     // our own SetWindowPos
    bool scaleChangedWhilePlacing_ = false;
    bool fromWindow_ = false;  // bounds taken from the window: not applied back
    bool focusing_ = false;
    DWORD appliedStyle_ = 0;
    DWORD appliedExStyle_ = 0;
    bool styleApplied_ = false;
    std::vector<HWND> disabledByModal_;
    HWND lastFocus_ = nullptr;
    // Mouse input of windowless controls.
    Control* capture_ = nullptr;
    MouseButton captureButton_ = MouseButton::Left;
    Control* hover_ = nullptr;
    HWND hoverWindow_ = nullptr;
    // Tooltips: one tool per window, the text asked for when shown.
    HWND tooltip_ = nullptr;
    std::vector<HWND> tools_;
    std::wstring tipText_;
};

}  // namespace veltrum::ui::win32
