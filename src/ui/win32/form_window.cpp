#include "ui/win32/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/handles.h"
#include "platform/win32/text.h"
#include "ui/application.h"
#include "ui/win32/guard.h"
#include "ui/win32/win32_backend.h"

namespace veltrum::ui::win32 {

using veltrum::win32::toWide;

namespace {

constexpr wchar_t kFormClass[] = L"VeltrumForm";

bool isMouseMessage(UINT msg) {
    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            return true;
        default:
            return false;
    }
}

}  // namespace

extern const wchar_t kScrollBoxClass[] = L"VeltrumScrollBox";

void registerFormClasses(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &FormWindow::windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);  // fails harmlessly when a second backend registers it again

    wc.style = 0;
    wc.lpfnWndProc = &FormWindow::scrollBoxProc;
    wc.hIcon = nullptr;
    wc.lpszClassName = kScrollBoxClass;
    RegisterClassExW(&wc);
}

// The window itself waits for the form's first showing (or for someone asking for its handle):
// a program whose many forms mostly stay hidden makes no window, font or buffer for them.
FormWindow::FormWindow(Win32Backend& backend, Form& form)
    : backend_(backend), form_(form), natives_(*this) {}

FormWindow::~FormWindow() {
    dying_ = true;
    for (HWND h : disabledByModal_) {
        if (IsWindow(h)) EnableWindow(h, TRUE);
    }
    if (!hwnd_) return;
    backend_.removeForm(hwnd_);
    DestroyWindow(hwnd_);  // its children and its tooltip window with it
}

HWND FormWindow::ensureWindow() {
    if (hwnd_ || dying_) return hwnd_;
    // Owned by the backend's hidden window, as every window of the program is: an owned window
    // gets no taskbar button and no task-switcher entry (the hidden owner is a tool window).
    // The owner is fixed when the window is made.
    HWND h = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0,
                             0, 0, 0, backend_.window(), nullptr, backend_.instance(), this);
    if (!h) throw std::runtime_error("Unable to create a window.");
    hwnd_ = h;
    if (const UINT dpi = GetDpiForWindow(hwnd_)) windowDpi_ = static_cast<int>(dpi);
    backend_.addForm(hwnd_, this);
    // What the form was given before its window existed.
    if (!form_.caption().empty()) SetWindowTextW(hwnd_, toWide(form_.caption()).c_str());
    if (!form_.enabled()) EnableWindow(hwnd_, FALSE);
    applyStyle();
    if (realizePending_) {
        realizePending_ = false;
        scheduleRealize();
    }
    return hwnd_;
}

WindowHandle FormWindow::windowHandle() { return veltrum::win32::toHandle(ensureWindow()); }

Scale FormWindow::scale() const {
    return Scale{form_.scaled ? windowDpi_ : USER_DEFAULT_SCREEN_DPI};
}

// --- changes from the toolkit ---

void FormWindow::controlAdded(Control& c) {
    if (dying_) return;
    natives_.added(c);
    scheduleRealize();
}

void FormWindow::controlRemoved(Control& c) {
    if (dying_) return;
    natives_.removed(c);
    // Windowless controls below c are orphans now and may be freed without notice.
    capture_ = nullptr;
    hover_ = nullptr;
    hoverWindow_ = nullptr;
    repaintAll_ = true;  // c is gone from whichever window painted it
    scheduleRealize();
}

// Changes are applied to the native windows at once when cheap; what touches many windows
// (moving the native controls of a scrolled box, repainting) waits for the realize message, so
// that a burst of changes (a list of 500 rows laid out again) costs one pass.
void FormWindow::changed(Control& c, Change what) {
    if (dying_) return;
    if (&c == &form_) {
        formChanged(what);
        return;
    }
    const bool native = c.isNative();
    // A scroll box's scroll bar waits too: drawing it costs milliseconds under Wine, and a list
    // laid out again scrolls once per row.
    if (native && what != Change::Scroll) natives_.update(c);
    if (!native || what == Change::Bounds || what == Change::Visible) {
        repaint(hostWindow(c));
    }
    if (what == Change::Scroll) repaint(natives_.handle(c));
    // Native windows below c move or hide with it; a label sized to its text is measured again.
    const bool layout = what == Change::Bounds || what == Change::Visible ||
                        what == Change::Enabled || what == Change::Hint || what == Change::Scroll;
    if (layout || (!native && (what == Change::Caption || what == Change::Look))) {
        scheduleRealize();
    }
}

