#include "ui/win32/win32_backend.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/win32/text.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/win32/form_window.h"
#include "ui/win32/guard.h"
#include "ui/win32/tray_icon.h"

namespace veltrum::ui::win32 {

using veltrum::win32::toWide;

void reportException(const std::exception& e) noexcept {
    try {
        app().showException(e);
    } catch (...) {
        // No application, or the error box itself failed: nothing more can be shown.
    }
}

namespace {

constexpr wchar_t kBackendClass[] = L"VeltrumMessageWindow";

// The main form's close: its close query and close handler run (saving, releasing the cursor)
// and the application ends. Without a main form the application just ends.
void closeMainForm() {
    Application& a = app();
    if (a.terminated()) return;
    if (Form* main = a.mainForm()) main->close();
    a.terminate();
}

// Windows provides the hot-key and tooltip classes only after InitCommonControlsEx (Wine always
// does). The library is loaded while a backend lives rather than imported: from the system
// folder, the program's manifest still selecting version 6.
HMODULE loadCommonControls() {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    HMODULE comctl32 = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC proc = comctl32 ? GetProcAddress(comctl32, "InitCommonControlsEx") : nullptr;
    const auto init = reinterpret_cast<InitFn>(reinterpret_cast<void (*)()>(proc));
    INITCOMMONCONTROLSEX icc{
        sizeof(icc), ICC_HOTKEY_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    if (init) init(&icc);
    return comctl32;
}

class TimerPeerImpl final : public TimerPeer {
public:
    TimerPeerImpl(Win32Backend& backend, Timer& timer)
        : backend_(backend), timer_(timer), id_(backend.addTimer(timer)) {
        update();
    }
    ~TimerPeerImpl() override {
        if (running_) KillTimer(backend_.window(), id_);
        backend_.removeTimer(id_);
    }
    TimerPeerImpl(const TimerPeerImpl&) = delete;
    TimerPeerImpl& operator=(const TimerPeerImpl&) = delete;

    // Only an enabled timer has a system timer; a new interval restarts it.
    void update() override {
        if (timer_.enabled()) {
            if (running_ && interval_ == timer_.interval()) return;
            interval_ = timer_.interval();
            running_ = SetTimer(backend_.window(), id_, std::max(1, interval_), nullptr) != 0;
        } else if (running_) {
            KillTimer(backend_.window(), id_);
            running_ = false;
        }
    }

private:
    Win32Backend& backend_;
    Timer& timer_;
    unsigned id_;
    bool running_ = false;
    int interval_ = 0;
};

}  // namespace

Win32Backend::Win32Backend()
    : instance_(GetModuleHandleW(nullptr)) {
    std::fill(std::begin(customColors_), std::end(customColors_), RGB(255, 255, 255));
    registerFormClasses(instance_);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Win32Backend::windowProc;
    wc.hInstance = instance_;
    wc.lpszClassName = kBackendClass;
    RegisterClassExW(&wc);
    CreateWindowExW(WS_EX_TOOLWINDOW, kBackendClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                    instance_, this);  // sets window_ as it is created
    if (!window_) throw std::runtime_error("Unable to create a window.");
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // An elevated program still hears the shell (UIPI would drop these from it otherwise).
    ChangeWindowMessageFilterEx(window_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(window_, kTrayMessage, MSGFLT_ALLOW, nullptr);
}

// The session's lock and unlock come to the hidden window as WM_WTSSESSION_CHANGE. Started at
// logon, the program may ask before the session services run: the call then fails
// (RPC_S_INVALID_BINDING) and the application asks again.
bool Win32Backend::listenForSessionLock() {
    if (!sessionNotices_) {
        sessionNotices_ = WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION) != FALSE;
    }
    return sessionNotices_;
}

Win32Backend::~Win32Backend() {
    if (window_ && sessionNotices_) WTSUnRegisterSessionNotification(window_);
    if (window_) DestroyWindow(window_);
    // The forms, and with them the controls of that library, are gone before their backend.
    if (commonControls_) FreeLibrary(commonControls_);
}

// Loaded with the first control that needs the library (a hot-key field, a tooltip), not at
// start-up: a tray program whose dialogs stay closed never maps it.
void Win32Backend::ensureCommonControls() {
    if (commonControlsLoaded_) return;
    commonControlsLoaded_ = true;
    commonControls_ = loadCommonControls();
}

std::unique_ptr<FormPeer> Win32Backend::createFormPeer(Form& f) {
    return std::make_unique<FormWindow>(*this, f);
}

std::unique_ptr<TimerPeer> Win32Backend::createTimerPeer(Timer& t) {
    return std::make_unique<TimerPeerImpl>(*this, t);
}

std::unique_ptr<TrayPeer> Win32Backend::createTrayPeer(TrayIcon& t) {
    return std::make_unique<TrayIconPeer>(*this, t);
}

FormWindow* Win32Backend::formWindow(HWND topLevel) const {
    auto it = forms_.find(topLevel);
    return it == forms_.end() ? nullptr : it->second;
}

unsigned Win32Backend::addTimer(Timer& t) {
    const unsigned id = nextTimer_++;
    timers_[id] = &t;
    return id;
}

unsigned Win32Backend::addTray(TrayIconPeer& t) {
    const unsigned id = nextTray_++;
    trays_[id] = &t;
    return id;
}

// --- the hidden window ---

LRESULT CALLBACK Win32Backend::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        static_cast<Win32Backend*>(cs->lpCreateParams)->window_ = hwnd;
    }
    auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || msg == WM_NCDESTROY) return DefWindowProcW(hwnd, msg, wp, lp);
    LRESULT result = 0;
    if (!guarded([&] { result = self->handle(msg, wp, lp); })) result = 0;
    return result;
}

