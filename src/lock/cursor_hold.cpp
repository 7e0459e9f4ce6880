#include "lock/cursor_hold.h"

#include <algorithm>

namespace veltrum {

int unlockButtonReach(int dpi) { return (kUnlockButtonReach * std::max(dpi, 96) + 48) / 96; }

CursorHold::CursorHold(Screens& screens, TopWindows& windows, KeyWatch& keyWatch)
    : screens_(screens), windows_(windows), keyWatch_(keyWatch) {}

void CursorHold::hold(const Rect& r) {
    heldArea_ = r;
    if (hold_.cursorFree()) {
        // Held, or let go outside the area: free until the cursor is back inside.
        if (!hold_.cursorAt(screens_.cursorPos(), r)) return;
        keyWatch_.stopFollowingMoves();
    }
    // The program in front may confine the cursor further, inside the lock's rectangle (a game
    // to its own window): its clip is left as it is, as a clip of ours would only widen it and
    // every ClipCursor call sends that program a mouse move.
    const auto other = screens_.otherProgramsClip();
    if (other && !isEmpty(*other) && encloses(r, *other)) return;
    screens_.confineCursor(r);
}

void CursorHold::hideButton() {
    if (button_ && button_->buttonVisible()) button_->hideButton();
}

void CursorHold::offerButton(const Rect& r, bool option) {
    if (!button_) return;
    if (hold_.cursorFree()) {
        // The hold key freed the cursor: no padlock over a free desktop.
        hideButton();
        return;
    }
    const Point b{r.left - 1, r.top - 1};
    if (!option) {
        // No button to offer: where the cursor is does not matter, and is not asked.
        if (button_->buttonVisible()) {
            button_->hideButton();
            hold(r);
        }
        return;
    }
    // The padlock and its reach follow the scale of the monitor under the corner: at 200 % a
    // 20-pixel padlock would be too small to hit.
    if (!cornerKnown_ || corner_ != Point{r.left, r.top}) {
        corner_ = {r.left, r.top};
        cornerDpi_ = screens_.dpiAt(corner_);
        cornerMonitor_.reset();
        for (int i = 0; i < screens_.monitorCount(); ++i) {
            const auto m = screens_.monitorBounds(i);
            if (m && inside(corner_, *m)) {
                cornerMonitor_ = m;
                break;
            }
        }
        cornerKnown_ = true;
    }
    const int reach = unlockButtonReach(cornerDpi_);
    // The tick runs from its timer's message, a lock's start from the menu's or the shortcut's:
    // the message carries where the cursor was.
    const Point p = screens_.cursorPosAtMessage();
    // 64-bit sums: a rectangle at the edge of the 32-bit range must not wrap.
    const bool nearCorner =
        int64_t{p.x} < int64_t{b.x} + reach && int64_t{p.y} < int64_t{b.y} + reach;
    if (nearCorner && !fullScreenAtCorner()) {
        button_->moveButton(b, cornerDpi_);
        button_->showButtonOnTop();
        // Showing a window may let the system drop the clip: confine once more.
        hold(r);
    } else if (button_->buttonVisible()) {
        button_->hideButton();
        hold(r);
    }
}

bool CursorHold::fullScreenAtCorner() {
    return cornerMonitor_ && windows_.fullScreenWindowCovers(*cornerMonitor_);
}

void CursorHold::setKey(unsigned virtualKey) {
    if (watching_) {
        keyWatch_.stopFollowingMoves();
        keyWatch_.stop();
        watching_ = false;
    }
    hold_.reset();
    key_ = virtualKey;
}

void CursorHold::follow(bool holding) {
    const bool wanted = holding && key_ != 0;
    if (wanted == watching_) return;
    if (wanted) {
        watching_ = keyWatch_.start(key_, [this](bool down) { keyChanged(down); });
        if (watching_ && keyWatch_.isDown(key_)) keyChanged(true);
        return;
    }
    // The lock ended, the key held or not: the next lock holds the cursor from its start.
    keyWatch_.stopFollowingMoves();
    keyWatch_.stop();
    watching_ = false;
    hold_.reset();
}

void CursorHold::checkKey() {
    if (watching_ && hold_.state() == HoldToFree::State::Held && !keyWatch_.isDown(key_)) {
        keyChanged(false);
    }
}

void CursorHold::keyChanged(bool down) {
    if (!watching_) return;
    if (down) {
        if (hold_.state() == HoldToFree::State::Held) return;  // the key's repeat
        const bool wasFree = hold_.cursorFree();
        hold_.press();
        keyWatch_.stopFollowingMoves();
        hideButton();
        if (!wasFree) screens_.releaseCursor();
        if (onHoldKey) onHoldKey(false);
        return;
    }
    if (hold_.state() != HoldToFree::State::Held) return;
    hold_.letGo(screens_.cursorPos(), heldArea_);
    if (hold_.returning()) {
        // Outside the area: the lock waits for the cursor to come back, never pulls it across.
        keyWatch_.followMoves([this] { cursorMoved(); });
        if (onHoldKey) onHoldKey(false);
    } else if (onHoldKey) {
        onHoldKey(true);
    }
}

void CursorHold::cursorMoved() {
    if (!watching_ || !hold_.cursorAt(screens_.cursorPos(), heldArea_)) return;
    keyWatch_.stopFollowingMoves();
    if (onHoldKey) onHoldKey(true);
}

}  // namespace veltrum
