// The lock engine: confines the cursor to the rectangle of the selected lock mode, re-applies the
// confinement on every tick of the tray form's timer, offers the unlock button at the rectangle's
// top-left corner, and releases the cursor again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lock/hold_key.h"
#include "platform/desktop.h"
#include "settings/settings_files.h"

namespace veltrum {

// Kind of lock area.
enum LockMode : int32_t {
    kUserDefined = 0,  // lockArea
    kMonitor1 = 1,     // full bounds of the first monitor
    kMonitor2 = 2,     // full bounds of the second monitor
    kApplication = 3,  // visible frame of targetWindow
};
inline constexpr int kModeCount = 4;
inline constexpr int kLockTickMs = 125;
// The unlock button is offered while the cursor is within this many pixels of its corner.
// At 100 %; it grows with the scale of the monitor the area's corner is on.
inline constexpr int kUnlockButtonReach = 20;
// The reach at a monitor's scale (dots per inch; 96 is 100 %).
int unlockButtonReach(int dpi);

// The tray form around the engine: its icon's hint, its timer and the message queue.
class LockHost {
public:
    virtual ~LockHost() = default;
    virtual void setHint(std::string_view text) = 0;
    virtual void startTimer() = 0;  // kLockTickMs, calling tick()
    virtual void stopTimer() = 0;
    // Dispatches pending window messages: other handlers may run, and may change the lock.
    virtual void processPendingMessages() = 0;
    // Tells the user that a drawn area is too small to lock to (a message the user dismisses).
    virtual void tellAreaTooSmall() = 0;
};

// The small padlock window that ends a lock.
class UnlockButtonView {
public:
    virtual ~UnlockButtonView() = default;
    // At the scale (dots per inch) of the monitor it shows on: its padlock grows with it.
    virtual void moveButton(Point topLeft, int dpi) = 0;
    virtual void showButtonOnTop() = 0;
    virtual void hideButton() = 0;
    virtual bool buttonVisible() const = 0;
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

// What hears of locks starting and ending, and checks on each tick what may have changed unseen:
// the auto-lock rules.
class LockWatcher {
public:
    virtual ~LockWatcher() = default;
    // A lock (the user's or an auto-lock) started or ended.
    virtual void lockStateChanged() = 0;
    // The tick's safety net: where the system sent no event (the foreground changed unseen), the
    // watcher finds out now. Allocates nothing when nothing changed.
    virtual void checkForeground() = 0;
};

// A lock a rule starts on a program's window while it is in front.
struct AutoLockTarget {
    WindowHandle window = 0;
    AutoLockArea area = AutoLockArea::Window;
    AutoLockWhen when = AutoLockWhen::CursorOver;
    std::string name;  // the program's file name, for the tray hint
};

// The tray hint of an auto-lock that holds the cursor: "game.exe [Auto-locked]".
std::string autoLockedHint(std::string_view fileName);

// The program-wide lock configuration and lock state.
struct LockConfiguration {
    std::array<bool, kModeCount> modeFlags{};  // shown by the options dialog's mode boxes
    int32_t currentMode = kMonitor1;           // the mode last confirmed
    Rect lockArea;
    // The start-up rectangle as the options dialog's hidden holders keep it: 16 bits each, in the
    // file's order x1, x2, y1, y2.
    std::array<int16_t, 4> startupXy{};
    // The rectangle [Xy] holds: read at start-up, replaced by every drawing the engine saves.
    Rect storedArea;
    Rect drawnArea;
    bool drawnAreaFresh = false;
    WindowHandle targetWindow = 0;
    std::string chosenApplication;  // the chosen application's executable, empty for none
    bool unlockButtonOption = true;
    bool enforceAllowed = true;
    bool modeConfirmed = false;
    bool locked = false;  // the check mark of the tray menu's lock item
    Point unlockButtonPos;

