#include "ui/application.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/tray.h"
#include "ui/x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#undef None

namespace veltrum::ui::x11 {

using veltrum::x11::ErrorTrap;

int dpiFrom(const char* resourceManager, const char* gdkScale) {
    if (resourceManager) {
        // One resource a line: "Xft.dpi:\t144".
        const std::string all = resourceManager;
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            const std::string line = all.substr(at, end - at);
            if (line.rfind("Xft.dpi:", 0) == 0) {
                const double dpi = std::atof(line.c_str() + 8);
                if (dpi >= 24 && dpi <= 960) return static_cast<int>(dpi + 0.5);
            }
            at = end + 1;
        }
    }
    if (gdkScale) {
        const int scale = std::atoi(gdkScale);
        if (scale >= 1 && scale <= 10) return 96 * scale;
    }
    return 96;
}

// --- a form's window ---

class X11FormPeer final : public FormPeer {
public:
    X11FormPeer(X11Backend& b, Form& f) : b_(b), f_(f) {}
    ~X11FormPeer() override { destroy(); }

    void changed(Control& c, Change what) override {
        if (&c == &f_) {
            switch (what) {
            case Change::Visible: applyVisible(); return;
            case Change::Bounds: applyBounds(); return;
            case Change::Caption: applyCaption(); return;
            case Change::Style: applyStyle(); return;
            default: break;
            }
        }
        damageControl(c, {0, 0, c.width(), c.height()});
    }
    void invalidate(Control& c, const Rect& r) override { damageControl(c, r); }
    void controlAdded(Control&) override { damageAll(); }
    void controlRemoved(Control&) override { damageAll(); }
    void bringToFront() override {
        if (!window_) return;
        XRaiseWindow(display(), window_);
        if (f_.activateOnShow && !f_.clickThrough && f_.borderStyle != BorderStyle::None) {
            // Asks the window manager to activate it, as a pager asks (source 2).
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window_;
            e.xclient.message_type = b_.atom("_NET_ACTIVE_WINDOW");
            e.xclient.format = 32;
            e.xclient.data.l[0] = 2;
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(display(), b_.x_.root(), False,
                       SubstructureNotifyMask | SubstructureRedirectMask, &e);
        }
    }
    void setFocus(Control& c) override { damageControl(c, {0, 0, c.width(), c.height()}); }
    void setModal(bool modal) override { modal_ = modal; }
    WindowHandle windowHandle() override { return static_cast<WindowHandle>(window_); }

    // From the backend.
    void expose(const Rect& r) { damage(r); }
    void paintDamaged() {
        if (!window_ || !mapped_ || isEmpty(damage_)) return;
        const Rect d = intersection(damage_, {0, 0, picture_.width(), picture_.height()});
        damage_ = {};
        if (isEmpty(d)) return;
        RasterPainter p(picture_, &b_.glyphs_, scale());
        paintForm(f_, p, scale(), d);
        put(d);
    }
    void mouse(XEvent& e) {
        const PixelScale s = scale();
        const int px = e.type == MotionNotify ? e.xmotion.x : e.xbutton.x;
        const int py = e.type == MotionNotify ? e.xmotion.y : e.xbutton.y;
        const Point at{s.units(px), s.units(py)};
        if (e.type == ButtonPress || e.type == ButtonRelease) {
            const unsigned button = e.xbutton.button;
            if (button == 4 || button == 5) {
                if (e.type == ButtonPress) f_.userMouseWheel(button == 4 ? 120 : -120);
                return;
            }
            const MouseButton which = button == 3   ? MouseButton::Right
                                      : button == 2 ? MouseButton::Middle
                                                    : MouseButton::Left;
            // A press goes to the control under the pointer; its release to the same control.
            Control* target = e.type == ButtonPress ? f_.hitTest(at) : pressed_;
            if (!target) target = f_.hitTest(at);
            if (!target) return;
            const Rect r = target->rectInForm();
            const Point local{at.x - r.left, at.y - r.top};
            if (e.type == ButtonPress) {
                pressed_ = target;
                target->userMouseDown(which, local);
            } else {
                pressed_ = nullptr;
                target->userMouseUp(which, local);
            }
            return;
        }
        Control* target = pressed_ ? pressed_ : f_.hitTest(at);
        if (!target) return;
        const Rect r = target->rectInForm();
        target->userMouseMove({at.x - r.left, at.y - r.top});
    }
    void clientMessage(XClientMessageEvent& e) {
        if (e.message_type != b_.atom("WM_PROTOCOLS")) return;
        const Atom what = static_cast<Atom>(e.data.l[0]);
        if (what == b_.atom("WM_DELETE_WINDOW")) {
            f_.userClose();
        } else if (what == b_.atom("_NET_WM_PING")) {
            XEvent reply{};
            reply.xclient = e;
            reply.xclient.window = b_.x_.root();
            XSendEvent(display(), b_.x_.root(), False,
                       SubstructureNotifyMask | SubstructureRedirectMask, &reply);
        }
    }
    void mappedChanged(bool mapped) {
        mapped_ = mapped;
        if (mapped) damageAll();
    }
    void focusIn() { f_.userActivate(); }

private:
    Display* display() const { return b_.x_.display(); }
    PixelScale scale() const { return {f_.scaled ? b_.dpi_ : 96}; }
    bool overrideRedirect() const { return f_.borderStyle == BorderStyle::None; }
    Size pixelSize() const {
        const PixelScale s = scale();
        return {std::max(1, s.px(f_.width())), std::max(1, s.px(f_.height()))};
    }

