#include "lock/lock_engine.h"

#include <algorithm>

#include "lock/monitor_set.h"
#include "platform/reentry.h"

namespace veltrum {

namespace {

bool inside(Point p, const Rect& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

LockEngine::LockEngine(LockServices services, std::string programDir)
    : services_(services),
      model_(services.screens, services.files, std::move(programDir)),
      area_(services.screens, services.windows, services.displays),
      cursor_(services.screens, services.keyWatch) {
    cursor_.onHoldKey = [this](bool holdAgain) { holdKeyChanged(holdAgain); };
}

void LockEngine::addListener(LockStateListener& listener) {
    listeners_.push_back(&listener);
    listener.lockStateChanged(published_);
}

void LockEngine::removeListener(LockStateListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

void LockEngine::publish() {
    if (publishing_) {
        // A listener changed the lock while being told: told again once every listener has
        // heard the change before.
        republish_ = true;
        return;
    }
    const ReentryGuard once(publishing_);
    do {
        republish_ = false;
        // The hold key is watched exactly while a lock holds the cursor.
        cursor_.follow(state_.holds());
        if (state_ == published_) break;
        published_ = state_;
        for (LockStateListener* listener : listeners_) listener->lockStateChanged(published_);
    } while (republish_);
}

void LockEngine::loadConfiguration() {
    model_.load();
    // Whatever the file held, the load ends as an OK and a close of the options dialog do.
    model_.confirmMode();
    finishConfiguration();
}

void LockEngine::finishConfiguration() {
    const int mode = config().currentMode;
    if (validMode(mode)) state_.hint = locked() ? lockedHintOnRefresh(mode) : unlockedHint(mode);
    model_.allowEnforcing(true);
    publish();
    model_.saveUnlockOption();
}

void LockEngine::refreshHint() {
    const int mode = config().currentMode;
    if (!validMode(mode)) return;
    state_.hint = locked() ? lockedHintOnRefresh(mode) : unlockedHint(mode);
    publish();
}

void LockEngine::recordDrawing(const Rect& drawn) {
    model_.keepDrawing(drawn);
    model_.saveStartMode();
}

void LockEngine::suspendForOptions() {
    cursor_.release();
    model_.allowEnforcing(false);
    if (state_.holds()) state_.free = LockState::Free::OptionsOpen;
    publish();
}

void LockEngine::optionsActivated() {
    model_.withdrawConfirmation();
    model_.allowEnforcing(false);
    cursor_.release();
    if (state_.holds()) state_.free = LockState::Free::OptionsOpen;
    publish();
}

std::string LockEngine::unlockedText() const {
    return state_.monitors.empty() ? std::string(unlockedHint(config().selectedMode()))
                                   : monitorSetHint(state_.monitors, false);
}

void LockEngine::toggle() {
    // The padlock and the toggle end an auto-lock that holds the cursor; one still waiting for
    // the cursor leaves the toggle to the user's lock.
    if (autoLocked()) {
        endAutoLock();
        return;
    }
    const int mode = config().selectedMode();
    if (mode < 0 && chosenMonitors_.empty()) {
        // Nothing to lock to: the cursor is made sure to be free; the hint stays as it is.
        if (locked()) endLock({});
        cursor_.hideButton();
        cursor_.release();
        publish();
        return;
    }
    if (locked()) {
        endLock(unlockedText());
        publish();
        return;
    }
    startUserLock(chosenMonitors_, chosenMonitors_.empty()
                                       ? std::string(lockedHint(mode))
                                       : monitorSetHint(chosenMonitors_, true));
}

void LockEngine::lock() {
    const int mode = config().selectedMode();
    // A lock on keeps what it holds (monitors it was asked for included): the same hint again,
    // and the running timer keeps its phase.
    std::vector<int> monitors = locked() ? state_.monitors : chosenMonitors_;
    if (mode < 0 && monitors.empty()) {
        if (locked()) endLock({});
        cursor_.release();
        publish();
        return;
    }
    std::string hint = monitors.empty() ? std::string(lockShortcutHint(mode))
                                        : monitorSetHint(monitors, true);
    startUserLock(std::move(monitors), std::move(hint));
}

void LockEngine::unlock() {
    if (!locked() && autoLockOn()) {
        endAutoLock();
        return;
    }
    const int mode = config().selectedMode();
    const std::string hint = !state_.monitors.empty() ? monitorSetHint(state_.monitors, false)
                             : mode >= 0              ? std::string(unlockShortcutHint(mode))
                                                      : std::string();  // the hint stays
    if (locked()) {
        endLock(hint);
    } else {
        cursor_.hideButton();
        cursor_.release();
        if (!hint.empty()) state_.hint = hint;
    }
    publish();
}

std::string LockEngine::chooseMonitors(std::vector<int> numbers) {
    if (!numbers.empty()) {
        const MonitorSetArea area = monitorSetArea(services_.displays, numbers);
        if (!area.ok()) return monitorSetMessage(area, numbers);
    }
    chosenMonitors_ = std::move(numbers);
    return {};
}

std::string LockEngine::lockToMonitors(std::vector<int> numbers) {
    const MonitorSetArea area = monitorSetArea(services_.displays, numbers);
    if (!area.ok()) return monitorSetMessage(area, numbers);
    std::string hint = monitorSetHint(numbers, true);
    startUserLock(std::move(numbers), std::move(hint));
    return {};
}

AreaLock LockEngine::lockToArea(const Rect& drawn) {
    // Saved first: the next start brings the area back even when it is not locked to now.
    model_.takeDrawnArea(drawn);
    const bool tooSmall = int64_t{drawn.right} < int64_t{drawn.left} + kSmallestArea ||
                          int64_t{drawn.bottom} < int64_t{drawn.top} + kSmallestArea;
    // Told while the mode selected before still holds the cursor, so that a lock that is on
    // leaves room to reach the message.
    if (tooSmall && host_) host_->tellAreaTooSmall();
    // The toggle names the mode the flags select now, a higher mode still set from before
    // included; from now on the user-defined area is the selected mode. The confirmed mode
    // stays, so a refreshed hint still names the mode confirmed last.
    const int mode = config().selectedMode();
    model_.selectUserDefinedOnly();
    if (!tooSmall) {
        if (locked()) {
            endLock(state_.monitors.empty() ? std::string(unlockedHint(mode))
                                            : monitorSetHint(state_.monitors, false));
        } else {
            // The drawn area is what this lock holds, whatever monitors are chosen.
            startUserLock({}, std::string(lockedHint(mode)));
        }
    }
    if (options_) options_->showConfiguration();
    publish();
    return tooSmall ? AreaLock::TooSmall : AreaLock::Toggled;
}

void LockEngine::startUserLock(std::vector<int> monitors, std::string hint) {
    // The user's lock replaces an auto-lock.
    if (autoLockOn()) endLock({});
    if (!locked()) {
        state_.free = LockState::Free::No;
        state_.held.reset();
    }
    state_.holder = LockState::Holder::User;
    state_.monitors = std::move(monitors);
    state_.mode = state_.monitors.empty() ? config().selectedMode() : -1;
    state_.window = 0;
    state_.program.clear();
    area_.forgetLayout();
    cursor_.newLock();
    // The cursor first: the hint is a round trip to the shell. A lock the confinement ended has
    // set its own hint.
    confineAtOnce();
    if (locked()) state_.hint = std::move(hint);
    publish();
}

void LockEngine::startAutoLock(AutoLockTarget target) {
    if (locked()) return;
    const bool same = autoLockOn() && state_.window == target.window && state_.area == target.area;
    if (autoLockOn() && !same) {
        // Another window: the last one's lock ends first, so its clip does not linger while
        // the new one waits for the cursor.
        const bool held = state_.holds();
        endLock({});
        if (held) refreshHint();
    }
    if (!same) {
        state_.holder = LockState::Holder::Auto;
        state_.free = LockState::Free::CursorNotOver;
        state_.held.reset();
        state_.window = target.window;
        state_.area = target.area;
        cursor_.newLock();
    }
    state_.mode = -1;
    state_.monitors.clear();
    state_.program = std::move(target.name);
    autoWhen_ = target.when;
    confineAtOnce();
    publish();
}

void LockEngine::endAutoLock() {
    if (!autoLockOn()) return;
    const bool held = state_.holds();
    endLock({});
    // Its hint showed only while it held the cursor.
    if (held) {
        refreshHint();
        return;
    }
    publish();
}

void LockEngine::endLock(std::string_view hint) {
    cursor_.hideButton();
    // A lock that never held the cursor (an auto-lock waiting for it) leaves the clip alone: it
    // may be another program's.
    if (state_.holds()) cursor_.release();
    state_.holder = LockState::Holder::Nobody;
    state_.free = LockState::Free::No;
    state_.mode = -1;
    state_.monitors.clear();
    state_.window = 0;
    state_.program.clear();
    state_.held.reset();
    if (!hint.empty()) state_.hint = hint;
}

void LockEngine::windowLost() {
    model_.forgetWindow();
    endLock(kNoSelectionHint);
    if (host_) host_->processPendingMessages();
    if (options_) options_->showConfiguration();
}

void LockEngine::tick() {
    // Mode 3 dispatches pending messages inside the tick; a timer message among them must not
    // start a second tick inside this one.
    const ReentryGuard once(inTick_);
    if (!once.entered()) return;

    // Where the system sent no event, the foreground changed unseen.
    if (foreground_) foreground_->checkForeground();
    if (!config().modeConfirmed && (locked() || !autoLockOn())) {
        // The options dialog was opened and closed without OK: the lock ends and the dialog asks
        // for a mode again. An auto-lock needs no mode.
        if (locked()) endLock({});
        const int mode = config().currentMode;
        if (validMode(mode)) state_.hint = unlockedHint(mode);
        if (options_) options_->showDialog();
    }
    enforce();
    publish();
    for (LockStateListener* listener : listeners_) listener->lockTicked(published_);
}

void LockEngine::confineAtOnce() {
    // Inside a tick (a shortcut handled while mode 3 dispatches messages) the tick holds the
    // cursor when the handler returns.
    const ReentryGuard once(inTick_);
    if (!once.entered()) return;
    // A lock started while the confirmation is withdrawn ends at the next tick, which asks for a
    // mode again: the cursor is not held in between.
    if (locked() && !config().modeConfirmed) return;
    enforce();
}

void LockEngine::reapply() {
    if (state_.on()) confineAtOnce();
    publish();
}

void LockEngine::desktopChanged() {
    area_.forgetLayout();
    reapply();
}

void LockEngine::sessionLocked(bool locked) {
    sessionLocked_ = locked;
    if (!locked) {
        reapply();  // back on the user's desktop: held again at once
        return;
    }
    cursor_.release();
    if (state_.holds()) freeFor(LockState::Free::SessionLocked);
    publish();
}

void LockEngine::enforce() {
    if (options_ && options_->dialogVisible()) model_.allowEnforcing(false);
    if (!state_.on()) return;
    if (!config().enforceAllowed) {
        if (state_.holds()) state_.free = LockState::Free::OptionsOpen;
        return;
    }
    if (sessionLocked_) return;
    if (autoLockOn()) {
        enforceAutoLock();
    } else {
        enforceUserLock();
    }
}

void LockEngine::enforceUserLock() {
    if (!state_.monitors.empty()) {
        std::string endHint;
        if (const auto r = area_.monitors(state_.monitors, endHint)) {
            holdIn(*r);
        } else {
            endLock(endHint);
        }
        return;
    }
    const int mode = config().selectedMode();
    state_.mode = mode;
    switch (mode) {
        case kUserDefined:
            holdIn(config().lockArea);
            return;
        case kMonitor1:
        case kMonitor2:
            if (const auto bounds = area_.monitor(mode == kMonitor1 ? 0 : 1)) {
                holdIn(*bounds);
            } else {
                // The monitor went away during the lock: nothing to hold the cursor to.
                endLock(unlockedHint(mode));
            }
            return;
        case kApplication: {
            const WindowHandle w = config().targetWindow;
            const WindowArea a =
                area_.window(w, clientArea_ ? AutoLockArea::ClientArea : AutoLockArea::Window);
            if (host_) host_->processPendingMessages();
            if (a.status == WindowArea::Status::Lost || a.status == WindowArea::Status::Hidden) {
                windowLost();
                return;
            }
            // A handler run by the messages above may have ended the lock or opened the options.
            if (!locked()) {
                if (!autoLockOn()) cursor_.release();
                return;
            }
            if (!config().enforceAllowed) return;
            state_.window = w;
            if (a.status == WindowArea::Status::Away) {
                // Windows would pin the cursor at a corner: the lock waits with the cursor free
                // (released once: every ClipCursor sends the program in front a mouse move) and
                // holds it again once the window is back.
                if (state_.free != LockState::Free::TargetAway) cursor_.release();
                freeFor(LockState::Free::TargetAway);
                return;
            }
            holdIn(a.rect);
            return;
        }
        default:
            return;  // no mode selected: nothing to hold
    }
}

void LockEngine::enforceAutoLock() {
    const WindowArea a = area_.window(state_.window, state_.area);
    if (a.status != WindowArea::Status::Held) {
        // Minimised, hidden, closed or off the screens: the auto-lock ends.
        const bool held = state_.holds();
        endLock({});
        if (held) {
            const int mode = config().currentMode;
            if (validMode(mode)) state_.hint = unlockedHint(mode);
        }
        return;
    }
    const bool starts = state_.free == LockState::Free::CursorNotOver;
    if (starts && autoWhen_ == AutoLockWhen::CursorOver &&
        !inside(services_.screens.cursorPosAtMessage(), intersection(a.window, a.rect))) {
        // Held only from inside: the clip then never moves the cursor.
        state_.held = a.rect;
        return;
    }
    holdIn(a.rect);
    // The cursor first: the hint is a round trip to the shell, shown as the state is published.
    if (starts) state_.hint = autoLockedHint(state_.program);
}

void LockEngine::holdIn(const Rect& r) {
    state_.held = r;
    cursor_.hold(r);
    switch (cursor_.state()) {
        case HoldToFree::State::Holding:
            state_.free = LockState::Free::No;
            break;
        case HoldToFree::State::Held:
            state_.free = LockState::Free::HoldKey;
            break;
        case HoldToFree::State::Returning:
            state_.free = LockState::Free::Returning;
            break;
    }
    cursor_.offerButton(r, config().unlockButtonOption);
}

void LockEngine::freeFor(LockState::Free why) {
    cursor_.hideButton();
    state_.free = why;
}

void LockEngine::setHoldKey(unsigned virtualKey) {
    if (virtualKey == cursor_.key()) return;
    const bool wasFree = cursor_.cursorFree();
    cursor_.setKey(virtualKey);
    if (wasFree && state_.holds()) {
        if (state_.free == LockState::Free::HoldKey || state_.free == LockState::Free::Returning) {
            state_.free = LockState::Free::No;
        }
        confineAtOnce();
    }
    publish();
}

void LockEngine::holdKeyChanged(bool holdAgain) {
    if (!state_.holds()) return;
    if (holdAgain) {
        state_.free = LockState::Free::No;
        confineAtOnce();
    } else {
        freeFor(cursor_.state() == HoldToFree::State::Held ? LockState::Free::HoldKey
                                                           : LockState::Free::Returning);
    }
    publish();
}

}  // namespace veltrum
