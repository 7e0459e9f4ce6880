#include "platform/x11/x11_screens.h"

#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>

namespace veltrum::x11 {
namespace {

// Barrier ends beyond every screen: X coordinates are 16-bit.
constexpr int kBeforeScreen = -1;
constexpr int kBeyondScreen = 32767;

}  // namespace

X11Screens::X11Screens(X11Connection& x) : x_(x) {
    if (x_.hasMonitors())
        XRRSelectInput(x_.display(), x_.root(),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask |
                           RROutputChangeNotifyMask);
    readMonitors();
}

X11Screens::~X11Screens() {
    removeBarriers();
    XFlush(x_.display());
}

void X11Screens::readMonitors() {
    monitors_.clear();
    if (x_.hasMonitors()) {
        int count = 0;
        XRRMonitorInfo* info = XRRGetMonitors(x_.display(), x_.root(), True, &count);
        for (int i = 0; i < count; ++i) {
            const Rect r{info[i].x, info[i].y, info[i].x + info[i].width,
                         info[i].y + info[i].height};
            if (info[i].primary)
                monitors_.insert(monitors_.begin(), r);
            else
                monitors_.push_back(r);
        }
        if (info) XRRFreeMonitors(info);
    }
    if (monitors_.empty()) {
        Screen* s = DefaultScreenOfDisplay(x_.display());
        monitors_.push_back({0, 0, WidthOfScreen(s), HeightOfScreen(s)});
    }
}

bool X11Screens::isScreenChange(const XEvent& e) const {
    return x_.hasMonitors() && (e.type == x_.randrEventBase() + RRScreenChangeNotify ||
                                e.type == x_.randrEventBase() + RRNotify);
}

void X11Screens::screenChanged() {
    // The origin moves with the primary monitor: a confinement keeps its desktop rectangle.
    removeBarriers();
    readMonitors();
    if (confined_) {
        makeBarriers();
        bringPointerBack();
    }
    XFlush(x_.display());
}

void X11Screens::confineCursor(const Rect& r) {
    if (r.width() <= 0 || r.height() <= 0) return;  // refused: the previous one stays
    if (confined_ != r || barriers_[0] == 0) {
        removeBarriers();
        confined_ = r;
        makeBarriers();
    }
    bringPointerBack();
    XFlush(x_.display());
}

void X11Screens::releaseCursor() {
    removeBarriers();
    confined_.reset();
    XFlush(x_.display());
}

void X11Screens::makeBarriers() {
    if (!x_.hasBarriers() || !confined_) return;
    const int dx = monitors_.front().left, dy = monitors_.front().top;
    const int left = confined_->left + dx, right = confined_->right + dx;
    const int top = confined_->top + dy, bottom = confined_->bottom + dy;
    Display* d = x_.display();
    const Window root = x_.root();
    // A barrier at x blocks a pointer moving towards smaller x at x itself, and one moving
    // towards larger x at x - 1: so the right and bottom barriers sit on the exclusive edges.
    barriers_[0] = XFixesCreatePointerBarrier(d, root, left, kBeforeScreen, left, kBeyondScreen,
                                              BarrierPositiveX, 0, nullptr);
    barriers_[1] = XFixesCreatePointerBarrier(d, root, right, kBeforeScreen, right,
                                              kBeyondScreen, BarrierNegativeX, 0, nullptr);
    barriers_[2] = XFixesCreatePointerBarrier(d, root, kBeforeScreen, top, kBeyondScreen, top,
                                              BarrierPositiveY, 0, nullptr);
    barriers_[3] = XFixesCreatePointerBarrier(d, root, kBeforeScreen, bottom, kBeyondScreen,
                                              bottom, BarrierNegativeY, 0, nullptr);
}

void X11Screens::removeBarriers() {
    for (auto& b : barriers_) {
        if (b != 0) XFixesDestroyPointerBarrier(x_.display(), b);
        b = 0;
    }
}

void X11Screens::bringPointerBack() {
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!confined_ ||
        !XQueryPointer(x_.display(), x_.root(), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask))
        return;
    const int dx = monitors_.front().left, dy = monitors_.front().top;
    const int x = std::clamp(rx, confined_->left + dx, confined_->right + dx - 1);
    const int y = std::clamp(ry, confined_->top + dy, confined_->bottom + dy - 1);
    if (x == rx && y == ry) return;
    XWarpPointer(x_.display(), None, x_.root(), 0, 0, 0, 0, x, y);
    ++warpsBack_;
}

Point X11Screens::cursorPos() {
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(x_.display(), x_.root(), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx - monitors_.front().left, ry - monitors_.front().top};
}

Rect X11Screens::toDesktop(const Rect& r) const {
    const int dx = monitors_.front().left, dy = monitors_.front().top;
    return {r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
}

int X11Screens::monitorCount() { return static_cast<int>(monitors_.size()); }

std::optional<Rect> X11Screens::monitorBounds(int index) {
    if (index < 0 || index >= monitorCount()) return std::nullopt;
    return toDesktop(monitors_[static_cast<size_t>(index)]);
}

Size X11Screens::primaryScreenSize() {
    return {monitors_.front().width(), monitors_.front().height()};
}

Rect X11Screens::virtualScreen() {
    Rect all = monitors_.front();
    for (const Rect& m : monitors_) {
        all.left = std::min(all.left, m.left);
        all.top = std::min(all.top, m.top);
        all.right = std::max(all.right, m.right);
        all.bottom = std::max(all.bottom, m.bottom);
    }
    return toDesktop(all);
}

}  // namespace veltrum::x11
