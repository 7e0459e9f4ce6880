// Window events from the system's event hooks: which hooks the program holds at each moment,
// and what each event it hears tells the sink. The rule over the system's hooks, which sit behind
// EventHooks.
#pragma once

#include <array>
#include <cstdint>

#include "platform/window_events.h"

namespace veltrum {

// The events the program may hook, each a hook of its own.
enum class HookedEvents {
    DesktopSwitch,  // the input desktop switched (back from the secure desktop)
    Foreground,     // a window took the foreground
    Focus,          // the keyboard focus moved, in any window of any program
    Uncloaked,      // a window shown to the user again
    MoveSize,       // the user starts or ends moving or sizing a window
    Location,       // a window or any part of it moved (the caret and the cursor included)
    ShowHide,       // a window destroyed, shown or hidden
    Minimize,       // a window minimised or restored
};
inline constexpr int kHookedEventsKinds = 8;

// An event a hook heard.
enum class HeardEvent {
    DesktopSwitch,
    Foreground,
    Focus,
    Uncloaked,
    MoveSizeStart,
    MoveSizeEnd,
    Location,
    Destroyed,
    Hidden,
    MinimizeStart,
    MinimizeEnd,
};

class EventHooks {
public:
    virtual ~EventHooks() = default;
    // Hooks the events of one process's windows (0: of every process but this one); false when
    // the system refuses.
    virtual bool setHook(HookedEvents events, uint32_t process) = 0;
    virtual void removeHook(HookedEvents events) = 0;
    // The window in front now; 0 when none is.
    virtual WindowHandle foregroundWindow() = 0;
    // The process that owns the window; 0 when it is gone.
    virtual uint32_t windowProcess(WindowHandle w) = 0;
};

class HookedWindowEvents final : public WindowEvents {
public:
    explicit HookedWindowEvents(EventHooks& hooks) : hooks_(hooks) {}
    ~HookedWindowEvents() override { listen(nullptr); }
    HookedWindowEvents(const HookedWindowEvents&) = delete;
    HookedWindowEvents& operator=(const HookedWindowEvents&) = delete;

    // WindowEvents. The followed window's moves are heard only while the user moves or sizes it:
    // its process's location events also tell every move of its caret and of the cursor over
    // it (a game's, hundreds a second); a move made by a program is found by the lock's tick.
    // The focus events of every program stand in for the foreground events until the system is
    // seen sending those (Wine 8 sends none across processes; Windows does).
    void listen(WindowEventSink* sink) override;
    void watchForeground(bool on) override;
    void follow(WindowHandle w) override;
    WindowHandle foregroundWindow() override { return hooks_.foregroundWindow(); }

    // What a hook heard: the window it is about, and whether it is about that window itself (not
    // one of its children or parts).
    void heard(HeardEvent event, WindowHandle w, bool wholeWindow);
    // The display layout changed.
    void displayChanged();

    bool hooked(HookedEvents events) const { return held_[index(events)]; }

private:
    static size_t index(HookedEvents e) { return static_cast<size_t>(e); }
    void set(HookedEvents events, uint32_t process);
    void remove(HookedEvents events);
    void unfollow();

    EventHooks& hooks_;
    WindowEventSink* sink_ = nullptr;
    std::array<bool, kHookedEventsKinds> held_{};
    bool watching_ = false;
    // The system sent a foreground event: it sends them, and the focus events are not needed.
    bool foregroundEventsSent_ = false;
    WindowHandle followed_ = 0;
    uint32_t followedProcess_ = 0;
};

}  // namespace veltrum
