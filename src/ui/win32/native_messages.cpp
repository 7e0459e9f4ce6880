// What the native child windows tell their parent (clicks, owner drawing, colours) and what
// the form watches in them (the mouse over a button, the focus, the cursor).
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include "ui/form.h"
#include "ui/win32/form_window.h"
#include "ui/win32/guard.h"
#include "ui/win32/native_controls.h"
#include "ui/win32/win32_backend.h"

namespace veltrum::ui::win32 {

bool NativeChildren::parentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_COMMAND: {
            Control* c = control(reinterpret_cast<HWND>(lp));
            if (!c || syncing_) return false;
            const WORD code = HIWORD(wp);
            result = 0;
            const bool button = c->kind() == ControlKind::Button ||
                                c->kind() == ControlKind::CheckBox ||
                                c->kind() == ControlKind::RadioButton;
            if (button && code == BN_CLICKED) {
                // A radio button taking the focus unchecked tells a click: the focus alone
                // (an arrow or Tab from a control beside the group) checks nothing here.
                if (c == focusArriving_) return true;
                c->userClick();  // a check box toggles; BM_SETCHECK follows from its change
            } else if (c->kind() == ControlKind::HotKeyEdit && code == EN_CHANGE) {
                const auto value = static_cast<WORD>(
                    SendMessageW(reinterpret_cast<HWND>(lp), HKM_GETHOTKEY, 0, 0));
                static_cast<HotKeyEdit*>(c)->userSetHotKey(fromHotKeyControl(value));
            }
            return true;
        }
        case WM_DRAWITEM: {
            const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            Control* c = d->CtlType == ODT_BUTTON ? control(d->hwndItem) : nullptr;
            if (!c || c->kind() != ControlKind::Button) return false;
            drawButton(static_cast<Button&>(*c), *d);
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN: {
            Control* c = control(reinterpret_cast<HWND>(lp));
            if (!c) return false;
            Color back;
            if (c->kind() == ControlKind::CheckBox || c->kind() == ControlKind::RadioButton) {
                // A check box shows its parent's colour around its caption, as a label does.
                back = c->parent() ? c->parent()->color() : c->color();
            } else if (c->kind() == ControlKind::Memo) {
                back = c->color();
            } else {
                return false;
            }
            const auto dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, c->font().color);
            SetBkColor(dc, back);
            result = reinterpret_cast<LRESULT>(owner_.backend().brushes().get(back));
            return true;
        }
        default:
            return false;
    }
}

void NativeChildren::drawButton(Button& b, const DRAWITEMSTRUCT& d) {
    // The system's pushed state is the pressed look.
    painting_ = &b;
    b.setPressed((d.itemState & ODS_SELECTED) != 0);
    painting_ = nullptr;
    const RECT& r = d.rcItem;
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC buffer = buffer_.begin(d.hDC, width, height);
    HDC dc = buffer ? buffer : d.hDC;
    {
        GdiPainter painter(dc, owner_.backend().fonts(), owner_.scale());
        painter.setOrigin(buffer ? 0 : r.left, buffer ? 0 : r.top);
        b.paint(painter);
    }
    if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) {
        const int inset = owner_.scale().px(3);
        HPEN pen = CreatePen(PS_DOT, 1, b.focusRect);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        const int x = buffer ? 0 : r.left, y = buffer ? 0 : r.top;
        SetBkMode(dc, TRANSPARENT);
        Rectangle(dc, x + inset, y + inset, x + width - inset, y + height - inset);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    if (buffer) BitBlt(d.hDC, r.left, r.top, width, height, buffer, 0, 0, SRCCOPY);
}

LRESULT CALLBACK NativeChildren::childProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const auto proc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kPropProc));
    auto* owner = static_cast<FormWindow*>(GetPropW(hwnd, kPropForm));
    if (!proc) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        RemovePropW(hwnd, kPropProc);
        RemovePropW(hwnd, kPropForm);
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        return CallWindowProcW(proc, hwnd, msg, wp, lp);
    }
    if (!owner || owner->dying()) return CallWindowProcW(proc, hwnd, msg, wp, lp);
    LRESULT result = 0;
    if (!guarded([&] { result = owner->natives().handleChild(hwnd, msg, wp, lp, proc); })) {
        result = 0;
    }
    return result;
}

LRESULT NativeChildren::handleChild(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WNDPROC proc) {
    Control* c = control(hwnd);
    if (!c) return CallWindowProcW(proc, hwnd, msg, wp, lp);
    switch (msg) {
        case WM_MOUSEMOVE:
            if (c->kind() == ControlKind::Button && !static_cast<Button*>(c)->hot()) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
                static_cast<Button*>(c)->setHot(true);
            }
            break;
        case WM_MOUSELEAVE:
            if (c->kind() == ControlKind::Button) static_cast<Button*>(c)->setHot(false);
            break;
        case WM_SETFOCUS: {
            const Control* const before = focusArriving_;
            if (c->kind() == ControlKind::RadioButton) focusArriving_ = c;
            const LRESULT result = CallWindowProcW(proc, hwnd, msg, wp, lp);
            focusArriving_ = before;
            owner_.focusChanged(*c);
            return result;
        }
        case WM_SETCURSOR:
            if (HCURSOR cursor = systemCursor(c->cursor());
                cursor && reinterpret_cast<HWND>(wp) == hwnd) {
                SetCursor(cursor);
                return TRUE;
            }
            break;
        case WM_GETDLGCODE:
            // Tab leaves a read-only memo instead of staying in it.
            if (c->kind() == ControlKind::Memo && static_cast<Memo*>(c)->readOnly) {
                return CallWindowProcW(proc, hwnd, msg, wp, lp) & ~LRESULT{DLGC_WANTALLKEYS};
            }
            break;
        default:
            break;
    }
    return CallWindowProcW(proc, hwnd, msg, wp, lp);
}

}  // namespace veltrum::ui::win32