    void damage(const Rect& r) {
        if (isEmpty(r)) return;
        damage_ = isEmpty(damage_) ? r
                                   : Rect{std::min(damage_.left, r.left), std::min(damage_.top, r.top),
                                          std::max(damage_.right, r.right),
                                          std::max(damage_.bottom, r.bottom)};
    }
    void damageAll() { damage({0, 0, picture_.width(), picture_.height()}); }
    void damageControl(Control& c, const Rect& r) {
        if (!window_) return;
        const PixelScale s = scale();
        const Rect at = c.rectInForm();
        damage({s.px(at.left + r.left), s.px(at.top + r.top), s.px(at.left + r.right),
                s.px(at.top + r.bottom)});
    }

    void create() {
        if (window_) return;
        Display* d = display();
        const Size size = pixelSize();
        const PixelScale s = scale();
        XSetWindowAttributes a{};
        a.override_redirect = overrideRedirect() ? True : False;
        a.background_pixmap = 0;  // None: the server paints no background
        a.bit_gravity = NorthWestGravity;
        a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask;
        window_ = XCreateWindow(d, b_.x_.root(), s.px(f_.left()), s.px(f_.top()),
                                static_cast<unsigned>(size.width),
                                static_cast<unsigned>(size.height), 0, 24, InputOutput,
                                DefaultVisual(d, DefaultScreen(d)),
                                CWOverrideRedirect | CWBackPixmap | CWBitGravity | CWEventMask, &a);
        gc_ = XCreateGC(d, window_, 0, nullptr);
        b_.windows_[window_] = this;
        // Who we are: WM_CLASS, the process, the protocols we answer.
        XClassHint hint{const_cast<char*>(f_.name().c_str()),
                        const_cast<char*>(b_.windowClass_.c_str())};
        XSetClassHint(d, window_, &hint);
        const long pid = getpid();
        XChangeProperty(d, window_, b_.atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        Atom protocols[] = {b_.atom("WM_DELETE_WINDOW"), b_.atom("_NET_WM_PING")};
        XSetWMProtocols(d, window_, protocols, 2);
        applyStyle();
        applyCaption();
        resizePicture();
    }

    void destroy() {
        if (!window_) return;
        releaseShm();
        b_.windows_.erase(window_);
        XFreeGC(display(), gc_);
        XDestroyWindow(display(), window_);
        window_ = 0;
        mapped_ = false;
    }

    void applyStyle() {
        if (!window_) return;
        Display* d = display();
        XSetWindowAttributes a{};
        a.override_redirect = overrideRedirect() ? True : False;
        XChangeWindowAttributes(d, window_, CWOverrideRedirect, &a);
        if (overrideRedirect()) return;
        // A dialog: its type, a fixed size, no taskbar or pager entry, above the program's
        // main window.
        const Atom type = b_.atom("_NET_WM_WINDOW_TYPE_DIALOG");
        XChangeProperty(d, window_, b_.atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
        std::vector<Atom> state = {b_.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                   b_.atom("_NET_WM_STATE_SKIP_PAGER")};
        if (f_.topMost) state.push_back(b_.atom("_NET_WM_STATE_ABOVE"));
        XChangeProperty(d, window_, b_.atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(state.data()),
                        static_cast<int>(state.size()));
        applySizeHints();
        Form* main = app().mainForm();
        if (main && main != &f_ && main->windowHandle()) {
            XSetTransientForHint(d, window_, main->windowHandle());
        }
    }

    void applySizeHints() {
        if (!window_ || overrideRedirect()) return;
        const Size size = pixelSize();
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = PPosition | PMinSize | PMaxSize;
        if (f_.borderStyle == BorderStyle::Sizeable) hints->flags = PPosition;
        hints->min_width = hints->max_width = size.width;
        hints->min_height = hints->max_height = size.height;
        XSetWMNormalHints(display(), window_, hints);
        XFree(hints);
    }

    void applyCaption() {
        if (!window_) return;
        const std::string& title = f_.caption();
        XChangeProperty(display(), window_, b_.atom("_NET_WM_NAME"), b_.atom("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
        XStoreName(display(), window_, title.c_str());
    }

    void applyBounds() {
        if (!window_) return;
        const PixelScale s = scale();
        const Size size = pixelSize();
        applySizeHints();
        XMoveResizeWindow(display(), window_, s.px(f_.left()), s.px(f_.top()),
                          static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
        resizePicture();
    }

    void applyVisible() {
        if (f_.visible()) {
            create();
            XMapRaised(display(), window_);
            if (overrideRedirect()) mappedChanged(true);  // no window manager in between
        } else if (window_) {
            XUnmapWindow(display(), window_);
            if (!overrideRedirect()) {
                // A managed window is withdrawn by telling the window manager (ICCCM 4.1.4).
                XWithdrawWindow(display(), window_, DefaultScreen(display()));
            }
            mapped_ = false;
        }
    }

    void resizePicture() {
        const Size size = pixelSize();
        if (picture_.width() == size.width && picture_.height() == size.height) return;
        picture_ = Bitmap(size.width, size.height, f_.color());
        releaseShm();
        damageAll();
    }

    // --- putting pixels on the window ---

    void releaseShm() {
        if (!image_) return;
        if (shmInfo_.shmaddr) {
            XShmDetach(display(), &shmInfo_);
            XSync(display(), False);
            shmdt(shmInfo_.shmaddr);
        }
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        shmInfo_ = {};
    }

    bool makeShmImage() {
        Display* d = display();
        image_ = XShmCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, nullptr,
                                 &shmInfo_, static_cast<unsigned>(picture_.width()),
                                 static_cast<unsigned>(picture_.height()));
        if (!image_) return false;
        shmInfo_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) *
                                                 image_->height, IPC_CREAT | 0600);
        if (shmInfo_.shmid >= 0) shmInfo_.shmaddr = static_cast<char*>(shmat(shmInfo_.shmid, nullptr, 0));
        if (shmInfo_.shmid < 0 || shmInfo_.shmaddr == reinterpret_cast<char*>(-1)) {
            if (shmInfo_.shmid >= 0) shmctl(shmInfo_.shmid, IPC_RMID, nullptr);
            shmInfo_ = {};
            XDestroyImage(image_);
            image_ = nullptr;
            return false;
        }
        image_->data = shmInfo_.shmaddr;
        shmInfo_.readOnly = True;
        ErrorTrap trap(d);
        XShmAttach(d, &shmInfo_);
        const bool attached = trap.error() == 0;
        // Marked for removal now: it goes when both sides have detached, even after a crash.
        shmctl(shmInfo_.shmid, IPC_RMID, nullptr);
        if (!attached) {
            shmdt(shmInfo_.shmaddr);
            shmInfo_ = {};
            image_->data = nullptr;
            XDestroyImage(image_);
            image_ = nullptr;
            return false;
        }
        return true;
    }

    void put(const Rect& r) {
        Display* d = display();
        if (b_.shm_ && !image_ && !makeShmImage()) b_.shm_ = false;
        if (image_) {
            for (int y = r.top; y < r.bottom; ++y) {
                std::memcpy(image_->data + static_cast<ptrdiff_t>(y) * image_->bytes_per_line +
                                r.left * 4,
                            picture_.row(y) + r.left, static_cast<size_t>(r.width()) * 4);
            }
            XShmPutImage(d, window_, gc_, image_, r.left, r.top, r.left, r.top,
                         static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()), False);
            // The next paint writes into the same memory: wait until the server has read it.
            XSync(d, False);
            return;
        }
        // Without shared memory: the picture's own rows, 0xAARRGGBB as a 24-bit TrueColor
        // visual's 32-bit pixels.
        XImage* image = XCreateImage(d, DefaultVisual(d, DefaultScreen(d)), 24, ZPixmap, 0,
                                     reinterpret_cast<char*>(picture_.pixels().data()),
                                     static_cast<unsigned>(picture_.width()),
                                     static_cast<unsigned>(picture_.height()), 32,
                                     picture_.width() * 4);
        if (!image) return;
        XPutImage(d, window_, gc_, image, r.left, r.top, r.left, r.top,
                  static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()));
        image->data = nullptr;
        XDestroyImage(image);
    }

