#include "platform/win32/win32_key_watch.h"

#include <array>

#include "platform/win32/window_class.h"

namespace veltrum::win32 {

namespace {

constexpr wchar_t kWatchClass[] = L"VeltrumKeyWatch";
constexpr USHORT kGenericDesktop = 0x01;
constexpr USHORT kMouseUsage = 0x02;
constexpr USHORT kKeyboardUsage = 0x06;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 25;

// The mouse buttons as virtual keys, with their raw input flags going down and up.
struct MouseButton {
    unsigned vk;
    USHORT down;
    USHORT up;
};
constexpr std::array<MouseButton, 5> kMouseButtons{{
    {VK_LBUTTON, RI_MOUSE_LEFT_BUTTON_DOWN, RI_MOUSE_LEFT_BUTTON_UP},
    {VK_RBUTTON, RI_MOUSE_RIGHT_BUTTON_DOWN, RI_MOUSE_RIGHT_BUTTON_UP},
    {VK_MBUTTON, RI_MOUSE_MIDDLE_BUTTON_DOWN, RI_MOUSE_MIDDLE_BUTTON_UP},
    {VK_XBUTTON1, RI_MOUSE_BUTTON_4_DOWN, RI_MOUSE_BUTTON_4_UP},
    {VK_XBUTTON2, RI_MOUSE_BUTTON_5_DOWN, RI_MOUSE_BUTTON_5_UP},
}};

const MouseButton* mouseButton(unsigned vk) {
    for (const MouseButton& b : kMouseButtons) {
        if (b.vk == vk) return &b;
    }
    return nullptr;
}

bool setDevice(USHORT usage, HWND target, bool on) {
    RAWINPUTDEVICE d{};
    d.usUsagePage = kGenericDesktop;
    d.usUsage = usage;
    // Removing names no window: the system refuses RIDEV_REMOVE with a target.
    d.dwFlags = on ? RIDEV_INPUTSINK : RIDEV_REMOVE;
    d.hwndTarget = on ? target : nullptr;
    return RegisterRawInputDevices(&d, 1, sizeof(d)) != 0;
}

}  // namespace

Win32KeyWatch::Win32KeyWatch() { registerWindowClass(kWatchClass, &Win32KeyWatch::windowProc); }

Win32KeyWatch::~Win32KeyWatch() {
    stop();
    if (hwnd_) DestroyWindow(hwnd_);
}

bool Win32KeyWatch::start(unsigned virtualKey, std::function<void(bool)> onKey) {
    if (!hwnd_) {
        // Never shown, no size, owned by nobody: it exists to receive WM_INPUT on the
        // user-interface thread that starts the watch.
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWatchClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, GetModuleHandleW(nullptr), this);
        if (!hwnd_) return false;
    }
    key_ = virtualKey;
    onKey_ = std::move(onKey);
    down_ = false;
    // A watched mouse button is looked at every 25 ms rather than heard as raw input: the mouse's
    // raw input would wake the program at every move of a game's mouse (and Wine 8 reports no raw
    // input for a side button that SendInput presses).
    if (watchedInput(key_, false).pollButton) SetTimer(hwnd_, kPollTimer, kPollMs, nullptr);
    if (registerDevices()) return true;
    stop();
    return false;
}

void Win32KeyWatch::followMoves(std::function<void()> onMove) {
    onMove_ = std::move(onMove);
    registerDevices();
}

void Win32KeyWatch::stopFollowingMoves() {
    if (!onMove_) return;
    onMove_ = nullptr;
    registerDevices();
}

void Win32KeyWatch::stop() {
    if (hwnd_) KillTimer(hwnd_, kPollTimer);
    key_ = 0;
    onKey_ = nullptr;
    onMove_ = nullptr;
    registerDevices();
}

bool Win32KeyWatch::registerDevices() {
    // The keyboard while a key of it is watched; the mouse only while its moves are followed.
    const WatchedInput wanted = watchedInput(key_, onMove_ != nullptr);
    const bool keyboard = wanted.keyboard;
    const bool mouse = wanted.mouse;
    bool ok = true;
    if (keyboard != keyboardOn_) {
        if (setDevice(kKeyboardUsage, hwnd_, keyboard)) {
            keyboardOn_ = keyboard;
        } else {
            ok = false;
        }
    }
    if (mouse != mouseOn_) {
        if (setDevice(kMouseUsage, hwnd_, mouse)) {
            mouseOn_ = mouse;
        } else {
            ok = false;
        }
    }
    return ok;
}

void Win32KeyWatch::input(HRAWINPUT handle) {
    RAWINPUT raw{};
    UINT size = sizeof(raw);
    if (GetRawInputData(handle, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) ==
        static_cast<UINT>(-1)) {
        return;
    }
    // The handlers may stop the watch they run from: each runs from a copy.
    if (raw.header.dwType == RIM_TYPEKEYBOARD) {
        if (raw.data.keyboard.VKey == key_) report((raw.data.keyboard.Flags & RI_KEY_BREAK) == 0);
        return;
    }
    if (raw.header.dwType != RIM_TYPEMOUSE) return;
    // While the moves are followed, the watched button's raw input is heard too; the poll hears
    // it the rest of the time.
    const USHORT flags = raw.data.mouse.usButtonFlags;
    if (const MouseButton* b = mouseButton(key_); b && (flags & (b->down | b->up))) {
        report((flags & b->down) != 0);
    }
    const bool moved = raw.data.mouse.lLastX != 0 || raw.data.mouse.lLastY != 0 ||
                       (raw.data.mouse.usFlags & MOUSE_MOVE_ABSOLUTE) != 0;
    if (moved && onMove_) {
        auto onMove = onMove_;
        onMove();
    }
}

void Win32KeyWatch::report(bool down) {
    if (down == down_ || !onKey_) return;
    down_ = down;
    auto onKey = onKey_;
    onKey(down);
}

LRESULT CALLBACK Win32KeyWatch::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32KeyWatch*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The handlers report their own errors; none crosses the window procedure.
    try {
        if (self && msg == WM_INPUT) self->input(reinterpret_cast<HRAWINPUT>(lp));
        if (self && msg == WM_TIMER && wp == kPollTimer && self->key_ != 0) {
            self->report((GetAsyncKeyState(static_cast<int>(self->key_)) & 0x8000) != 0);
        }
    } catch (...) {
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool Win32KeyWatch::isDown(unsigned virtualKey) {
    return (GetAsyncKeyState(static_cast<int>(virtualKey)) & 0x8000) != 0;
}

}  // namespace veltrum::win32
