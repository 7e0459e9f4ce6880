// Window events over SetWinEventHook, out of context (no code in another process), and the
// display layout's changes through a hidden window of its own. Which hooks are held when is the
// rule of HookedWindowEvents; this class sets and removes them.
#pragma once

#include <array>

#include "platform/hooked_window_events.h"

namespace veltrum::win32 {

class Win32WindowEvents final : public WindowEvents, private EventHooks {
public:
    Win32WindowEvents() = default;
    ~Win32WindowEvents() override;
    Win32WindowEvents(const Win32WindowEvents&) = delete;
    Win32WindowEvents& operator=(const Win32WindowEvents&) = delete;

    void listen(WindowEventSink* sink) override;
    void watchForeground(bool on) override { events_.watchForeground(on); }
    void follow(WindowHandle w) override { events_.follow(w); }
    WindowHandle foregroundWindow() override;

    // What a hook reported, for the one instance that listens.
    void hookEvent(unsigned event, void* hwnd, long idObject, long idChild);
    void displayChanged() { events_.displayChanged(); }
    // Whether the system holds a hook of these events for the program now.
    bool hooked(HookedEvents events) const { return hooks_[static_cast<size_t>(events)] != nullptr; }

private:
    // EventHooks
    bool setHook(HookedEvents events, uint32_t process) override;
    void removeHook(HookedEvents events) override;
    uint32_t windowProcess(WindowHandle w) override;

    std::array<void*, kHookedEventsKinds> hooks_{};
    HookedWindowEvents events_{*this};
    void* displayWindow_ = nullptr;
};

}  // namespace veltrum::win32
