#include "lock/lock_engine.h"

#include <algorithm>

#include "lock/monitor_set.h"
#include "platform/reentry.h"
#include "settings/settings_files.h"

namespace veltrum {

namespace {

// The tray hints, one row per occasion, one column per mode. The blanks inside the brackets
// belong to the shortcuts' texts.
enum HintRow { kLockedRow, kLockedLowRow, kUnlockedRow, kLockShortcutRow, kUnlockShortcutRow };
constexpr std::string_view kHints[][kModeCount] = {
    {"User defined [Locked]", "Monitor 1 [Locked]", "Monitor 2 [Locked]",
     "Windows application [Locked]"},
    {"User defined [locked]", "Monitor 1 [locked]", "Monitor 2 [locked]",
     "Windows application [locked]"},
    {"User defined [Unlocked]", "Monitor 1 [Unlocked]", "Monitor 2 [Unlocked]",
     "Windows application [Unlocked]"},
    {"User defined [ Lock ]", "Monitor 1 [ Lock ]", "Monitor 2 [ Lock ]",
     "Windows application [ Lock ]"},
    {"User defined [ Unlock ]", "Monitor 1 [ Unlock ]", "Monitor 2 [ Unlock ]",
     "Windows application [ Unlock ]"},
};

bool validMode(int mode) { return mode >= 0 && mode < kModeCount; }

// Stand-ins until the windows attach themselves: the engine never checks for a missing window.
class NoHost final : public LockHost {
public:
    void setHint(std::string_view) override {}
    void startTimer() override {}
    void stopTimer() override {}
    void processPendingMessages() override {}
    void tellAreaTooSmall() override {}
};
class NoUnlockButton final : public UnlockButtonView {
public:
    void moveButton(Point, int) override {}
    void showButtonOnTop() override {}
    void hideButton() override {}
    bool buttonVisible() const override { return false; }
};
class NoOptionsDialog final : public OptionsDialogView {
public:
    void showDialog() override {}
    bool dialogVisible() const override { return false; }
    void showConfiguration() override {}
};
class NoKeyWatch final : public KeyWatch {
public:
    bool start(unsigned, std::function<void(bool)>) override { return false; }
    void followMoves(std::function<void()>) override {}
    void stopFollowingMoves() override {}
    void stop() override {}
};
class NoDisplays final : public DisplayDevices {
public:
    std::optional<DisplayDevice> device(int) override { return std::nullopt; }
    std::optional<DisplayMode> currentMode(const std::string&) override { return std::nullopt; }
    std::vector<DisplayMonitor> monitors() override { return {}; }
};
NoHost noHost;
NoKeyWatch noKeyWatch;
NoDisplays noDisplays;
NoUnlockButton noUnlockButton;
NoOptionsDialog noOptionsDialog;

std::string_view hint(HintRow row, int mode) { return validMode(mode) ? kHints[row][mode] : ""; }

}  // namespace

std::string_view lockedHint(int mode) { return hint(kLockedRow, mode); }
std::string_view lockedHintOnRefresh(int mode) { return hint(kLockedLowRow, mode); }
std::string_view unlockedHint(int mode) { return hint(kUnlockedRow, mode); }
std::string_view lockShortcutHint(int mode) { return hint(kLockShortcutRow, mode); }
std::string_view unlockShortcutHint(int mode) { return hint(kUnlockShortcutRow, mode); }

std::string autoLockedHint(std::string_view fileName) {
    return std::string(fileName) + " [Auto-locked]";
}

int unlockButtonReach(int dpi) {
    return (kUnlockButtonReach * std::max(dpi, 96) + 48) / 96;
}

int LockConfiguration::selectedMode() const {
    for (int m = kModeCount - 1; m >= 0; --m) {
        if (modeFlags[m]) return m;
    }
    return -1;
}

LockEngine::LockEngine(Screens& screens, TopWindows& windows, Files& files,
                       std::string programDir)
    : screens_(screens),
      windows_(windows),
      files_(files),
      host_(&noHost),
      button_(&noUnlockButton),
      options_(&noOptionsDialog),
      keyWatch_(&noKeyWatch),
      displays_(&noDisplays),
      programDir_(std::move(programDir)) {
    const Size primary = screens_.primaryScreenSize();
    cfg_.lockArea = {0, 0, primary.width, primary.height};
}

void LockEngine::loadConfiguration() {
    refreshHint();
    {
        CfgFile file(files_, programDir_);
        const XyRect xy = file.xy(screens_.primaryScreenSize());
        // The holders keep 16 bits: values outside -32768..32767 wrap.
        cfg_.startupXy = {static_cast<int16_t>(xy.x1), static_cast<int16_t>(xy.x2),
                          static_cast<int16_t>(xy.y1), static_cast<int16_t>(xy.y2)};
        cfg_.storedArea = {xy.x1, xy.y1, xy.x2, xy.y2};
        const int32_t unlock = file.unlock();
        if (unlock == 1) cfg_.unlockButtonOption = true;
        if (unlock == 0) cfg_.unlockButtonOption = false;
        cfg_.lockArea = cfg_.startupRect();

        cfg_.currentMode = file.start();
        switch (cfg_.currentMode) {
            case kUserDefined:
                cfg_.modeFlags[kUserDefined] = true;
                break;
            case kMonitor1:
                cfg_.modeFlags[kMonitor1] = true;
                break;
            case kMonitor2:
                cfg_.modeFlags[screens_.monitorCount() == 1 ? kMonitor1 : kMonitor2] = true;
                break;
            default:
                break;  // any other value selects no mode
        }
    }
    // Whatever the file held, the load ends as an OK and a close of the options dialog do.
    confirmMode();
    finishConfiguration();
}

void LockEngine::selectMode(int mode) {
    if (!validMode(mode)) return;
    cfg_.modeConfirmed = false;
    cfg_.modeFlags = {};
    cfg_.modeFlags[mode] = true;
}

void LockEngine::setUnlockButtonOption(bool on) { cfg_.unlockButtonOption = on; }

void LockEngine::keepDrawing(const Rect& drawn) {
    cfg_.drawnArea = drawn;
    cfg_.drawnAreaFresh = true;
    CfgFile(files_, programDir_).writeXy(drawn);
    cfg_.storedArea = drawn;
}

void LockEngine::recordDrawing(const Rect& drawn) {
    keepDrawing(drawn);
    saveStartMode();
}

void LockEngine::chooseWindow(WindowHandle window, std::string application) {
    cfg_.targetWindow = window;
    cfg_.chosenApplication = std::move(application);
}

void LockEngine::suspendForOptions() {
    screens_.releaseCursor();
    cfg_.enforceAllowed = false;
}

void LockEngine::optionsActivated() {
    cfg_.modeConfirmed = false;
    cfg_.enforceAllowed = false;
    screens_.releaseCursor();
}

void LockEngine::confirmMode() {
    cfg_.modeConfirmed = true;
    const int mode = cfg_.selectedMode();
    cfg_.currentMode = mode < 0 ? kUserDefined : mode;
    if (cfg_.modeFlags[kUserDefined]) {
        // A rectangle drawn and confirmed earlier gives way to the start-up rectangle when no new
        // drawing came since; the file keeps the drawn one for the next start.
        cfg_.lockArea = cfg_.drawnAreaFresh ? cfg_.drawnArea : cfg_.startupRect();
        cfg_.drawnAreaFresh = false;
    }
}

void LockEngine::finishConfiguration() {
    refreshHint();
    cfg_.enforceAllowed = true;
    CfgFile(files_, programDir_).writeUnlock(cfg_.unlockButtonOption ? 1 : 0);
}

void LockEngine::saveStartMode() {
    const auto& flags = cfg_.modeFlags;
    // The application mode is not kept: its window does not outlive the session.
    CfgFile(files_, programDir_).writeStart(flags[kMonitor2] ? 2 : flags[kMonitor1] ? 1 : 0);
}

void LockEngine::release() {
    button_->hideButton();
    cfg_.locked = false;
    lockMonitors_.clear();
    screens_.releaseCursor();
}

void LockEngine::timerOn() {
    host_->startTimer();
    if (watcher_) watcher_->lockStateChanged();
}

void LockEngine::timerOff() {
    host_->stopTimer();
    if (watcher_) watcher_->lockStateChanged();
}

void LockEngine::toggle() {
    // The padlock and the toggle end an auto-lock that holds the cursor; one still waiting for
    // the cursor leaves the toggle to the user's lock.
    if (!cfg_.locked && autoLocked()) {
        endAutoLock();
        return;
    }
    const std::string hint = switchLock();
    if (cfg_.locked) confineThenShow(hint);
    followHoldKey();
}

std::string LockEngine::unlockedText(int mode) const {
    return lockMonitors_.empty() ? std::string(unlockedHint(mode))
                                 : monitorSetHint(lockMonitors_, false);
}

std::string LockEngine::switchLock() {
    const int mode = cfg_.selectedMode();
    if (mode < 0 && chosenMonitors_.empty()) {
        // Nothing to lock to: make sure the cursor is free; hint and timer stay as they are.
        release();
        return {};
    }
    if (cfg_.locked) {
        button_->hideButton();
        cfg_.locked = false;
        host_->setHint(unlockedText(mode));
        timerOff();
        screens_.releaseCursor();
        lockMonitors_.clear();
        return {};
    }
    // Monitors chosen in the advanced options take the place of the mode.
    lockMonitors_ = chosenMonitors_;
    monitorAreaKnown_ = false;
    cfg_.locked = true;
    autoLock_.reset();  // the user's lock replaces an auto-lock
    cornerScaleKnown_ = false;
    timerOn();
    return lockMonitors_.empty() ? std::string(lockedHint(mode))
                                 : monitorSetHint(lockMonitors_, true);
}

void LockEngine::confineThenShow(const std::string& hint) {
    confineAtOnce();
    // A lock the confinement ended has told its own hint.
    if (cfg_.locked) host_->setHint(hint);
}

void LockEngine::lock() {
    const int mode = cfg_.selectedMode();
    if (mode < 0 && chosenMonitors_.empty()) {
        cfg_.locked = false;
        screens_.releaseCursor();
        followHoldKey();
        return;
    }
    if (!cfg_.locked) {
        lockMonitors_ = chosenMonitors_;
        monitorAreaKnown_ = false;
    }
    // Already locked: the same hint again, and the running timer keeps its phase.
    startUserLock(lockMonitors_.empty() ? std::string(lockShortcutHint(mode))
                                        : monitorSetHint(lockMonitors_, true));
}

void LockEngine::unlock() {
    if (!cfg_.locked && autoLockOn()) {
        endAutoLock();
        return;
    }
    button_->hideButton();
    const int mode = cfg_.selectedMode();
    cfg_.locked = false;
    screens_.releaseCursor();
    followHoldKey();
    const bool toMonitors = !lockMonitors_.empty();
    const std::string monitorsHint = toMonitors ? monitorSetHint(lockMonitors_, false) : "";
    lockMonitors_.clear();
    if (toMonitors) {
        host_->setHint(monitorsHint);
        timerOff();
        return;
    }
    if (mode < 0) return;  // the timer stops at its next tick, the hint stays
    host_->setHint(unlockShortcutHint(mode));
    timerOff();
}

std::string LockEngine::chooseMonitors(std::vector<int> numbers) {
    if (!numbers.empty()) {
        const MonitorSetArea area = monitorSetArea(*displays_, numbers);
        if (!area.ok()) return monitorSetMessage(area, numbers);
    }
    chosenMonitors_ = std::move(numbers);
    return {};
}

std::string LockEngine::lockToMonitors(std::vector<int> numbers) {
    const MonitorSetArea area = monitorSetArea(*displays_, numbers);
    if (!area.ok()) return monitorSetMessage(area, numbers);
    lockMonitors_ = std::move(numbers);
    monitorAreaKnown_ = false;
    startUserLock(monitorSetHint(lockMonitors_, true));
    return {};
}

void LockEngine::startUserLock(const std::string& hint) {
    cfg_.locked = true;
    autoLock_.reset();  // the user's lock replaces an auto-lock
    cornerScaleKnown_ = false;
    timerOn();
    confineThenShow(hint);
    followHoldKey();
}

AreaLock LockEngine::lockToArea(const Rect& drawn) {
    // Saved first: the next start brings the area back even when it is not locked to now.
    keepDrawing(drawn);
    cfg_.modeFlags[kUserDefined] = true;
    cfg_.lockArea = drawn;
    const Rect& a = cfg_.lockArea;
    const bool tooSmall = int64_t{a.right} < int64_t{a.left} + kSmallestArea ||
                          int64_t{a.bottom} < int64_t{a.top} + kSmallestArea;
    std::string hint;  // of a lock the drawing starts
    if (tooSmall) {
        // Told while the mode selected before still holds the cursor, so that a lock that is on
        // leaves room to reach the message.
        host_->tellAreaTooSmall();
    } else {
        // The toggle names the mode the flags select now, a higher mode still set from before
        // included, and unlocks when a lock was on.
        hint = switchLock();
        // The drawn area is what this lock holds, whatever monitors are chosen.
        lockMonitors_.clear();
    }
    // The user-defined area is the selected mode from now on; the confirmed mode stays, so the
    // hint still names the mode confirmed last.
    cfg_.modeFlags = {};
    cfg_.modeFlags[kUserDefined] = true;
    // Confined to the area at once, now that it is the mode the tick holds.
    if (!tooSmall && cfg_.locked) confineThenShow(hint);
    followHoldKey();
    options_->showConfiguration();
    return tooSmall ? AreaLock::TooSmall : AreaLock::Toggled;
}

void LockEngine::refreshHint() {
    if (!validMode(cfg_.currentMode)) return;
    host_->setHint(cfg_.locked ? lockedHintOnRefresh(cfg_.currentMode)
                               : unlockedHint(cfg_.currentMode));
}

void LockEngine::tick() {
    // Mode 3 dispatches pending messages inside the tick; a timer message among them must not
    // start a second tick inside this one.
    const ReentryGuard once(inTick_);
    if (!once.entered()) return;

    // Where the system sent no event, the foreground changed unseen.
    if (watcher_) watcher_->checkForeground();
    if (!cfg_.modeConfirmed && (cfg_.locked || !autoLockOn())) {
        // The options dialog was opened and closed without OK: the lock ends and the dialog asks
        // for a mode again. An auto-lock needs no mode.
        if (cfg_.locked) {
            button_->hideButton();
            screens_.releaseCursor();
        }
        cfg_.locked = false;
        lockMonitors_.clear();
        refreshHint();
        options_->showDialog();
    }
    enforce();
    followHoldKey();
}

void LockEngine::confineAtOnce() {
    // Inside a tick (a shortcut handled while mode 3 dispatches messages) the tick holds the
    // cursor when the handler returns.
    const ReentryGuard once(inTick_);
    if (!once.entered()) return;
    // A lock started while the confirmation is withdrawn ends at the next tick, which asks for a
    // mode again: the cursor is not held in between.
    if (cfg_.locked && !cfg_.modeConfirmed) return;
    enforce();
}

void LockEngine::reapply() {
    if (cfg_.locked || autoLockOn()) confineAtOnce();
}

void LockEngine::startAutoLock(AutoLockTarget target) {
    if (cfg_.locked) return;
    autoLock_ = std::move(target);
    autoLockHolds_ = false;
    awaitingWindow_ = false;
    cornerScaleKnown_ = false;
    timerOn();
    confineAtOnce();
    followHoldKey();
}

void LockEngine::endAutoLock() {
    if (!autoLock_) return;
    const bool held = autoLockHolds_;
    autoLock_.reset();
    autoLockHolds_ = false;
    if (cfg_.locked) return;
    followHoldKey();
    button_->hideButton();
    if (held) {
        screens_.releaseCursor();
        refreshHint();
    }
    timerOff();
}

Rect LockEngine::monitorOf(const Rect& window) {
    // The monitor that shows the most of the window; the nearest by its corner when none does.
    Rect best = screens_.virtualScreen();
    int64_t bestArea = -1;
    const int count = screens_.monitorCount();
    for (int i = 0; i < count; ++i) {
        const auto m = screens_.monitorBounds(i);
        if (!m) continue;
        const Rect shared = intersection(*m, window);
        const int64_t area = isEmpty(shared) ? 0
                                             : int64_t{shared.right - shared.left} *
                                                   (shared.bottom - shared.top);
        if (area > bestArea) {
            best = *m;
            bestArea = area;
        }
    }
    return best;
}

void LockEngine::enforceAutoLock() {
    const AutoLockTarget& t = *autoLock_;
    const auto frame = windows_.windowFrame(t.window);
    if (!frame || frame->minimized || !windows_.isWindowVisible(t.window)) {
        endAutoLock();
        return;
    }
    const Rect window = frame->visible();
    Rect r = window;
    if (t.area == AutoLockArea::ClientArea) {
        if (const auto client = windows_.clientRect(t.window)) r = *client;
    } else if (t.area == AutoLockArea::Monitor) {
        r = monitorOf(window);
    }
    if (isEmpty(intersection(r, screens_.virtualScreen()))) {
        endAutoLock();
        return;
    }
    const bool starts = !autoLockHolds_;
    if (starts && t.when == AutoLockWhen::CursorOver) {
        // Held only from inside: the clip then never moves the cursor.
        const Point p = screens_.cursorPosAtMessage();
        const Rect over = intersection(window, r);
        if (p.x < over.left || p.x >= over.right || p.y < over.top || p.y >= over.bottom) return;
    }
    autoLockHolds_ = true;
    holdCursor(r);
    if (starts) {
        // The cursor first: the hint is a round trip to the shell.
        host_->setHint(autoLockedHint(t.name));
        followHoldKey();
    }
    if (hold_.cursorFree()) {
        if (button_->buttonVisible()) button_->hideButton();
        return;
    }
    offerUnlockButton(r);
}

void LockEngine::enforce() {
    if (options_->dialogVisible()) cfg_.enforceAllowed = false;
    if (!cfg_.locked && !autoLockOn()) {
        timerOff();
        return;
    }
    if (!cfg_.enforceAllowed) return;
    if (sessionLocked_) return;
    if (!cfg_.locked) {
        enforceAutoLock();
        return;
    }
    const int mode = cfg_.selectedMode();
    if (mode < 0 && lockMonitors_.empty()) return;

    Rect r;
    if (!confineToMode(mode, r)) return;
    if (hold_.cursorFree()) {
        // The hold key freed the cursor: no padlock over a free desktop.
        if (button_->buttonVisible()) button_->hideButton();
        return;
    }
    offerUnlockButton(r);
}

// Builds the rectangle of the mode and confines the cursor to it. False when the tick ends here.
bool LockEngine::confineToMode(int mode, Rect& r) {
    if (!lockMonitors_.empty()) return confineToMonitors(r);
    switch (mode) {
        case kUserDefined:
            r = cfg_.lockArea;
            break;
        case kMonitor1:
        case kMonitor2: {
            const auto bounds = screens_.monitorBounds(mode == kMonitor1 ? 0 : 1);
            if (!bounds) {
                // The monitor went away during the lock: nothing to hold the cursor to.
                endLockFromTick(unlockedHint(mode));
                return false;
            }
            r = *bounds;
            break;
        }
        case kApplication: {
            const auto frame = windows_.windowFrame(cfg_.targetWindow);
            host_->processPendingMessages();
            if (!frame) {
                windowLost();
                return false;
            }
            if (!windows_.isWindowVisible(cfg_.targetWindow)) {
                screens_.releaseCursor();
                windowLost();
                return false;
            }
            // A handler run by the messages above may have ended the lock or opened the options.
            if (!cfg_.locked) {
                screens_.releaseCursor();
                return false;
            }
            if (!cfg_.enforceAllowed) return false;
            r = frame->visible();
            if (clientArea_ && !frame->minimized) {
                if (const auto client = windows_.clientRect(cfg_.targetWindow)) r = *client;
            }
            if (frame->minimized || isEmpty(intersection(r, screens_.virtualScreen()))) {
                // Minimised, the window sits far off the screens (about -32000, -32000), where
                // Windows would pin the cursor in an empty clip at the nearest corner. The lock
                // waits with the cursor free and holds it again once the window is back.
                awaitWindow();
                return false;
            }
            break;
        }
        default:
            return false;
    }
    awaitingWindow_ = false;
    holdCursor(r);
    return true;
}

void LockEngine::awaitWindow() {
    if (button_->buttonVisible()) button_->hideButton();
    // Released once: every ClipCursor call sends the program in front a mouse move.
    if (!awaitingWindow_) screens_.releaseCursor();
    awaitingWindow_ = true;
}

bool LockEngine::confineToMonitors(Rect& r) {
    const int count = screens_.monitorCount();
    const Rect screen = screens_.virtualScreen();
    if (!monitorAreaKnown_ || count != layoutCount_ || screen != layoutScreen_) {
        // A new lock or a new layout: the monitors are found again.
        const MonitorSetArea area = monitorSetArea(*displays_, lockMonitors_);
        if (!area.ok()) {
            const std::string hint = area.fault == MonitorSetArea::Fault::Missing
                                         ? monitorGoneHint(area.monitor)
                                         : monitorSetHint(lockMonitors_, false);
            lockMonitors_.clear();
            endLockFromTick(hint);
            return false;
        }
        monitorArea_ = area.area;
        layoutCount_ = count;
        layoutScreen_ = screen;
        monitorAreaKnown_ = true;
    }
    r = monitorArea_;
    awaitingWindow_ = false;
    holdCursor(r);
    return true;
}

void LockEngine::setHoldKey(unsigned virtualKey) {
    if (virtualKey == holdKey_) return;
    if (watchingHoldKey_) {
        keyWatch_->stopFollowingMoves();
        keyWatch_->stop();
        watchingHoldKey_ = false;
    }
    const bool wasFree = hold_.cursorFree();
    hold_.reset();
    holdKey_ = virtualKey;
    if (wasFree && holdingCursor()) confineAtOnce();
    followHoldKey();
}

void LockEngine::followHoldKey() {
    const bool wanted = holdingCursor() && holdKey_ != 0;
    if (wanted == watchingHoldKey_) return;
    if (wanted) {
        watchingHoldKey_ =
            keyWatch_->start(holdKey_, [this](bool down) { holdKeyChanged(down); });
        return;
    }
    // The lock ended, the key held or not: the next lock holds the cursor from its start.
    keyWatch_->stopFollowingMoves();
    keyWatch_->stop();
    watchingHoldKey_ = false;
    hold_.reset();
}

void LockEngine::holdKeyChanged(bool down) {
    if (!holdingCursor()) return;
    if (down) {
        if (hold_.state() == HoldToFree::State::Held) return;  // the key's repeat
        const bool wasFree = hold_.cursorFree();
        hold_.press();
        keyWatch_->stopFollowingMoves();
        if (button_->buttonVisible()) button_->hideButton();
        if (!wasFree) screens_.releaseCursor();
        return;
    }
    if (hold_.state() != HoldToFree::State::Held) return;
    hold_.letGo(screens_.cursorPos(), heldArea_);
    if (hold_.returning()) {
        // Outside the area: the lock waits for the cursor to come back, never pulls it across.
        keyWatch_->followMoves([this] { cursorMoved(); });
    } else {
        confineAtOnce();
    }
}

void LockEngine::cursorMoved() {
    if (!holdingCursor() || !hold_.cursorAt(screens_.cursorPos(), heldArea_)) return;
    keyWatch_->stopFollowingMoves();
    confineAtOnce();
}

void LockEngine::holdCursor(const Rect& r) {
    heldArea_ = r;
    if (hold_.cursorFree()) {
        // Held, or let go outside the area: free until the cursor is back inside.
        if (!hold_.cursorAt(screens_.cursorPos(), r)) return;
        keyWatch_->stopFollowingMoves();
    }
    // The program in front may confine the cursor further, inside the lock's rectangle (a game
    // to its own window): its clip is left as it is, as a clip of ours would only widen it and
    // every ClipCursor call sends that program a mouse move.
    const auto other = screens_.otherProgramsClip();
    if (other && !isEmpty(*other) && encloses(r, *other)) return;
    screens_.confineCursor(r);
}

void LockEngine::sessionLocked(bool locked) {
    sessionLocked_ = locked;
    if (locked) {
        screens_.releaseCursor();
    } else {
        reapply();  // back on the user's desktop: held again at once
    }
}

void LockEngine::endLockFromTick(std::string_view hint) {
    cfg_.locked = false;
    lockMonitors_.clear();
    button_->hideButton();
    host_->setHint(hint);
    timerOff();
    screens_.releaseCursor();
}

void LockEngine::windowLost() {
    cfg_.locked = false;
    cfg_.chosenApplication.clear();
    cfg_.modeFlags[kApplication] = false;
    button_->hideButton();
    host_->setHint(kNoSelectionHint);
    timerOff();
    host_->processPendingMessages();
    screens_.releaseCursor();
    options_->showConfiguration();
}

void LockEngine::offerUnlockButton(const Rect& r) {
    const Point b{r.left - 1, r.top - 1};
    cfg_.unlockButtonPos = b;
    if (!cfg_.unlockButtonOption) {
        // No button to offer: where the cursor is does not matter, and is not asked.
        if (button_->buttonVisible()) {
            button_->hideButton();
            holdCursor(r);
        }
        return;
    }
    // The padlock and its reach follow the scale of the monitor under the corner: at 200 % a
    // 20-pixel padlock would be too small to hit.
    if (!cornerScaleKnown_ || scaledCorner_ != Point{r.left, r.top}) {
        scaledCorner_ = {r.left, r.top};
        cornerDpi_ = screens_.dpiAt(scaledCorner_);
        cornerScaleKnown_ = true;
    }
    const int reach = unlockButtonReach(cornerDpi_);
    // The tick runs from its timer's message, a lock's start from the menu's or the shortcut's:
    // the message carries where the cursor was.
    const Point p = screens_.cursorPosAtMessage();
    // 64-bit sums: a rectangle at the edge of the 32-bit range must not wrap.
    const bool nearCorner =
        int64_t{p.x} < int64_t{b.x} + reach && int64_t{p.y} < int64_t{b.y} + reach;
    if (nearCorner) {
        button_->moveButton(b, cornerDpi_);
        button_->showButtonOnTop();
        // Showing a window may let the system drop the clip: confine once more.
        holdCursor(r);
    } else if (button_->buttonVisible()) {
        button_->hideButton();
        holdCursor(r);
    }
}

}  // namespace veltrum
