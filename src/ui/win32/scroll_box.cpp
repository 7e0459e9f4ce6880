// The window of a ScrollBox: paints its windowless descendants with the scroll offset, parents
// its native descendants, and scrolls with its scroll bar and the mouse wheel.
#include <windows.h>
// after windows.h
#include <windowsx.h>

#include <algorithm>

#include "ui/win32/form_window.h"
#include "ui/win32/guard.h"

namespace veltrum::ui::win32 {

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
        case WM_VSCROLL: {
            int y = box.scrollY();
            const int line = std::max(1, box.wheelStep / 2), page = std::max(1, box.height());
            switch (LOWORD(wp)) {
                case SB_LINEUP:
                    y -= line;
                    break;
                case SB_LINEDOWN:
                    y += line;
                    break;
                case SB_PAGEUP:
                    y -= page;
                    break;
                case SB_PAGEDOWN:
                    y += page;
                    break;
                case SB_TOP:
                    y = 0;
                    break;
                case SB_BOTTOM:
                    y = box.contentHeight();
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: {
                    // The 32-bit position: wParam carries 16 bits only.
                    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
                    GetScrollInfo(hwnd, SB_VERT, &si);
                    y = si.nTrackPos;
                    break;
                }
                default:
                    return 0;
            }
            box.scrollTo(y);
            return 0;
        }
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
