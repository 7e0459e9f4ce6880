// Window events. Windows sends EVENT_SYSTEM_FOREGROUND to an out-of-context hook; Wine 8 sends
// none across processes, but sends EVENT_OBJECT_FOCUS when another process's window takes the
// foreground: both are heard, and each tells the window GetForegroundWindow() gives. The sink
// keeps what it last saw in front, one knowledge with its own checks: a filter here would drop
// a program's return once the sink had seen another program in front without an event. The
// followed window's events are asked for its process only.
#include "platform/win32/win32_window_events.h"

#include <windows.h>

#include <array>
#include <optional>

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

// The first and last event of each hook.
struct EventRange {
    DWORD first;
    DWORD last;
};
constexpr std::array<EventRange, kHookedEventsKinds> kRanges{{
    {EVENT_SYSTEM_DESKTOPSWITCH, EVENT_SYSTEM_DESKTOPSWITCH},
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS},
    {EVENT_OBJECT_UNCLOAKED, EVENT_OBJECT_UNCLOAKED},
    {EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZEEND},
    {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
    {EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
}};

// The system's event as the rule names it; nothing for one it does not listen to.
std::optional<HeardEvent> heardEvent(DWORD event) {
    switch (event) {
        case EVENT_SYSTEM_DESKTOPSWITCH: return HeardEvent::DesktopSwitch;
        case EVENT_SYSTEM_FOREGROUND: return HeardEvent::Foreground;
        case EVENT_OBJECT_FOCUS: return HeardEvent::Focus;
        case EVENT_OBJECT_UNCLOAKED: return HeardEvent::Uncloaked;
        case EVENT_SYSTEM_MOVESIZESTART: return HeardEvent::MoveSizeStart;
        case EVENT_SYSTEM_MOVESIZEEND: return HeardEvent::MoveSizeEnd;
        case EVENT_OBJECT_LOCATIONCHANGE: return HeardEvent::Location;
        case EVENT_OBJECT_DESTROY: return HeardEvent::Destroyed;
        case EVENT_OBJECT_HIDE: return HeardEvent::Hidden;
        case EVENT_SYSTEM_MINIMIZESTART: return HeardEvent::MinimizeStart;
        case EVENT_SYSTEM_MINIMIZEEND: return HeardEvent::MinimizeEnd;
        default: return std::nullopt;
    }
}

}  // namespace

Win32WindowEvents::~Win32WindowEvents() {
    listen(nullptr);
}

void Win32WindowEvents::listen(WindowEventSink* sink) {
    events_.listen(sink);
    if (!sink) {
        if (displayWindow_) DestroyWindow(static_cast<HWND>(displayWindow_));
        displayWindow_ = nullptr;
        if (listening == this) listening = nullptr;
        return;
    }
    listening = this;
    if (!displayWindow_) {
        // A top-level window (never shown): WM_DISPLAYCHANGE goes to top-level windows only.
        registerWindowClass(kDisplayClass, displayProc);
        displayWindow_ = CreateWindowExW(WS_EX_TOOLWINDOW, kDisplayClass, L"", WS_POPUP, 0, 0, 0, 0,
                                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
}

bool Win32WindowEvents::setHook(HookedEvents events, uint32_t process) {
    void*& h = hooks_[static_cast<size_t>(events)];
    if (!h) {
        const EventRange r = kRanges[static_cast<size_t>(events)];
        h = SetWinEventHook(r.first, r.last, nullptr, onWinEvent, process, 0, kHookFlags);
    }
    return h != nullptr;
}

void Win32WindowEvents::removeHook(HookedEvents events) {
    void*& h = hooks_[static_cast<size_t>(events)];
    if (h) UnhookWinEvent(static_cast<HWINEVENTHOOK>(h));
    h = nullptr;
}

uint32_t Win32WindowEvents::windowProcess(WindowHandle w) {
    DWORD process = 0;
    if (!GetWindowThreadProcessId(toHwnd(w), &process)) return 0;
    return process;
}

WindowHandle Win32WindowEvents::foregroundWindow() { return toHandle(GetForegroundWindow()); }

void Win32WindowEvents::hookEvent(unsigned event, void* hwnd, long idObject, long idChild) {
    const std::optional<HeardEvent> heard = heardEvent(event);
    if (!heard) return;
    events_.heard(*heard, toHandle(static_cast<HWND>(hwnd)),
                  idObject == OBJID_WINDOW && idChild == CHILDID_SELF);
}

}  // namespace veltrum::win32