void FormWindow::repaint(HWND h) {
    if (!h) return;
    if (std::find(toRepaint_.begin(), toRepaint_.end(), h) == toRepaint_.end()) {
        toRepaint_.push_back(h);
    }
    scheduleRealize();
}

void FormWindow::flushRepaints() {
    if (repaintAll_) {
        toRepaint_.push_back(hwnd_);
        for (HWND h : natives_.scrollBoxWindows()) toRepaint_.push_back(h);
        repaintAll_ = false;
    }
    for (HWND h : toRepaint_) {
        if (IsWindow(h)) InvalidateRect(h, nullptr, FALSE);
    }
    toRepaint_.clear();
}

void FormWindow::formChanged(Change what) {
    if (!hwnd_) {
        // Until the first showing the form's state is all there is: the window reads it when it
        // is made.
        if (what == Change::Visible && form_.visible()) ensureWindow();
        if (!hwnd_) return;
    }
    switch (what) {
        case Change::Bounds:
            if (!fromWindow_) applyBounds();
            break;
        case Change::Visible:
            if (form_.visible()) {
                realize();
                ShowWindow(hwnd_, form_.activateOnShow ? SW_SHOW : SW_SHOWNOACTIVATE);
            } else {
                ShowWindow(hwnd_, SW_HIDE);
            }
            break;
        case Change::Enabled:
            EnableWindow(hwnd_, form_.enabled());
            break;
        case Change::Caption:
            SetWindowTextW(hwnd_, toWide(form_.caption()).c_str());
            break;
        case Change::Look:
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            break;
        case Change::Style:
            applyStyle();
            break;
        default:
            scheduleRealize();
            break;
    }
}

const Control& FormWindow::host(const Control& c) const {
    for (const Control* p = c.parent(); p; p = p->parent()) {
        if (p->kind() == ControlKind::ScrollBox) return *p;
    }
    return form_;
}

HWND FormWindow::hostWindow(const Control& c) {
    const Control& h = host(c);
    HWND window = &h == &form_ ? hwnd_ : natives_.handle(h);
    return window ? window : hwnd_;
}

// Part of a windowless control is painted again, at once (the area selection redraws a few
// pixels of a screen-sized picture at every mouse move).
void FormWindow::invalidate(Control& c, const Rect& r) {
    if (dying_ || !hwnd_) return;
    if (c.isNative() || &c == &form_) {
        changed(c, Change::Look);
        return;
    }
    Rect part = r;
    if (c.kind() == ControlKind::Image) {  // r is in picture pixels
        const auto& image = static_cast<const Image&>(c);
        if (image.stretch) {
            part = {0, 0, c.width(), c.height()};
        } else if (image.center) {
            const int x = (c.width() - image.picture().width()) / 2;
            const int y = (c.height() - image.picture().height()) / 2;
            part = {r.left + x, r.top + y, r.right + x, r.bottom + y};
        }
    }
    const Point o = offsetIn(c, host(c));
    const Scale s = scale();
    const RECT whole = s.px(Rect{o.x, o.y, o.x + c.width(), o.y + c.height()});
    const RECT area = intersect(
        whole, s.px(Rect{o.x + part.left, o.y + part.top, o.x + part.right, o.y + part.bottom}));
    if (!isEmpty(area)) InvalidateRect(hostWindow(c), &area, FALSE);
}

void FormWindow::scheduleRealize() {
    if (!hwnd_) {
        realizePending_ = true;
        return;
    }
    if (realizePosted_) return;
    realizePosted_ = PostMessageW(hwnd_, Win32Backend::kRealizeMessage, 0, 0) != FALSE;
}

// --- realizing ---

void FormWindow::realize() {
    if (realizing_ || dying_ || !ensureWindow()) return;
    realizing_ = true;
    realized_ = true;
    guarded([this] {
        prepareLayout(form_);
        applyStyle();
        natives_.sync();
        updateTooltips();
        flushRepaints();
    });
    realizing_ = false;
}

HWND FormWindow::handleOf(Control& c) {
    if (!c.isNative() || !ensureWindow()) return nullptr;
    if (HWND h = natives_.handle(c)) return h;
    realize();
    if (HWND h = natives_.handle(c)) return h;
    HWND h = nullptr;
    guarded([&] { h = natives_.materialize(c); });  // scrolled far out of view: made now
    return h;
}

