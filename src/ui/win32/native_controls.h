// The native child windows of a form's controls: owner-drawn buttons, check boxes, radio
// buttons, the hot-key field, the memo and scroll boxes. Created when the form is realized, kept up
// to date as the controls change, destroyed with their controls.
#pragma once

#include <windows.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/control.h"
#include "ui/win32/gdi_painter.h"

namespace veltrum::ui::win32 {

class FormWindow;

class NativeChildren {
public:
    explicit NativeChildren(FormWindow& owner);
    NativeChildren(const NativeChildren&) = delete;
    NativeChildren& operator=(const NativeChildren&) = delete;

    // A control joined the form. Its state is not read here (its constructor has not finished).
    void added(const Control& c);
    // A control left the form (its destructor runs): its window goes, and those of the native
    // controls below it. c is used as a key only.
    void removed(const Control& c);
    // Creates the missing windows and brings every window up to date.
    void sync();
    // Brings the window of one control up to date, if it has one.
    void update(Control& c);

    HWND handle(const Control& c) const;
    Control* control(HWND h) const;
    // The window of c, made now even when c is scrolled far out of view.
    HWND materialize(Control& c);
    std::vector<HWND> scrollBoxWindows() const;
    // Some control of the form has a hint (as of the last sync).
    bool hasHints() const { return hints_; }
    std::vector<HWND> windows() const;

    // What a native child sends its parent window (the form's or a scroll box's): commands,
    // owner drawing and colours. True when handled.
    bool parentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    // The subclass procedure of every native child.
    static LRESULT CALLBACK childProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    // The properties of a subclassed child window: its form's peer, its class's procedure.
    static constexpr wchar_t kPropForm[] = L"Veltrum.Form";
    static constexpr wchar_t kPropProc[] = L"Veltrum.Proc";

    struct Entry {
        HWND hwnd = nullptr;
        ControlKind kind = ControlKind::Button;
        const Control* host = nullptr;          // whose window is the parent
        std::vector<const Control*> ancestors;  // keys only, up to the form
        RECT rect{-1, -1, -1, -1};
        bool visible = false;
        bool enabled = true;
        bool tabStop = false;
        std::string caption;
        HFONT font = nullptr;
        int checked = -1;
        int hotKey = -1;
        int readOnly = -1;
        bool themeOff = false;
        SCROLLINFO scroll{};
        SCROLLINFO scrollX{};
    };

    Entry& ensure(Control& c, const Control& host, const std::vector<const Control*>& path);
    HWND create(Control& c, HWND parent);
    void walk(Control& parent, Control& host, std::vector<const Control*>& path, bool visible,
              bool enabled);
    void apply(Entry& e, Control& c, bool visible, bool enabled);
    // In a scroll box, whether c is within a box's height of the visible part: the windows of
    // controls further out are made when they come near, and hidden (not moved) when they leave,
    // so that scrolling a long list moves a few windows only.
    static bool nearView(const Control& c, const Control& host);
    void applyScroll(Entry& e, ScrollBox& box);
    void drawButton(Button& b, const DRAWITEMSTRUCT& d);
    LRESULT handleChild(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WNDPROC proc);

    FormWindow& owner_;
    std::unordered_map<const Control*, Entry> entries_;
    std::unordered_map<HWND, Control*> controls_;
    std::unordered_set<const Control*> ancestorsOfNatives_;
    BackBuffer buffer_;
    const Control* painting_ = nullptr;  // its look changes while it is drawn: no new paint
    const Control* focusArriving_ = nullptr;  // a radio button taking the focus
    bool syncing_ = false;               // windows changed by us, not by the user
    bool walking_ = false;
    bool hints_ = false;
    UINT_PTR nextId_ = 1000;
};

// Virtual-key code in the low byte, Shift 0x2000, Ctrl 0x4000, Alt 0x8000 <-> the hot-key
// control's value (HOTKEYF_* in the high byte).
WORD toHotKeyControl(uint16_t toolkit);
uint16_t fromHotKeyControl(WORD native);

}  // namespace veltrum::ui::win32
