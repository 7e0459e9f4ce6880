// The hold-to-free key: while it is held during a lock the cursor is free; once it is let go the
// lock holds the cursor again as soon as the cursor is inside the lock's area, so the cursor
// never jumps across the screen.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace veltrum {

class HoldToFree {
public:
    enum class State : uint8_t {
        Holding,    // the lock holds the cursor
        Held,       // the key is down: the cursor is free
        Returning,  // let go outside the area: free until the cursor is back inside
    };

    State state() const { return state_; }
    // Whether the lock leaves the cursor free now.
    bool cursorFree() const { return state_ != State::Holding; }
    // Whether the cursor moves matter now: only while waiting for it to come back.
    bool returning() const { return state_ == State::Returning; }

    // The key went down (again, while a repeat of a held key: nothing changes).
    void press() { state_ = State::Held; }
    // The key was let go with the cursor at p: the lock holds it again at once when p is inside
    // the area, else once the cursor is back. A release never seen pressed changes nothing.
    void letGo(Point p, const Rect& area) {
        if (state_ == State::Held) state_ = inside(p, area) ? State::Holding : State::Returning;
    }
    // The cursor is at p: back inside the area after a let-go outside, the lock holds it again.
    // True when that happened now.
    bool cursorAt(Point p, const Rect& area) {
        if (state_ != State::Returning || !inside(p, area)) return false;
        state_ = State::Holding;
        return true;
    }
    // The lock ended (or the key was taken away): the next lock holds the cursor from its start.
    void reset() { state_ = State::Holding; }

private:
    State state_ = State::Holding;
};

}  // namespace veltrum
