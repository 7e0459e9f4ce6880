// Window events. Windows sends EVENT_SYSTEM_FOREGROUND to an out-of-context hook; Wine 8 sends
// none across processes, but sends EVENT_OBJECT_FOCUS when another process's window takes the
// foreground: both are heard, and each tells the window GetForegroundWindow() gives. The sink
// keeps what it last saw in front, one knowledge with its own checks: a filter here would drop
// a program's return once the sink had seen another program in front without an event. The
// followed window's events are asked for its process only.
#include "platform/win32/win32_window_events.h"

#include <windows.h>

#include "platform/win32/handles.h"
#include "platform/win32/window_class.h"

namespace veltrum::win32 {
namespace {

constexpr DWORD kHookFlags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
constexpr wchar_t kDisplayClass[] = L"VeltrumDisplayWatch";

// Hooks carry no context: the one instance that listens.
Win32WindowEvents* listening = nullptr;

void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                         DWORD, DWORD) {
    if (listening) listening->hookEvent(event, hwnd, idObject, idChild);
}

LRESULT CALLBACK displayProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DISPLAYCHANGE && listening) listening->displayChanged();
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void* hook(DWORD first, DWORD last, DWORD process = 0) {
    return SetWinEventHook(first, last, nullptr, onWinEvent, process, 0, kHookFlags);
}

void unhook(void*& h) {
    if (h) UnhookWinEvent(static_cast<HWINEVENTHOOK>(h));
    h = nullptr;
}

}  // namespace

Win32WindowEvents::~Win32WindowEvents() {
    listen(nullptr);
}

void Win32WindowEvents::listen(WindowEventSink* sink) {
    sink_ = sink;
    if (!sink) {
        watchForeground(false);
        unhookFollowed();
        unhook(desktopHook_);
        if (displayWindow_) DestroyWindow(static_cast<HWND>(displayWindow_));
        displayWindow_ = nullptr;
        if (listening == this) listening = nullptr;
        return;
    }
    listening = this;
    if (!desktopHook_) desktopHook_ = hook(EVENT_SYSTEM_DESKTOPSWITCH, EVENT_SYSTEM_DESKTOPSWITCH);
    if (!displayWindow_) {
        // A top-level window (never shown): WM_DISPLAYCHANGE goes to top-level windows only.
        registerWindowClass(kDisplayClass, displayProc);
        displayWindow_ = CreateWindowExW(WS_EX_TOOLWINDOW, kDisplayClass, L"", WS_POPUP, 0, 0, 0, 0,
                                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
}

void Win32WindowEvents::watchForeground(bool on) {
    if (!on) {
        unhook(foregroundHook_);
        unhook(focusHook_);
        unhook(uncloakHook_);
        return;
    }
    if (!foregroundHook_) foregroundHook_ = hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND);
    // Wine: Wine 8 sends no EVENT_SYSTEM_FOREGROUND across processes; the focus event of the
    // window taking the foreground stands in for it.
    if (!focusHook_) focusHook_ = hook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
    if (!uncloakHook_) uncloakHook_ = hook(EVENT_OBJECT_UNCLOAKED, EVENT_OBJECT_UNCLOAKED);
}

void Win32WindowEvents::follow(WindowHandle w) {
    const HWND h = toHwnd(w);
    if (h == followed_ && (h == nullptr || followHooks_[0])) return;
    unhookFollowed();
    followed_ = h;
    if (!h) return;
    DWORD process = 0;
    if (!GetWindowThreadProcessId(h, &process) || process == 0) return;
    followHooks_[0] = hook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, process);
    followHooks_[1] = hook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, process);
    followHooks_[2] = hook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND, process);
}

void Win32WindowEvents::unhookFollowed() {
    for (void*& h : followHooks_) unhook(h);
    followed_ = nullptr;
}

WindowHandle Win32WindowEvents::foregroundWindow() { return toHandle(GetForegroundWindow()); }

void Win32WindowEvents::hookEvent(unsigned event, void* hwnd, long idObject, long idChild) {
    if (!sink_) return;
    switch (event) {
        case EVENT_SYSTEM_DESKTOPSWITCH:
            sink_->desktopBack();
            return;
        case EVENT_SYSTEM_FOREGROUND:
        case EVENT_OBJECT_FOCUS: {
            if (!foregroundHook_) return;
            sink_->foregroundChanged(toHandle(GetForegroundWindow()));
            return;
        }
        case EVENT_OBJECT_UNCLOAKED: {
            // The window in front shown to the user again (a Store app's frame once its app is
            // ready).
            if (!foregroundHook_ || idObject != OBJID_WINDOW || idChild != CHILDID_SELF) return;
            const HWND front = GetForegroundWindow();
            if (hwnd != front) return;
            sink_->foregroundChanged(toHandle(front));
            return;
        }
        default:
            break;
    }
    // The followed window itself, not one of its children or parts.
    if (!followed_ || hwnd != followed_ || idObject != OBJID_WINDOW || idChild != CHILDID_SELF) {
        return;
    }
    const WindowHandle w = toHandle(static_cast<HWND>(hwnd));
    switch (event) {
        case EVENT_OBJECT_LOCATIONCHANGE:
            sink_->followedWindowChanged(w, WindowChange::Moved);
            break;
        case EVENT_SYSTEM_MINIMIZESTART:
            sink_->followedWindowChanged(w, WindowChange::Minimized);
            break;
        case EVENT_SYSTEM_MINIMIZEEND:
            sink_->followedWindowChanged(w, WindowChange::Restored);
            break;
        case EVENT_OBJECT_HIDE:
            sink_->followedWindowChanged(w, WindowChange::Hidden);
            break;
        case EVENT_OBJECT_DESTROY:
            sink_->followedWindowChanged(w, WindowChange::Destroyed);
            break;
        default:
            break;
    }
}

void Win32WindowEvents::displayChanged() {
    if (sink_) sink_->desktopBack();
}

}  // namespace veltrum::win32