    // The start-up rectangle, each value sign-extended from its 16 bits.
    Rect startupRect() const { return {startupXy[0], startupXy[2], startupXy[1], startupXy[3]}; }
    // The mode the flags select: the highest set flag, or -1 when none is set.
    int selectedMode() const;
};

// The hint texts of the tray icon.
std::string_view lockedHint(int mode);     // "Monitor 1 [Locked]", written when a toggle locks
std::string_view lockedHintOnRefresh(int mode);  // "Monitor 1 [locked]", written by refreshHint
std::string_view unlockedHint(int mode);   // "Monitor 1 [Unlocked]"
std::string_view lockShortcutHint(int mode);    // "Monitor 1 [ Lock ]", the lock shortcut's
std::string_view unlockShortcutHint(int mode);  // "Monitor 1 [ Unlock ]", the unlock shortcut's
inline constexpr std::string_view kNoSelectionHint = "No selection [Unlocked]";

// What a drawn area came to when the user asked to lock to it.
enum class AreaLock {
    Toggled,   // large enough: the lock was toggled with the area selected
    TooSmall,  // narrower or lower than kSmallestArea: kept and saved, but not locked to
};
// An area narrower or lower than this many pixels is not locked to.
inline constexpr int kSmallestArea = 10;

// The lock rules, at the level of what the user does. Callers read the configuration through a
// const view and change it only through these operations.
class LockEngine {
public:
    // The program directory holds Veltrum.cfg, with its trailing separator. The user-defined area
    // starts as the whole primary screen.
    LockEngine(Screens& screens, TopWindows& windows, Files& files, std::string programDir);
    LockEngine(const LockEngine&) = delete;
    LockEngine& operator=(const LockEngine&) = delete;

    // The windows around the engine attach themselves as they are created; until then the engine
    // talks to stand-ins that do nothing.
    void attachHost(LockHost& host) { host_ = &host; }
    void attachUnlockButton(UnlockButtonView& button) { button_ = &button; }
    void attachOptionsDialog(OptionsDialogView& options) { options_ = &options; }
    void attachWatcher(LockWatcher& watcher) { watcher_ = &watcher; }
    void detachWatcher() { watcher_ = nullptr; }
    // The watch over the hold-to-free key, and the display devices that number the monitors.
    void attachKeyWatch(KeyWatch& watch) { keyWatch_ = &watch; }
    void attachDisplays(DisplayDevices& displays) { displays_ = &displays; }

    const LockConfiguration& config() const { return cfg_; }
    bool locked() const { return cfg_.locked; }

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
    void selectMode(int mode);
    void setUnlockButtonOption(bool on);
    // A rectangle drawn from the options dialog: saved to [Xy] with the start mode; the next
    // confirmation in the user-defined mode takes it.
    void recordDrawing(const Rect& drawn);
    // The application window that the application mode locks to, and its executable.
    void chooseWindow(WindowHandle window, std::string application);
    // OK: the selected flag becomes the current mode.
    void confirmMode();
    // Every close of the options dialog: hint, enforcement allowed, the unlock option saved.
    void finishConfiguration();

    // The exit: [Config] start keeps the selected monitor mode, or else the user-defined one.
    void saveStartMode();

    // The timer's tick: re-apply the confinement.
    void tick();
    // The user's session is locked or unlocked. While it is locked no confinement is applied
    // (the cursor is released: the lock screen is not the user's desktop); the lock itself
    // stays on, and the unlock confines the cursor again at once.
    void sessionLocked(bool locked);
    // Sets the tray hint from the current mode and the lock flag.
    void refreshHint();

    // A lock that is on holds the cursor again now, not at the next tick: the desktop came back,
    // the session was unlocked, the foreground or the followed window changed.
    void reapply();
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
    bool autoLockOn() const { return autoLock_.has_value(); }
    // An auto-lock holds the cursor.
    bool autoLocked() const { return autoLock_ && autoLockHolds_; }

