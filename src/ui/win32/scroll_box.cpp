// The window of a ScrollBox: paints its windowless descendants with the scroll offset, parents
// its native descendants, and scrolls with its scroll bar and the mouse wheel.
#include <windows.h>
// after windows.h
#include <windowsx.h>

#include <algorithm>

#include "ui/win32/form_window.h"
#include "ui/win32/guard.h"

namespace veltrum::ui::win32 {

namespace {

// Where a scroll bar's request (a line, a page, an end, the thumb dragged) takes the position.
int scrolledTo(HWND hwnd, int bar, WORD request, int pos, int line, int page, int end) {
    line = std::max(1, line);
    page = std::max(1, page);
    switch (request) {
        case SB_LINEUP:  // SB_LINELEFT
            return pos - line;
        case SB_LINEDOWN:  // SB_LINERIGHT
            return pos + line;
        case SB_PAGEUP:
            return pos - page;
        case SB_PAGEDOWN:
            return pos + page;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return end;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The 32-bit position: wParam carries 16 bits only.
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(hwnd, bar, &si);
            return si.nTrackPos;
        }
        default:
            return pos;
    }
}

}  // namespace

LRESULT CALLBACK FormWindow::scrollBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Until its control is known (while the window is created) and while it is destroyed, the
    // window behaves as a plain one.
    Control* c = self && !self->dying_ ? self->natives_.control(hwnd) : nullptr;
    if (!c || c->kind() != ControlKind::ScrollBox) return DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    auto& box = static_cast<ScrollBox&>(*c);
    if (!guarded([&] { result = self->handleScrollBox(hwnd, box, msg, wp, lp); })) result = 0;
    return result;
}

LRESULT FormWindow::handleScrollBox(HWND hwnd, ScrollBox& box, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            mouseInHost(hwnd, box, msg, lp);
            return 0;
        case WM_PAINT:
            paintHost(hwnd, box);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_VSCROLL:
            box.scrollTo(scrolledTo(hwnd, SB_VERT, LOWORD(wp), box.scrollY(), box.wheelStep / 2,
                                    box.viewHeight(), box.contentHeight()));
            return 0;
        case WM_HSCROLL:
            box.scrollXTo(scrolledTo(hwnd, SB_HORZ, LOWORD(wp), box.scrollX(), box.wheelStep / 2,
                                     box.viewWidth(), box.contentWidth()));
            return 0;
        case WM_MOUSEWHEEL:
            box.userWheel(GET_WHEEL_DELTA_WPARAM(wp));
            return 0;
        case WM_MOUSELEAVE:
            mouseLeftHost(hwnd);
            return 0;
        case WM_CAPTURECHANGED:
            capture_ = nullptr;
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wp) == hwnd && LOWORD(lp) == HTCLIENT &&
                setCursorInHost(hwnd, box)) {
                return TRUE;
            }
            break;
        default: {
            LRESULT result = 0;
            if (parentMessage(msg, wp, lp, result)) return result;
            break;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace veltrum::ui::win32