    X11Backend& b_;
    Form& f_;
    Window window_ = 0;
    GC gc_ = nullptr;
    bool mapped_ = false;
    bool modal_ = false;
    Bitmap picture_;
    Rect damage_{};
    Control* pressed_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo shmInfo_{};
};

// --- timers ---

class X11TimerPeer final : public TimerPeer {
public:
    X11TimerPeer(X11Backend& b, Timer& t) : b_(b), t_(t) {}
    ~X11TimerPeer() override { b_.unschedule(t_); }
    void update() override {
        if (t_.enabled() && t_.interval() > 0) {
            b_.schedule(t_);
        } else {
            b_.unschedule(t_);
        }
    }

private:
    X11Backend& b_;
    Timer& t_;
};

// Not yet: the XEmbed tray icon.
class X11TrayPeer final : public TrayPeer {
public:
    void update() override {}
    bool settled() const override { return false; }
};

// --- the backend ---

X11Backend::X11Backend(veltrum::x11::X11Connection& x, veltrum::x11::X11EventLoop& loop,
                       GlyphSource& glyphs, std::string windowClass, bool sharedMemory)
    : x_(x), loop_(loop), glyphs_(glyphs), windowClass_(std::move(windowClass)) {
    Display* d = x_.display();
    dpi_ = dpiFrom(XResourceManagerString(d), std::getenv("GDK_SCALE"));
    int major = 0, minor = 0;
    Bool pixmaps = False;
    shm_ = sharedMemory && XShmQueryVersion(d, &major, &minor, &pixmaps) == True;
    previousHandler_ = loop_.onEvent;
    loop_.onEvent = [this](XEvent& e) { handle(e); };
    loop_.onAlarm = [this] { fireDue(); };
    loop_.beforeWait = [this] { paintDamaged(); };
}