LRESULT Win32Backend::handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        if (auto it = timers_.find(static_cast<unsigned>(wp)); it != timers_.end()) {
            it->second->fire();
        }
        return 0;
    }
    if (msg == kTrayMessage) {
        if (auto it = trays_.find(HIWORD(lp)); it != trays_.end()) it->second->notify(LOWORD(lp));
        return 0;
    }
    if (msg == kWakeMessage) return 0;
    if (msg == kPostedMessage) {
        // One queued message per posted notification, in order; a nested loop inside it runs
        // the next ones.
        std::function<void()> message;
        {
            std::lock_guard lock(postedLock_);
            if (posted_.empty()) return 0;
            message = std::move(posted_.front());
            posted_.pop_front();
        }
        guarded(message);
        return 0;
    }
    // A close request (what a tool that closes a program's first window sends): the default
    // would destroy this window, and with it the icon and the timers, leaving the process
    // running with nothing to end it. The program ends the orderly way instead.
    if (msg == WM_CLOSE) {
        guarded([] { closeMainForm(); });
        return 0;
    }
    // The session ends (shutdown, log-off): the main form may keep it, then closes. The hidden
    // window answers for the whole program, the forms' windows leave it to the default.
    if (msg == WM_QUERYENDSESSION) {
        bool allow = true;  // also when the query fails: a program never blocks a shutdown by error
        guarded([&] { allow = app().queryEndSession(); });
        return allow ? TRUE : FALSE;
    }
    if (msg == WM_ENDSESSION) {
        if (wp) app().endSession();
        return 0;
    }
    if (msg == WM_WTSSESSION_CHANGE) {
        if (wp == WTS_SESSION_LOCK || wp == WTS_SESSION_UNLOCK) {
            app().sessionLockChanged(wp == WTS_SESSION_LOCK);
        }
        return 0;
    }
    // The icons' size follows the screen's scale and the system's metrics.
    if (msg == WM_DPICHANGED || msg == WM_SETTINGCHANGE || msg == WM_DISPLAYCHANGE) {
        eachTray(&TrayIconPeer::metricsChanged);
        return DefWindowProcW(window_, msg, wp, lp);
    }
    if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
        eachTray(&TrayIconPeer::taskbarCreated);
        return 0;
    }
    return DefWindowProcW(window_, msg, wp, lp);
}

// A tray's update may add or remove trays: the list is taken first.
void Win32Backend::eachTray(void (TrayIconPeer::*op)()) {
    std::vector<TrayIconPeer*> trays;
    for (auto& [id, tray] : trays_) trays.push_back(tray);
    for (TrayIconPeer* tray : trays) (tray->*op)();
}

// --- the message loop ---

void Win32Backend::dispatch(MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd) {
        if (FormWindow* form = formWindow(GetAncestor(msg.hwnd, GA_ROOT))) {
            if (form->translateKey(msg)) return;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Win32Backend::quitReceived(const MSG&) {
    // A quit message from outside ends the program as its exit command does.
    guarded([] { closeMainForm(); });
    quit_ = true;
    guarded([] { app().terminate(); });
}

void Win32Backend::runUntil(const std::function<bool()>& done) {
    MSG msg;
    while (!quit_ && !done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            quitReceived(msg);
            break;
        }
        dispatch(msg);
    }
}

void Win32Backend::processMessages() {
    MSG msg;
    while (!quit_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitReceived(msg);
            break;
        }
        dispatch(msg);
    }
}

void Win32Backend::wake() { PostMessageW(window_, kWakeMessage, 0, 0); }

void Win32Backend::post(std::function<void()> message) {
    {
        std::lock_guard lock(postedLock_);
        posted_.push_back(std::move(message));
    }
    PostMessageW(window_, kPostedMessage, 0, 0);
}

