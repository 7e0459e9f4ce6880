// System-wide keyboard shortcuts and the names of keys.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace veltrum {

// Shortcut modifier flags and key numbers are the program's own; each backend converts them.
inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;
// A held combination reports once, not again with every repeat of its key.
inline constexpr unsigned kModNoRepeat = 0x4000;

// One receiver of system-wide shortcuts, with a window of its own. While a combination is
// registered for it, a press of that combination anywhere on the desktop, whichever program has
// the keyboard focus, runs its handler on the user-interface thread, through the message queue.
class HotKeyReceiver {
public:
    virtual ~HotKeyReceiver() = default;
    // Registers the combination for this receiver (identifier 0 on its window; the window is
    // made at the first registration). False when the system refuses it: another program, or
    // another receiver, holds it.
    virtual bool registerHotKey(unsigned modifiers, unsigned virtualKey) = 0;
    // Releases what registerHotKey registered.
    virtual void unregisterHotKey() = 0;
};

class HotKeys {
public:
    virtual ~HotKeys() = default;
    // A receiver whose presses run onHotKey. Destroying it releases its registration and its
    // window.
    virtual std::unique_ptr<HotKeyReceiver> createReceiver(std::function<void()> onHotKey) = 0;
    // Whether the key (a virtual-key code) is down now, whichever program has the keyboard.
    // A system that cannot tell answers false: every report of a combination is then a press.
    virtual bool keyDown(unsigned virtualKey) {
        (void)virtualKey;
        return false;
    }
};

// Watches one key or mouse button anywhere on the desktop, whichever program has the keyboard,
// without a keyboard or mouse hook: the key still reaches the program in front. Used only while a
// lock is on, so nothing is watched otherwise.
class KeyWatch {
public:
    virtual ~KeyWatch() = default;
    // Starts watching the key (a virtual-key code; 1, 2, 4, 5 and 6 are the mouse's buttons):
    // onKey runs on the user-interface thread with true when it goes down and false when it is
    // let go. A watch already running is replaced. False when the system refuses.
    virtual bool start(unsigned virtualKey, std::function<void(bool down)> onKey) = 0;
    // While on, every move of the mouse runs onMove on the user-interface thread; off by default
    // and after stop(): a lock that does not need the moves is not woken by them.
    virtual void followMoves(std::function<void()> onMove) = 0;
    virtual void stopFollowingMoves() = 0;
    // Stops watching: nothing more is reported.
    virtual void stop() = 0;
    // Whether the key is down now, asked of the system: a key-up the watch never heard (let go
    // on the secure desktop, or over a window of a higher integrity) shows here.
    virtual bool isDown(unsigned virtualKey) = 0;
};

// The mouse's buttons as virtual-key codes: left, right, middle and the two side buttons.
inline bool isMouseButton(unsigned virtualKey) {
    return virtualKey == 1 || virtualKey == 2 || virtualKey == 4 || virtualKey == 5 ||
           virtualKey == 6;
}

// What a key watch asks the system to send it. The keyboard while a key of it is watched. A
// mouse button is looked at by a poll (a hold key is held for longer than its period), so the
// mouse's raw input is taken only while its moves are followed: during a game, every move of the
// mouse would otherwise wake the program for the whole lock.
struct WatchedInput {
    bool keyboard = false;
    bool mouse = false;
    bool pollButton = false;
    friend bool operator==(const WatchedInput&, const WatchedInput&) = default;
};
inline WatchedInput watchedInput(unsigned virtualKey, bool followingMoves) {
    const bool button = virtualKey != 0 && isMouseButton(virtualKey);
    return {virtualKey != 0 && !button, followingMoves, button};
}

class KeyNames {
public:
    virtual ~KeyNames() = default;
    // The system's name of a key (a virtual-key code) on the current keyboard layout; empty when
    // the key has none.
    virtual std::string keyName(unsigned virtualKey) = 0;
};

}  // namespace veltrum