X11Backend::~X11Backend() {
    loop_.onEvent = previousHandler_;
    loop_.onAlarm = nullptr;
    loop_.beforeWait = nullptr;
    loop_.setAlarm(std::nullopt);
}

Atom X11Backend::atom(const char* name) {
    auto it = atoms_.find(name);
    if (it != atoms_.end()) return it->second;
    const Atom a = XInternAtom(x_.display(), name, False);
    atoms_.emplace(name, a);
    return a;
}

Window X11Backend::windowOf(const Form& f) const {
    for (const auto& [window, peer] : windows_) {
        if (f.peer() == peer) return window;
    }
    return 0;
}

void X11Backend::paintDamaged() {
    for (auto& [window, peer] : windows_) peer->paintDamaged();
}

void X11Backend::handle(XEvent& e) {
    auto it = windows_.find(e.xany.window);
    if (it == windows_.end()) {
        if (previousHandler_) previousHandler_(e);
        return;
    }
    X11FormPeer& peer = *it->second;
    switch (e.type) {
    case Expose:
        peer.expose({e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                     e.xexpose.y + e.xexpose.height});
        break;
    case MapNotify: peer.mappedChanged(true); break;
    case UnmapNotify: peer.mappedChanged(false); break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify: app().handle([&] { peer.mouse(e); }); break;
    case ClientMessage: app().handle([&] { peer.clientMessage(e.xclient); }); break;
    case FocusIn: app().handle([&] { peer.focusIn(); }); break;
    default: break;
    }
}