// What depends on this window's measures: labels sized to their text, the room scroll boxes
// leave for their scroll bar.
void FormWindow::prepareLayout(Control& parent) {
    for (Control* c : parent.children()) {
        if (c->kind() == ControlKind::Label && static_cast<Label*>(c)->autoSize &&
            !static_cast<Label*>(c)->wordWrap) {
            HDC dc = GetDC(hwnd_);
            Size size;
            {
                GdiPainter measure(dc, backend_.fonts(), scale());
                size = measure.textExtent(c->caption(), c->font());
            }
            ReleaseDC(hwnd_, dc);
            if (size != c->clientSize()) c->setBounds(c->left(), c->top(), size.width, size.height);
        } else if (c->kind() == ControlKind::ScrollBox) {
            const int bar = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(windowDpi_));
            static_cast<ScrollBox*>(c)->setScrollBarWidth(scale().units(bar));
        }
        prepareLayout(*c);
    }
}

FormWindow::Styles FormWindow::styles() const {
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD ex = WS_EX_CONTROLPARENT;
    switch (form_.borderStyle) {
        case BorderStyle::None:
            style |= WS_POPUP;
            break;
        case BorderStyle::Dialog:
            style |= WS_CAPTION | WS_SYSMENU;
            ex |= WS_EX_DLGMODALFRAME;
            break;
        case BorderStyle::Sizeable:
            style |= WS_OVERLAPPEDWINDOW;
            break;
    }
    if (form_.toolWindow) ex |= WS_EX_TOOLWINDOW;
    // The system passes the clicks of a window through only when it is both layered and
    // transparent to the mouse.
    const bool layered = form_.transparentColor || form_.alpha || form_.clickThrough;
    if (layered) ex |= WS_EX_LAYERED;
    if (form_.clickThrough) ex |= WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
    if (form_.topMost) ex |= WS_EX_TOPMOST;
    return {style, ex};
}

Size FormWindow::outerSize(Size client) {
    // Before the window exists: the frame it will get on the system's DPI.
    const int dpi = hwnd_ ? windowDpi_ : static_cast<int>(GetDpiForSystem());
    const Scale s{form_.scaled ? dpi : USER_DEFAULT_SCREEN_DPI};
    RECT r{0, 0, s.px(client.width), s.px(client.height)};
    const Styles st = styles();
    AdjustWindowRectExForDpi(&r, st.style, FALSE, st.ex, static_cast<UINT>(dpi));
    return {s.units(r.right - r.left), s.units(r.bottom - r.top)};
}

void FormWindow::applyStyle() {
    if (!hwnd_) return;
    const auto [style, ex] = styles();
    const bool layered = (ex & WS_EX_LAYERED) != 0;
    if (!styleApplied_ || style != appliedStyle_ || ex != appliedExStyle_) {
        const LONG_PTR kept = GetWindowLongPtrW(hwnd_, GWL_STYLE) &
                              (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
        SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style) | kept);
        const LONG_PTR oldEx = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
        // The topmost bit changes through SetWindowPos only.
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, (ex & ~WS_EX_TOPMOST) | (oldEx & WS_EX_TOPMOST));
        const bool topMostChanges = ((oldEx & WS_EX_TOPMOST) != 0) != form_.topMost;
        placing_ = true;
        SetWindowPos(hwnd_, form_.topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                         (topMostChanges ? 0 : SWP_NOZORDER));
        placing_ = false;
        appliedStyle_ = style;
        appliedExStyle_ = ex;
        styleApplied_ = true;
    }
    if (layered) {
        // A layered window stays invisible until its attributes are set.
        DWORD flags = 0;
        if (form_.transparentColor) flags |= LWA_COLORKEY;
        // Only passing the clicks through: opaque, as a window that is not layered.
        if (form_.alpha || !form_.transparentColor) flags |= LWA_ALPHA;
        SetLayeredWindowAttributes(hwnd_, form_.transparentColor.value_or(0),
                                   form_.alpha.value_or(255), flags);
    }
    applyBounds();
}

SIZE FormWindow::outerSize() const {
    const Scale s = scale();
    RECT r{0, 0, s.px(form_.width()), s.px(form_.height())};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const auto ex = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    AdjustWindowRectExForDpi(&r, style, FALSE, ex, static_cast<UINT>(windowDpi_));
    return {r.right - r.left, r.bottom - r.top};
}

