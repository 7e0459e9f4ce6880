// Window events over SetWinEventHook, out of context (no code in another process), and the
// display layout's changes through a hidden window of its own.
#pragma once

#include "platform/window_events.h"

namespace veltrum::win32 {

class Win32WindowEvents final : public WindowEvents {
public:
    Win32WindowEvents() = default;
    ~Win32WindowEvents() override;
    Win32WindowEvents(const Win32WindowEvents&) = delete;
    Win32WindowEvents& operator=(const Win32WindowEvents&) = delete;

    void listen(WindowEventSink* sink) override;
    void watchForeground(bool on) override;
    void follow(WindowHandle w) override;
    WindowHandle foregroundWindow() override;

    // What a hook reported, for the one instance that listens.
    void hookEvent(unsigned event, void* hwnd, long idObject, long idChild);
    void displayChanged();

private:
    void unhookFollowed();

    WindowEventSink* sink_ = nullptr;
    void* desktopHook_ = nullptr;
    void* foregroundHook_ = nullptr;
    void* focusHook_ = nullptr;
    void* uncloakHook_ = nullptr;
    void* followHooks_[3] = {};
    void* followed_ = nullptr;
    void* displayWindow_ = nullptr;
};

}  // namespace veltrum::win32
