// The lock engine: who holds the cursor and the transitions between them. A lock starts through
// one path and ends through one path; after every operation the engine publishes one LockState
// (lock_state.h) to its listeners, the displays of the lock. Around it: the options' model
// (lock_options.h), the area a lock holds (lock_area.h), holding the cursor with the hold key and
// the padlock (cursor_hold.h) and the hint texts (lock_hints.h).
//
// The tick of the tray form's timer (eight times a second while a lock is on) finds the area
// again and re-applies the confinement: the system drops it when another program releases it,
// and a window followed moves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lock/cursor_hold.h"
#include "lock/lock_area.h"
#include "lock/lock_hints.h"
#include "lock/lock_options.h"
#include "lock/lock_state.h"
#include "platform/desktop.h"
#include "platform/display_devices.h"
#include "platform/keyboard.h"

namespace veltrum {

inline constexpr int kLockTickMs = 125;

// What the engine asks of the tray form around it. The hint and the timer follow the published
// state.
class LockHost {
public:
    virtual ~LockHost() = default;
    // Dispatches pending window messages: other handlers may run, and may change the lock.
    virtual void processPendingMessages() = 0;
    // Tells the user that a drawn area is too small to lock to (a message the user dismisses).
    virtual void tellAreaTooSmall() = 0;
};

// The options dialog, the view of the lock configuration.
class OptionsDialogView {
public:
    virtual ~OptionsDialogView() = default;
    virtual void showDialog() = 0;  // not modal
    virtual bool dialogVisible() const = 0;
    // The configuration changed outside the dialog (an area locked to, a window lost): its boxes
    // and label show it again.
    virtual void showConfiguration() = 0;
};

// The tick's safety net: where the system sent no event (the foreground changed unseen), the
// auto-lock finds out now. Allocates nothing when nothing changed.
class ForegroundCheck {
public:
    virtual ~ForegroundCheck() = default;
    virtual void checkForeground() = 0;
};

// A lock a rule starts on a program's window while it is in front.
struct AutoLockTarget {
    WindowHandle window = 0;
    AutoLockArea area = AutoLockArea::Window;
    AutoLockWhen when = AutoLockWhen::CursorOver;
    std::string name;  // the program's file name, for the tray hint
};

// What a drawn area came to when the user asked to lock to it.
enum class AreaLock {
    Toggled,   // large enough: the lock was toggled with the area selected
    TooSmall,  // narrower or lower than kSmallestArea: kept and saved, but not locked to
};
// An area narrower or lower than this many pixels is not locked to.
inline constexpr int kSmallestArea = 10;

// The desktop services the engine uses. A platform without a key watch or display devices
// passes the absent ones of platform/absent_services.h.
struct LockServices {
    Screens& screens;
    TopWindows& windows;
    Files& files;
    KeyWatch& keyWatch;
    DisplayDevices& displays;
};

// The lock rules, at the level of what the user does. Callers read the configuration and the
// state through const views and change them only through these operations.
class LockEngine {
public:
    // The program directory holds Veltrum.cfg, with its trailing separator.
    LockEngine(LockServices services, std::string programDir);
    LockEngine(const LockEngine&) = delete;
    LockEngine& operator=(const LockEngine&) = delete;

    // The windows around the engine attach themselves as they are created.
    void attachHost(LockHost& host) { host_ = &host; }
    void attachUnlockButton(UnlockButtonView& button) { cursor_.attachButton(button); }
    void attachOptionsDialog(OptionsDialogView& options) { options_ = &options; }
    void attachForegroundCheck(ForegroundCheck* check) { foreground_ = check; }
    // Told of every change of the state from now on, in the order attached; told the state now.
    void addListener(LockStateListener& listener);
    void removeListener(LockStateListener& listener);

    const LockState& state() const { return state_; }
    const LockConfiguration& config() const { return model_.config(); }
    // The user's lock is on (the check mark of the tray menu's lock item, with auto-locks).
    bool locked() const { return state_.holder == LockState::Holder::User; }

    // Start-up: reads the lock configuration from Veltrum.cfg, selects a mode and confirms it,
    // then finishes as a close of the options dialog does.
    void loadConfiguration();

    // The tray menu's lock item, the unlock button and the toggle shortcut: lock if unlocked,
    // unlock if locked. A lock confines at once, as a tick does; the timer's ticks re-apply it.
    void toggle();
    // The explicit lock and unlock shortcuts: they never toggle, and name the mode in hints of
    // their own. A lock confines at once, as toggle does.
    void lock();
    void unlock();
    // Select area and lock: the drawn rectangle is saved to [Xy] and becomes the user-defined
    // area; when it is large enough the lock toggles, and a lock it starts confines the cursor to
    // the area at once.
    AreaLock lockToArea(const Rect& drawn);

    // The options dialog. Opening it frees the cursor and holds enforcement off while it is open;
    // its activation withdraws the confirmation, so a lock running meanwhile ends at its next tick.
    void suspendForOptions();
    void optionsActivated();
    void selectMode(int mode) { model_.selectMode(mode); }
    void setUnlockButtonOption(bool on) { model_.setUnlockButtonOption(on); }
    // A rectangle drawn from the options dialog: saved to [Xy] with the start mode; the next
    // confirmation in the user-defined mode takes it.
    void recordDrawing(const Rect& drawn);
    // The application window that the application mode locks to, and its executable.
    void chooseWindow(WindowHandle window, std::string application) {
        model_.chooseWindow(window, std::move(application));
    }
    // OK: the selected flag becomes the current mode.
    void confirmMode() { model_.confirmMode(); }
    // Every close of the options dialog: hint, enforcement allowed, the unlock option saved.
    void finishConfiguration();
    // The exit: [Config] start keeps the selected monitor mode, or else the user-defined one.
    void saveStartMode() { model_.saveStartMode(); }

