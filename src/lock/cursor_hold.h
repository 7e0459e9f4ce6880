// Holding the cursor politely: the clip, leaving alone a tighter clip of the program in front;
// the hold-to-free key; and the padlock offered at the held rectangle's corner, at the scale of
// the monitor there.
#pragma once

#include <functional>

#include "lock/hold_key.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"

namespace veltrum {

// The unlock button is offered while the cursor is within this many pixels of its corner.
// At 100 %; it grows with the scale of the monitor the area's corner is on.
inline constexpr int kUnlockButtonReach = 20;
// The reach at a monitor's scale (dots per inch; 96 is 100 %).
int unlockButtonReach(int dpi);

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

class CursorHold {
public:
    CursorHold(Screens& screens, TopWindows& windows, KeyWatch& keyWatch);
    CursorHold(const CursorHold&) = delete;
    CursorHold& operator=(const CursorHold&) = delete;

    void attachButton(UnlockButtonView& button) { button_ = &button; }
    // What the hold key changed, for the lock to act on: the cursor was freed (false), or may be
    // held again now (true).
    std::function<void(bool holdAgain)> onHoldKey;

    // Confines the cursor to r, unless the hold key frees it (then only once the cursor is back
    // inside r) or the program in front confines it further inside r.
    void hold(const Rect& r);
    void release() { screens_.releaseCursor(); }
    // The padlock at r's corner while the cursor is near it (and the option is on); hidden
    // otherwise, while the hold key frees the cursor, or while a full-screen window in front
    // covers the corner's monitor (a game's own button there would end its lock).
    void offerButton(const Rect& r, bool option);
    void hideButton();
    bool buttonVisible() const { return button_ && button_->buttonVisible(); }
    // A new lock, or the monitors changed: the scale and the monitor at the corner are asked
    // again.
    void forgetCorner() { cornerKnown_ = false; }

    // The hold-to-free key (a virtual-key code, a mouse side button included; 0 for none).
    void setKey(unsigned virtualKey);
    unsigned key() const { return key_; }
    HoldToFree::State state() const { return hold_.state(); }
    bool cursorFree() const { return hold_.cursorFree(); }
    // Watches the key exactly while `holding` (a lock holds the cursor) and a key is set; the
    // watch ends with the lock, and the next lock holds the cursor from its start. A key already
    // down when the watch starts counts as held at once.
    void follow(bool holding);
    // While the key counts as held, the system is asked whether it is still down: its key-up
    // may never have reached the watch. Up, it counts as let go.
    void checkKey();

private:
    void keyChanged(bool down);
    bool fullScreenAtCorner();
    void cursorMoved();

    Screens& screens_;
    TopWindows& windows_;
    KeyWatch& keyWatch_;
    UnlockButtonView* button_ = nullptr;
    // The scale and the monitor at the area's corner, asked again when the corner moves, a lock
    // starts or the monitors change.
    bool cornerKnown_ = false;
    Point corner_;
    int cornerDpi_ = 96;
    std::optional<Rect> cornerMonitor_;

    unsigned key_ = 0;
    bool watching_ = false;
    HoldToFree hold_;
    Rect heldArea_;  // the rectangle held last: where the cursor must come back to
};

}  // namespace veltrum
