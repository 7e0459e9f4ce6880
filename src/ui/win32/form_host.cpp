// What the form's window and its scroll boxes' windows do for the windowless controls they
// hold: double-buffered painting, mouse input, the cursor and tooltips.
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>

#include "platform/win32/text.h"
#include "ui/win32/form_window.h"
#include "ui/win32/win32_backend.h"

namespace veltrum::ui::win32 {

namespace {

// EndPaint also when painting throws, or the window would be asked to paint forever.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    const RECT& area() const { return ps_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Parents before children, each clipped to its rectangle (and its parent's), the painter's
// origin at its top-left corner. Native controls paint themselves, and so do their children.
void paintChildren(GdiPainter& painter, HDC dc, const Scale& s, const Control& parent, Point origin,
                   const RECT& clip) {
    const auto* box = parent.kind() == ControlKind::ScrollBox
                          ? static_cast<const ScrollBox*>(&parent)
                          : nullptr;
    const Point scroll{box ? box->scrollX() : 0, box ? box->scrollY() : 0};
    for (const Control* c : parent.children()) {
        if (!c->visible() || c->isNative()) continue;
        const Point o{origin.x + c->left() - scroll.x, origin.y + c->top() - scroll.y};
        const RECT r = s.px(Rect{o.x, o.y, o.x + c->width(), o.y + c->height()});
        const RECT cut = intersect(clip, r);
        if (isEmpty(cut)) continue;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, cut.left, cut.top, cut.right, cut.bottom);
        painter.setOrigin(r.left, r.top);
        c->paint(painter);
        RestoreDC(dc, saved);
        paintChildren(painter, dc, s, *c, o, cut);
    }
}

// The control whose hint shows for c: c or its nearest windowless ancestor with one.
const Control* hintOwner(const Control* c) {
    for (; c; c = c->parent()) {
        if (!c->hint().empty()) return c;
        if (c->isNative() || c->kind() == ControlKind::Form) return nullptr;
    }
    return nullptr;
}

}  // namespace

void FormWindow::paintHost(HWND hwnd, const Control& host) {
    PaintScope paint(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT area = intersect(paint.area(), client);
    if (isEmpty(area)) return;
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC buffer = buffer_.begin(paint.dc(), width, height);
    HDC dc = buffer ? buffer : paint.dc();
    // The buffer's (0, 0) is the area's top-left: everything is drawn in client coordinates.
    if (buffer) SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    {
        GdiPainter painter(dc, backend_.fonts(), scale());
        SetBkColor(dc, host.color());
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
        paintChildren(painter, dc, scale(), host, Point{}, area);
    }
    if (buffer) {
        SetViewportOrgEx(buffer, 0, 0, nullptr);
        BitBlt(paint.dc(), area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
    }
}

// The windowless control at p (host client units): the deepest one under the point, or the
// nearest windowless ancestor of a native control there (its window did not take the input,
// being disabled); the host itself when there is none.
Control* FormWindow::windowlessAt(Control& host, Point p) {
    Control* hit = host.hitTest(p);
    if (!hit) return &host;
    Control* target = hit;
    for (Control* n = hit; n && n != &host; n = n->parent()) {
        if (n->isNative()) target = n->parent();
    }
    return target ? target : &host;
}

void FormWindow::mouseInHost(HWND hwnd, Control& host, UINT msg, LPARAM lp) {
    const Scale s = scale();
    const Point p{s.units(GET_X_LPARAM(lp)), s.units(GET_Y_LPARAM(lp))};
    MouseButton button = MouseButton::Left;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) button = MouseButton::Right;
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) button = MouseButton::Middle;
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    const bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;

    // While a button is held the pressed control gets the input, wherever the mouse is.
    Control* target = capture_ && !down ? capture_ : windowlessAt(host, p);
    const Point o = offsetIn(*target, host);
    const Point local{p.x - o.x, p.y - o.y};
    if (down) {
        SetCapture(hwnd);
        capture_ = target;
        captureButton_ = button;
        target->userMouseDown(button, local);
    } else if (up) {
        if (capture_ && button == captureButton_) {
            capture_ = nullptr;
            ReleaseCapture();
        }
        target->userMouseUp(button, local);
    } else {
        hoverChanged(hwnd, capture_ ? capture_ : target);
        target->userMouseMove(local);
    }
}

HCURSOR systemCursor(Cursor shape) {
    // In the order of Cursor; the default has no shape of its own.
    static const wchar_t* const shapes[] = {nullptr,   IDC_ARROW,   IDC_CROSS, IDC_HAND,
                                            IDC_IBEAM, IDC_WAIT, IDC_SIZEALL, IDC_NO};
    const auto i = static_cast<size_t>(shape);
    if (i >= std::size(shapes) || !shapes[i]) return nullptr;
    return LoadCursorW(nullptr, shapes[i]);  // a shared system cursor: never destroyed
}

bool FormWindow::setCursorInHost(HWND hwnd, Control& host) {
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(hwnd, &pt);
    const Scale s = scale();
    const Control* target = windowlessAt(host, {s.units(pt.x), s.units(pt.y)});
    HCURSOR cursor = systemCursor(target->cursor());
    if (!cursor) return false;
    SetCursor(cursor);
    return true;
}

void FormWindow::mouseLeftHost(HWND hwnd) {
    if (hoverWindow_ == hwnd) hoverChanged(nullptr, nullptr);
}

void FormWindow::hoverChanged(HWND hostWindow, Control* now) {
    if (now == hover_ && hostWindow == hoverWindow_) return;
    const Control* before = hintOwner(hover_);
    hover_ = now;
    hoverWindow_ = hostWindow;
    if (hostWindow) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hostWindow, 0};
        TrackMouseEvent(&track);
    }
    // Another hint under the mouse: the tip shows it after the usual delay.
    if (tooltip_ && hintOwner(now) != before) {
        SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
        SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
    }
}

// One tool per window (the form's, its scroll boxes' and the native controls'); the text is
// asked for when the tip shows, from the control under the mouse.
void FormWindow::updateTooltips() {
    if (!tooltip_ && !natives_.hasHints() && form_.hint().empty()) return;
    if (!tooltip_) {
        backend_.ensureCommonControls();
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   backend_.instance(), nullptr);
        if (!tooltip_) return;
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, scale().px(400));
    }
    std::vector<HWND> windows = natives_.windows();
    windows.push_back(hwnd_);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // accepted by every comctl32 version
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    for (HWND h : windows) {
        if (std::find(tools_.begin(), tools_.end(), h) != tools_.end()) continue;
        tool.uId = reinterpret_cast<UINT_PTR>(h);
        if (SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
            tools_.push_back(h);
        }
    }
    std::erase_if(tools_, [&](HWND h) {
        if (std::find(windows.begin(), windows.end(), h) != windows.end()) return false;
        tool.uId = reinterpret_cast<UINT_PTR>(h);
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return true;
    });
}

bool FormWindow::parentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_NOTIFY && tooltip_) {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
            const HWND tool = reinterpret_cast<HWND>(header->idFrom);
            const Control* c = natives_.control(tool);
            if (!c || c->kind() == ControlKind::ScrollBox) {
                c = hoverWindow_ == tool ? hover_ : tool == hwnd_ ? &form_ : c;
            }
            const Control* owner = hintOwner(c);
            tipText_ = owner ? veltrum::win32::toWide(owner->hint()) : std::wstring();
            info->lpszText = tipText_.data();
            info->hinst = nullptr;
            result = 0;
            return true;
        }
    }
    return natives_.parentMessage(msg, wp, lp, result);
}

}  // namespace veltrum::ui::win32