    // The timer's tick: re-apply the confinement.
    void tick();
    // The user's session is locked or unlocked. While it is locked no confinement is applied
    // (the cursor is released: the lock screen is not the user's desktop); the lock itself
    // stays on, and the unlock confines the cursor again at once.
    void sessionLocked(bool locked);
    // Sets the tray hint from the current mode and the lock flag.
    void refreshHint();
    // A lock that is on holds the cursor again now, not at the next tick: the session was
    // unlocked, the foreground or the followed window changed.
    void reapply();
    // The user's desktop came back or the displays changed: monitors are found again, and a lock
    // that is on holds the cursor again now.
    void desktopChanged();
    // The application mode locks to the window's client area instead of its visible frame.
    void setClientArea(bool on) { clientArea_ = on; }

    // Auto-locks. A lock the user starts takes precedence: while it is on, an auto-lock neither
    // starts nor ends it, and a lock the user starts replaces an auto-lock. An auto-lock holds the
    // cursor in the target's area from the start (InFront) or from the first moment the cursor is
    // inside that area and over the window (CursorOver: the cursor never moves), follows the
    // window on every tick and at every reapply, and ends when the window is minimised, hidden,
    // closed or off the screens. The padlock, the toggle and the unlock shortcut end it.
    void startAutoLock(AutoLockTarget target);
    void endAutoLock();
    // An auto-lock is on (holding the cursor, or waiting for it to come over the window).
    bool autoLockOn() const { return state_.holder == LockState::Holder::Auto; }
    // An auto-lock holds the cursor.
    bool autoLocked() const { return autoLockOn() && state_.holds(); }

    // The hold-to-free key (a virtual-key code, a mouse side button included; 0 for none): while
    // it is held during a lock the cursor is free; let go, the lock holds the cursor again as
    // soon as it is inside the area. The key is watched only while a lock holds the cursor.
    void setHoldKey(unsigned virtualKey);
    unsigned holdKey() const { return cursor_.key(); }
    HoldToFree::State holdState() const { return cursor_.state(); }

    // Monitors numbered as the monitor details window numbers them (see monitor_set.h).
    // The monitors every lock of the tray, the shortcuts and the padlock holds the cursor to in
    // place of the options dialog's mode; none gives the mode back. A set that is not part of the
    // desktop or not one rectangle is refused with the message that says why (else empty).
    std::string chooseMonitors(std::vector<int> numbers);
    const std::vector<int>& chosenMonitors() const { return chosenMonitors_; }
    // Locks to the monitors now, for this lock only (a lock already on moves to them); refused
    // with the message that says why, as chooseMonitors.
    std::string lockToMonitors(std::vector<int> numbers);
    // The monitors the lock on now holds the cursor to; none for the mode's rectangle.
    const std::vector<int>& lockedMonitors() const { return state_.monitors; }

private:
    // Every operation ends here: the state, when it changed, goes to the listeners (a listener
    // that changes the lock meanwhile has its change published after).
    void publish();
    // The one way a lock starts: the user's (to the mode, or to `monitors`) replacing an
    // auto-lock, or an auto-lock. The cursor is held at once, then the hint shows.
    void startUserLock(std::vector<int> monitors, std::string hint);
    // The one way a lock ends: padlock hidden, cursor released, the hint (unless empty) set.
    void endLock(std::string_view hint);
    // The user's lock to the mode's rectangle ends because its window is gone.
    void windowLost();
    // The tick's confinement, run once when a lock starts, so the cursor is held without waiting
    // for the first tick.
    void confineAtOnce();
    // The confinement a tick applies while a lock is on.
    void enforce();
    void enforceUserLock();
    void enforceAutoLock();
    // The cursor is held in r now (unless the hold key frees it): the padlock is offered.
    void holdIn(const Rect& r);
    // The cursor is free for now, for `why`; the padlock is hidden.
    void freeFor(LockState::Free why);
    // The hint of the options' mode, locked or not (not published); none while no mode is chosen.
    void setModeHint();
    void holdKeyChanged(bool holdAgain);
    std::string unlockedText() const;

    LockServices services_;
    LockOptions model_;
    LockArea area_;
    CursorHold cursor_;
    LockHost* host_ = nullptr;
    OptionsDialogView* options_ = nullptr;
    ForegroundCheck* foreground_ = nullptr;
    std::vector<LockStateListener*> listeners_;

    LockState state_;
    LockState published_;
    bool publishing_ = false;
    bool republish_ = false;
    bool inTick_ = false;
    bool inTimerTick_ = false;  // the timer's tick runs: its message carries the cursor's place
    bool sessionLocked_ = false;
    bool clientArea_ = false;
    AutoLockWhen autoWhen_ = AutoLockWhen::CursorOver;
    std::vector<int> chosenMonitors_;
};

}  // namespace veltrum
