/*
 * Turns what the system's hooks hear into calls on one sink, and holds each hook only while
 * something needs it. A sink given to listen brings the desktop switch hook; watchForeground and
 * follow add theirs, and heard checks each event against that state before passing it on. The
 * array held_ records the hooks in place, so setting or removing one twice does no harm.
 */
#include "platform/hooked_window_events.h"

namespace veltrum {

void HookedWindowEvents::set(HookedEvents events, uint32_t process) {
    // A refused hook leaves its flag false, so the next call asks again. One already held keeps
    // the process it was set for, so follow must release the old hooks before it sets them for
    // another process.
    if (!held_[index(events)]) held_[index(events)] = hooks_.setHook(events, process);
}

void HookedWindowEvents::remove(HookedEvents events) {
    if (held_[index(events)]) hooks_.removeHook(events);
    held_[index(events)] = false;
}

void HookedWindowEvents::listen(WindowEventSink* sink) {
    sink_ = sink;
    if (sink) {
        set(HookedEvents::DesktopSwitch, 0);
        return;
    }
    // With no sink, all the remaining hooks go; the destructor relies on this.
    watchForeground(false);
    unfollow();
    remove(HookedEvents::DesktopSwitch);
}

void HookedWindowEvents::watchForeground(bool on) {
    watching_ = on;
    if (!on) {
        remove(HookedEvents::Foreground);
        remove(HookedEvents::Focus);
        remove(HookedEvents::Uncloaked);
        return;
    }
    set(HookedEvents::Foreground, 0);
    // Wine: Wine 8 sends no foreground event across processes; the focus event of the window
    // taking the foreground stands in for it, until the system is seen sending foreground events.
    if (!foregroundEventsSent_) set(HookedEvents::Focus, 0);
    set(HookedEvents::Uncloaked, 0);
}

void HookedWindowEvents::follow(WindowHandle w) {
    // The same window returns early only while its MoveSize hook is held, so a repeated call tries
    // again after a refusal.
    if (w == followed_ && (w == 0 || hooked(HookedEvents::MoveSize))) return;
    unfollow();
    followed_ = w;
    if (w == 0) return;
    followedProcess_ = hooks_.windowProcess(w);
    // Process 0 would hook the windows of every other process, so a window that is gone gets no
    // hooks.
    if (followedProcess_ == 0) return;
    // The location events come only between a move or size's start and end.
    set(HookedEvents::MoveSize, followedProcess_);
    set(HookedEvents::ShowHide, followedProcess_);
    set(HookedEvents::Minimize, followedProcess_);
}

// Also drops the location hook when the followed window changes in the middle of a move.
void HookedWindowEvents::unfollow() {
    remove(HookedEvents::MoveSize);
    remove(HookedEvents::Location);
    remove(HookedEvents::ShowHide);
    remove(HookedEvents::Minimize);
    followed_ = 0;
    followedProcess_ = 0;
}

void HookedWindowEvents::heard(HeardEvent event, WindowHandle w, bool wholeWindow) {
    if (!sink_) return;
    switch (event) {
        case HeardEvent::DesktopSwitch:
            sink_->desktopBack();
            return;
        case HeardEvent::Foreground:
            if (!watching_) return;
            if (!foregroundEventsSent_) {
                foregroundEventsSent_ = true;
                remove(HookedEvents::Focus);
            }
            // The sink gets the window in front at this moment, which may differ from the event's
            // w or be 0.
            sink_->foregroundChanged(hooks_.foregroundWindow());
            return;
        case HeardEvent::Focus:
            if (!watching_) return;
            sink_->foregroundChanged(hooks_.foregroundWindow());
            return;
        case HeardEvent::Uncloaked: {
            // The window in front shown to the user again (a Store app's frame once its app is
            // ready).
            if (!watching_ || !wholeWindow || w == 0) return;
            const WindowHandle front = hooks_.foregroundWindow();
            if (w == front) sink_->foregroundChanged(front);
            return;
        }
        default:
            break;
    }
    // The followed window itself, not one of its children or parts.
    if (followed_ == 0 || w != followed_ || !wholeWindow) return;
    switch (event) {
        case HeardEvent::MoveSizeStart:
            set(HookedEvents::Location, followedProcess_);
            break;
        case HeardEvent::MoveSizeEnd:
            // The closing Moved reports the final place even if no location event came during the
            // move.
            remove(HookedEvents::Location);
            sink_->followedWindowChanged(w, WindowChange::Moved);
            break;
        case HeardEvent::Location:
            // A location event that arrives after its hook was released is dropped.
            if (hooked(HookedEvents::Location)) sink_->followedWindowChanged(w, WindowChange::Moved);
            break;
        case HeardEvent::MinimizeStart:
            sink_->followedWindowChanged(w, WindowChange::Minimized);
            break;
        case HeardEvent::MinimizeEnd:
            sink_->followedWindowChanged(w, WindowChange::Restored);
            break;
        case HeardEvent::Hidden:
            sink_->followedWindowChanged(w, WindowChange::Hidden);
            break;
        case HeardEvent::Destroyed:
            sink_->followedWindowChanged(w, WindowChange::Destroyed);
            break;
        default:
            break;
    }
}

void HookedWindowEvents::displayChanged() {
    if (sink_) sink_->desktopBack();
}

}  // namespace veltrum
