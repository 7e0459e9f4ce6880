// What holds the cursor, said once: the lock engine publishes one LockState after every operation
// that changed it, and every display of the lock reads it (the tray icon, its hint and the menu's
// check mark, the tick's timer, the edge indicator, the hold-key watch, the auto-lock's watch).
// Nobody infers a change from side effects, and nobody works the rectangle out again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "settings/settings_files.h"

namespace veltrum {

struct LockState {
    enum class Holder : uint8_t {
        Nobody,
        User,  // the user's lock: to the options' mode, or to `monitors`
        Auto,  // an auto-lock: a listed program's window in front
    };
    // Why the cursor is free for now while a lock is on.
    enum class Free : uint8_t {
        No,             // held in `held`
        HoldKey,        // the hold key is down
        Returning,      // the hold key was let go outside: free until the cursor is back inside
        CursorNotOver,  // an auto-lock waiting for the cursor to come over its window
        TargetAway,     // the window is minimised or off the screens: held again once it is back
        OptionsOpen,    // the options dialog is open: nothing is enforced meanwhile
        SessionLocked,  // the user's session is locked: the lock screen is not the user's desktop
    };

    Holder holder = Holder::Nobody;
    Free free = Free::No;
    int mode = -1;              // the user's lock: the mode it holds (-1 with monitors)
    std::vector<int> monitors;  // the user's lock to monitors, numbered as the details number them
    WindowHandle window = 0;    // the window followed: the application mode's or the auto-lock's
    AutoLockArea area = AutoLockArea::Window;  // an auto-lock's part of its window
    std::string program;        // an auto-lock's program, its file name
    // The rectangle the lock holds the cursor in (or would, but for `free`); nothing before the
    // lock first found it.
    std::optional<Rect> held;
    std::string hint;  // the tray icon's hint: it outlives the lock ("Monitor 1 [Unlocked]")

    // A lock is on: its tick runs, and the foreground is watched.
    bool on() const { return holder != Holder::Nobody; }
    // A lock holds the cursor, or would but for the hold key, the options dialog, the session or
    // an absent window: the menu's check mark, the locked tray icon and the hold-key watch.
    bool holds() const { return on() && free != Free::CursorNotOver; }
    // The cursor is held in `held` now: the edge indicator frames it.
    bool cursorHeld() const { return holds() && free == Free::No && held.has_value(); }

    bool operator==(const LockState&) const = default;
};

// Told of every published change of the lock state, in the order they attached.
class LockStateListener {
public:
    virtual ~LockStateListener() = default;
    virtual void lockStateChanged(const LockState& state) = 0;
    // After every tick of a lock, changed or not: what may change unseen (a full-screen window
    // in front) is looked at again.
    virtual void lockTicked(const LockState&) {}
};

}  // namespace veltrum