std::unique_ptr<FormPeer> X11Backend::createFormPeer(Form& f) {
    return std::make_unique<X11FormPeer>(*this, f);
}

std::unique_ptr<TimerPeer> X11Backend::createTimerPeer(Timer& t) {
    return std::make_unique<X11TimerPeer>(*this, t);
}

std::unique_ptr<TrayPeer> X11Backend::createTrayPeer(TrayIcon&) {
    return std::make_unique<X11TrayPeer>();
}

void X11Backend::schedule(Timer& t) {
    auto it = timers_.find(&t);
    // Enabling a running timer keeps its phase; a new interval starts a new period.
    if (it != timers_.end() && it->second.interval == t.interval()) return;
    timers_[&t] = {Clock::now() + std::chrono::milliseconds(t.interval()), t.interval()};
    armAlarm();
}

void X11Backend::unschedule(Timer& t) {
    if (timers_.erase(&t)) armAlarm();
}

void X11Backend::armAlarm() {
    std::optional<Clock::time_point> first;
    for (const auto& [timer, s] : timers_) {
        if (!first || s.due < *first) first = s.due;
    }
    loop_.setAlarm(first);
}

void X11Backend::fireDue() {
    const auto now = Clock::now();
    std::vector<Timer*> due;
    for (auto& [timer, s] : timers_) {
        if (s.due > now) continue;
        due.push_back(timer);
        // Missed periods make one firing, not a burst.
        const auto period = std::chrono::milliseconds(s.interval);
        while (s.due <= now) s.due += period;
    }
    for (Timer* t : due) {
        // An earlier handler may have stopped or deleted this one.
        if (timers_.count(t)) app().handle([t] { t->fire(); });
    }
    armAlarm();
}

void X11Backend::runUntil(const std::function<bool()>& done) {
    while (!done() && !app().terminated()) {
        if (!loop_.runOnce()) break;
    }
}

void X11Backend::processMessages() {
    loop_.processPending();
    paintDamaged();
    XFlush(x_.display());
}

// Not yet: menus are override-redirect windows of the next step; until then no item is picked.
MenuItem* X11Backend::trackPopup(PopupMenu&, Point) { return nullptr; }

// Not yet: message boxes become a portable form; until then the box is not shown and the answer
// is the one of its close box (Cancel, or No for Yes/No).
int X11Backend::messageBox(Form*, std::string_view, std::string_view, unsigned flags) {
    return (flags & 0xF) == mb::kYesNo ? mb::kIdNo : (flags & 0xF) == mb::kOk ? mb::kIdOk
                                                                               : mb::kIdCancel;
}

Rect X11Backend::screenWorkAreaPixels() {
    Display* d = x_.display();
    const int screen = DefaultScreen(d);
    return {0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen)};
}

Rect X11Backend::screenWorkArea() {
    const Rect px = screenWorkAreaPixels();
    const PixelScale s{dpi_};
    return {s.units(px.left), s.units(px.top), s.units(px.right), s.units(px.bottom)};
}

Size X11Backend::textExtent(std::string_view utf8, const Font& font) {
    Bitmap none;
    return RasterPainter(none, &glyphs_, {dpi_}).textExtent(utf8, font);
}

void X11Backend::wake() { loop_.post([] {}); }

void X11Backend::post(std::function<void()> message) { loop_.post(std::move(message)); }

}  // namespace veltrum::ui::x11
