// The lock engine's tick and what it shares with a lock's start: the area found again, the
// cursor held in it or freed for now, the padlock offered; the hold key's changes.
#include "lock/lock_engine.h"

#include "util/reentry.h"

namespace veltrum {

void LockEngine::tick() {
    // Mode 3 dispatches pending messages inside the tick; a timer message among them must not
    // start a second tick inside this one.
    const ReentryGuard once(inTick_);
    if (!once.entered()) return;

    const ReentryGuard timerTick(inTimerTick_);
    // Where the system sent no event, the foreground changed unseen; where the hold key's
    // key-up was never heard, the key is up all the same.
    if (foreground_) foreground_->checkForeground();
    cursor_.checkKey();
    if (!config().modeConfirmed && (locked() || !autoLockOn())) {
        // The options dialog was opened and closed without OK: the lock ends and the dialog asks
        // for a mode again. An auto-lock needs no mode.
        if (locked()) endLock({});
        setModeHint();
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
    cursor_.forgetCorner();
    cursor_.checkKey();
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
            if (a.seen == WindowArea::Seen::Lost || a.seen == WindowArea::Seen::Hidden) {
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
            if (a.seen == WindowArea::Seen::Away) {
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
    if (a.seen != WindowArea::Seen::Held) {
        // Minimised, hidden, closed or off the screens: the auto-lock ends.
        const bool held = state_.holds();
        endLock({});
        if (held) setModeHint();
        return;
    }
    const bool starts = state_.free == LockState::Free::CursorNotOver;
    // The tick's timer message carries where the cursor is; a window event's handler is asked
    // for the real position: the message last taken from the queue may be minutes old.
    if (starts && autoWhen_ == AutoLockWhen::CursorOver &&
        !inside(inTimerTick_ ? services_.screens.cursorPosAtMessage()
                             : services_.screens.cursorPos(),
                intersection(a.window, a.rect))) {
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