void FormWindow::applyBounds() {
    if (!hwnd_) return;
    const Scale s = scale();
    const int x = s.px(form_.left()), y = s.px(form_.top());
    const SIZE size = outerSize();
    RECT now{};
    GetWindowRect(hwnd_, &now);
    if (now.left == x && now.top == y && now.right - now.left == size.cx &&
        now.bottom - now.top == size.cy) {
        return;
    }
    placing_ = true;
    scaleChangedWhilePlacing_ = false;
    SetWindowPos(hwnd_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (scaleChangedWhilePlacing_) {
        // The placement carried the window onto a monitor of another scale: it stays where it
        // was put and takes the size of the new scale. Its place in the new scale's units is
        // taken back, so that a later placement does not move it.
        const SIZE scaled = outerSize();
        SetWindowPos(hwnd_, nullptr, 0, 0, scaled.cx, scaled.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        boundsFromWindow();
        natives_.sync();
    }
    placing_ = false;
}

// The user (or another program) moved or sized the window.
void FormWindow::boundsFromWindow() {
    if (IsIconic(hwnd_)) return;
    RECT window{}, client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    const Scale s = scale();
    const int x = s.units(window.left), y = s.units(window.top);
    const Rect b{x, y, x + s.units(client.right), y + s.units(client.bottom)};
    if (b == form_.bounds()) return;
    fromWindow_ = true;
    form_.setBounds(b);
    fromWindow_ = false;
    natives_.sync();
}

// The window's monitor has another scale now. The system suggests a rectangle, but that is only
// right when the user dragged the window across: an unscaled form (one unit is one pixel: the
// padlock, the area selection, the frame overlay) keeps its place and size, and a window the
// program itself placed stays where it was put (obeying would misplace it, and moving it back
// can cross the monitors' border again). Both only take the new scale.
void FormWindow::scaleChanged(int dpi, const RECT& suggested) {
    windowDpi_ = dpi;
    if (!form_.scaled) return;
    if (placing_) {
        scaleChangedWhilePlacing_ = true;  // applyBounds resizes once its placement returns
        return;
    }
    const Scale s = scale();
    fromWindow_ = true;
    form_.setBounds(s.units(suggested.left), s.units(suggested.top), form_.width(),
                    form_.height());
    fromWindow_ = false;
    applyBounds();
    natives_.sync();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);  // rare
}

// --- the window procedure ---

LRESULT CALLBACK FormWindow::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->hwnd_ || self->dying_) return DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    // After an exception the message counts as handled: the default (for WM_CLOSE, destroying
    // the window) must not run instead.
    if (!guarded([&] { result = self->handle(msg, wp, lp); })) result = 0;
    return result;
}

LRESULT FormWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (isMouseMessage(msg)) {
        mouseInHost(hwnd_, form_, msg, lp);
        return 0;
    }
    switch (msg) {
        case Win32Backend::kRealizeMessage:
            realizePosted_ = false;
            // A form never shown yet makes its native windows when it shows (or when one is
            // asked for): the program's many hidden forms cost nothing at start-up.
            if (realized_ || IsWindowVisible(hwnd_)) {
                realize();
            } else {
                flushRepaints();
            }
            return 0;
        case WM_CLOSE:
            // The window lives as long as its form: closing only asks the form.
            form_.userClose();
            return 0;
        case WM_ACTIVATE:
            activated(LOWORD(wp) != WA_INACTIVE);
            if (LOWORD(wp) != WA_INACTIVE) form_.userActivate();
            return 0;
        case WM_PAINT:
            paintHost(hwnd_, form_);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            // A click on a window shown without the focus (the padlock) acts without taking it.
            if (!form_.activateOnShow) return MA_NOACTIVATE;
            break;
        case WM_WINDOWPOSCHANGED:
            if (!placing_) boundsFromWindow();
            break;
        case WM_GETMINMAXINFO:
            // The form decides its size, also below the system's minimum for a caption.
            reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {1, 1};
            return 0;
        case WM_DPICHANGED:
            scaleChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_MOUSELEAVE:
            mouseLeftHost(hwnd_);
            return 0;
        case WM_CAPTURECHANGED:
            capture_ = nullptr;
            return 0;
        case WM_MOUSEWHEEL:
            form_.userMouseWheel(GET_WHEEL_DELTA_WPARAM(wp));
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wp) == hwnd_ && LOWORD(lp) == HTCLIENT &&
                setCursorInHost(hwnd_, form_)) {
                return TRUE;
            }
            break;
        case WM_KEYDOWN:
            if (!form_.keyPreview) form_.userKeyDown(static_cast<int>(wp));
            return 0;
        case WM_CHAR:
            if (!form_.keyPreview) form_.userKeyPress(static_cast<char32_t>(wp));
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS;
        default: {
            LRESULT result = 0;
            if (parentMessage(msg, wp, lp, result)) return result;
            break;
        }
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace veltrum::ui::win32
