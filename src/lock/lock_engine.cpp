#include "lock/lock_engine.h"

#include <algorithm>

#include "lock/monitor_set.h"
#include "util/reentry.h"

namespace veltrum {

LockEngine::LockEngine(LockServices services, std::string programDir)
    : services_(services),
      model_(services.screens, services.files, std::move(programDir)),
      area_(services.screens, services.windows, services.displays),
      cursor_(services.screens, services.windows, services.keyWatch) {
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
    setModeHint();
    model_.allowEnforcing(true);
    publish();
    model_.saveUnlockOption();
}

void LockEngine::setModeHint() {
    const int mode = config().currentMode;
    if (validMode(mode)) state_.hint = locked() ? lockedHintOnRefresh(mode) : unlockedHint(mode);
}

void LockEngine::refreshHint() {
    setModeHint();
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
    cursor_.forgetCorner();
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
        cursor_.forgetCorner();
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

}  // namespace veltrum