// --- menus, message boxes, the screen ---

MenuItem* Win32Backend::trackPopup(PopupMenu& m, Point screen) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    std::vector<MenuItem*> items;  // command id - 1
    for (const auto& item : m.items()) {
        if (!item->visible) continue;
        if (item->isSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        items.push_back(item.get());
        std::string text = item->caption;
        if (!item->shortcutText.empty()) text += "\t" + item->shortcutText;
        const UINT flags = MF_STRING | (item->enabled ? 0 : MF_GRAYED) |
                           (item->checked ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(menu, flags, items.size(), toWide(text).c_str());
    }
    // Without the foreground the menu would not close when the user clicks elsewhere; the
    // WM_NULL afterwards lets the next menu open at the first click.
    SetForegroundWindow(window_);
    const UINT command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                        screen.x, screen.y, 0, window_, nullptr);
    PostMessageW(window_, WM_NULL, 0, 0);
    DestroyMenu(menu);
    if (command == 0 || command > items.size()) return nullptr;
    MenuItem* picked = items[command - 1];
    // A timer may have changed the menu while it was open.
    for (const auto& item : m.items()) {
        if (item.get() == picked) return picked;
    }
    return nullptr;
}

int Win32Backend::messageBox(Form* owner, std::string_view text, std::string_view caption,
                             unsigned flags) {
    HWND ownerWindow = owner ? existingWindowOf(*owner) : nullptr;
    if (ownerWindow && !IsWindowVisible(ownerWindow)) ownerWindow = nullptr;
    return MessageBoxW(ownerWindow, toWide(text).c_str(), toWide(caption).c_str(),
                       messageBoxStyle(ownerWindow, flags));
}

std::optional<Color> Win32Backend::chooseColor(Form* owner, Color initial) {
    // Loaded when the user asks for the dialog, not imported: most runs never open it, and the
    // library would otherwise sit in the tray program's memory from its start.
    using ChooseColorFn = BOOL(WINAPI*)(CHOOSECOLORW*);
    HMODULE comdlg32 = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!comdlg32) return std::nullopt;
    FARPROC proc = GetProcAddress(comdlg32, "ChooseColorW");
    const auto choose = reinterpret_cast<ChooseColorFn>(reinterpret_cast<void (*)()>(proc));
    HWND ownerWindow = owner ? existingWindowOf(*owner) : nullptr;
    if (ownerWindow && !IsWindowVisible(ownerWindow)) ownerWindow = nullptr;
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = ownerWindow;
    cc.rgbResult = initial & 0xFFFFFF;
    cc.lpCustColors = customColors_;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    const bool chosen = choose && choose(&cc);
    FreeLibrary(comdlg32);
    if (!chosen) return std::nullopt;
    return static_cast<Color>(cc.rgbResult & 0xFFFFFF);
}

UINT messageBoxStyle(HWND owner, UINT flags) {
    if (owner) return flags;
    // Without an owner the box still keeps the user from the program's other windows.
    if ((flags & MB_MODEMASK) == 0) flags |= MB_TASKMODAL;
    // A tray program has no window of its own in front: without these the box (the error box at
    // start-up) would open behind the program the user works in, while the tray waits for it.
    return flags | MB_TOPMOST | MB_SETFOREGROUND;
}

Rect Win32Backend::screenWorkAreaPixels() {
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) {
        r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return Rect{r.left, r.top, r.right, r.bottom};
}

Rect Win32Backend::screenWorkArea() {
    const Rect r = screenWorkAreaPixels();
    const Scale s{static_cast<int>(GetDpiForSystem())};
    return Rect{s.units(r.left), s.units(r.top), s.units(r.right), s.units(r.bottom)};
}

Size Win32Backend::textExtent(std::string_view utf8, const Font& font) {
    HDC screen = GetDC(nullptr);
    Size size;
    {
        GdiPainter measure(screen, fonts_, Scale{});  // at 96 DPI: in units
        size = measure.textExtent(utf8, font);
    }
    ReleaseDC(nullptr, screen);
    return size;
}

HWND windowOf(Form& f) {
    auto* peer = dynamic_cast<FormWindow*>(f.peer());
    return peer ? peer->ensureWindow() : nullptr;
}

HWND existingWindowOf(Form& f) {
    auto* peer = dynamic_cast<FormWindow*>(f.peer());
    return peer ? peer->hwnd() : nullptr;
}

HWND windowOf(Control& c) {
    Form* f = c.form();
    auto* peer = f ? dynamic_cast<FormWindow*>(f->peer()) : nullptr;
    return peer ? peer->handleOf(c) : nullptr;
}

}  // namespace veltrum::ui::win32
