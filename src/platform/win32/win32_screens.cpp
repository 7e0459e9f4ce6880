// Cursor and screens.
#include "platform/win32/win32_screens.h"

#include "platform/win32/exit_guard.h"
#include "platform/win32/system_library.h"

#include <windowsx.h>

#include <array>
#include <utility>

namespace veltrum::win32 {
namespace {

Rect toRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// Monitors in the order the system enumerates them, collected without touching the heap: the
// lock tick asks for them eight times a second.
struct MonitorList {
    std::array<RECT, 32> bounds{};
    int count = 0;
};

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<MonitorList*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        list.bounds[static_cast<size_t>(list.count++)] = info.rcMonitor;
    }
    return list.count < static_cast<int>(list.bounds.size());
}

MonitorList monitors() {
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

}  // namespace

void Win32Screens::clipCursor(const RECT* r) {
    ++clipCalls_;
    // Known to the crash filter first: a clip that is on must be released if the program dies.
    if (r) noteCursorConfined(true);
    ClipCursor(r);
    if (!r) noteCursorConfined(false);
}

void Win32Screens::confineCursor(const Rect& r) {
    // Each ClipCursor sends a mouse move to the foreground program and, under Wine, grabs the
    // pointer again, so a clip that is still the one set here is left alone.
    const bool ownClipSeen = std::exchange(ownClipSeen_, false);
    if (clipKnown_ && r == clipRequested_) {
        if (ownClipSeen) return;
        RECT now;
        if (GetClipCursor(&now) && EqualRect(&now, &clipApplied_)) return;
    }
    const RECT rc{r.left, r.top, r.right, r.bottom};
    clipCursor(&rc);
    clipRequested_ = r;
    clipKnown_ = GetClipCursor(&clipApplied_) != FALSE;
    // Another program's release can land between the set and the read-back (Wine hands it to
    // the clipping process asynchronously): a read-back of the whole screen for a smaller
    // rectangle is that release, not our clip, and must not pass for intact at the next tick.
    const Rect v = virtualScreen();
    const bool coversScreen =
        r.left <= v.left && r.top <= v.top && r.right >= v.right && r.bottom >= v.bottom;
    if (!coversScreen && Rect{clipApplied_.left, clipApplied_.top, clipApplied_.right,
                              clipApplied_.bottom} == v) {
        clipKnown_ = false;
    }
}

void Win32Screens::releaseCursor() {
    clipCursor(nullptr);
    clipKnown_ = false;
    ownClipSeen_ = false;
}

std::optional<Rect> Win32Screens::otherProgramsClip() {
    ownClipSeen_ = false;
    RECT now;
    if (!GetClipCursor(&now)) return std::nullopt;
    if (clipKnown_ && EqualRect(&now, &clipApplied_)) {
        ownClipSeen_ = true;
        return std::nullopt;
    }
    const Rect clip = toRect(now);
    if (clip == virtualScreen()) return std::nullopt;  // no clip: the cursor is free
    return clip;
}

Point Win32Screens::cursorPos() {
    POINT p{};
    if (!GetCursorPos(&p)) return {};
    return Point{p.x, p.y};
}

// GetMessagePos answers from the thread's own record of its last message: no request to the
// system. Under Wine, GetCursorPos asks the server, then the X server when the pointer has not
// moved for 100 ms, then reads the display layout again: five round trips, eight times a second.
Point Win32Screens::cursorPosAtMessage() {
    const DWORD pos = GetMessagePos();
    return Point{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
}

int Win32Screens::monitorCount() { return monitors().count; }

std::optional<Rect> Win32Screens::monitorBounds(int index) {
    const MonitorList list = monitors();
    if (index < 0 || index >= list.count) return std::nullopt;
    return toRect(list.bounds[static_cast<size_t>(index)]);
}

Size Win32Screens::primaryScreenSize() {
    return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect Win32Screens::virtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int Win32Screens::dpiAt(Point p) {
    // Each monitor's own scale (shcore.dll, from the system folder); the system's where that is
    // not available.
    using GetDpiFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const SystemLibrary shcore(L"shcore.dll");
    static const auto getDpiForMonitor = shcore.function<GetDpiFn>("GetDpiForMonitor");
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    UINT x = 0, y = 0;
    HMONITOR monitor = MonitorFromPoint(POINT{p.x, p.y}, MONITOR_DEFAULTTONEAREST);
    if (getDpiForMonitor && monitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) &&
        x != 0) {
        return static_cast<int>(x);
    }
    return static_cast<int>(GetDpiForSystem());
}

}  // namespace veltrum::win32