    // The hold-to-free key (a virtual-key code, a mouse side button included; 0 for none): while
    // it is held during a lock the cursor is free; let go, the lock holds the cursor again as
    // soon as it is inside the area. The key is watched only while a lock is on: the user's, or
    // an auto-lock from the moment it holds the cursor until it ends.
    void setHoldKey(unsigned virtualKey);
    unsigned holdKey() const { return holdKey_; }
    HoldToFree::State holdState() const { return hold_.state(); }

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
    const std::vector<int>& lockedMonitors() const { return lockMonitors_; }

private:
    // A completed drawing: pending until the next confirmation, and saved to [Xy].
    void keepDrawing(const Rect& drawn);
    // Lock if unlocked, unlock if locked, without confining yet. A lock it starts returns its
    // hint, for the caller to show once the cursor is held; otherwise nothing.
    std::string switchLock();
    // Confines a lock just started at once, then shows its hint: the hint is a round trip to
    // the shell, which the cursor does not wait for.
    void confineThenShow(const std::string& hint);
    // The tick's confinement, run once when a lock starts, so the cursor is held without waiting
    // for the first tick.
    void confineAtOnce();
    // The confinement a tick applies while a lock is on, by the tick's rules; stops the timer
    // when no lock is on.
    void enforce();
    bool confineToMode(int mode, Rect& r);
    void endLockFromTick(std::string_view hint);
    void windowLost();
    void offerUnlockButton(const Rect& r);
    // The target window is minimised or off the screens: the cursor is free until it is back.
    void awaitWindow();
    // Confines the cursor to r, leaving a tighter clip of the program in front alone.
    void holdCursor(const Rect& r);
    // Ends a lock without touching hint or timer.
    void release();
    // The tick's timer, and the watcher told that a lock started or ended.
    void timerOn();
    void timerOff();
    // The auto-lock's share of a tick: the target's area held, or the auto-lock ended.
    void enforceAutoLock();
    Rect monitorOf(const Rect& window);

    // The tray hint of a lock to the mode's rectangle or to monitors, as it ends.
    std::string unlockedText(int mode) const;
    bool confineToMonitors(Rect& r);
    // A lock the user starts: it replaces an auto-lock, holds the cursor at once, then shows
    // its hint, and watches the hold key.
    void startUserLock(const std::string& hint);
    // A lock holds the cursor, or would but for the hold key: the user's, or an auto-lock's.
    bool holdingCursor() const { return cfg_.locked || autoLocked(); }
    // Watches the hold key exactly while a lock holds the cursor and a key is set.
    void followHoldKey();
    void holdKeyChanged(bool down);
    void cursorMoved();

    Screens& screens_;
    TopWindows& windows_;
    Files& files_;
    LockHost* host_;
    UnlockButtonView* button_;
    OptionsDialogView* options_;
    LockWatcher* watcher_ = nullptr;
    KeyWatch* keyWatch_;
    DisplayDevices* displays_;
    std::string programDir_;
    LockConfiguration cfg_;
    bool inTick_ = false;
    bool sessionLocked_ = false;
    bool awaitingWindow_ = false;  // the cursor was freed for a minimised target
    // The scale at the area's corner, asked again when the corner moves or a lock starts.
    bool cornerScaleKnown_ = false;
    Point scaledCorner_;
    int cornerDpi_ = 96;
    bool clientArea_ = false;
    std::optional<AutoLockTarget> autoLock_;
    bool autoLockHolds_ = false;  // the cursor came over the window, or the rule needs no wait


    unsigned holdKey_ = 0;
    bool watchingHoldKey_ = false;
    HoldToFree hold_;
    Rect heldArea_;  // the rectangle the lock wanted last: where the cursor must come back to

    std::vector<int> chosenMonitors_;
    std::vector<int> lockMonitors_;
    // The monitors' rectangle, found again when the layout (monitor count or virtual screen)
    // changes, so that a tick asks the display devices nothing while the layout stays.
    bool monitorAreaKnown_ = false;
    Rect monitorArea_;
    int layoutCount_ = 0;
    Rect layoutScreen_;
};

}  // namespace veltrum
