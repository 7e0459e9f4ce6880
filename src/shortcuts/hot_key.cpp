#include "shortcuts/hot_key.h"

#include "ui/application.h"

namespace veltrum {

namespace {

constexpr unsigned kVirtualKeyF12 = 0x7B;

}  // namespace

unsigned hotKeyModifiers(TShortCut key) {
    unsigned modifiers = kModNoRepeat;
    if (key & kShortcutShift) modifiers |= kModShift;
    if (key & kShortcutCtrl) modifiers |= kModControl;
    if (key & kShortcutAlt) modifiers |= kModAlt;
    return modifiers;
}

TfisHotKey::TfisHotKey(HotKeys& hotKeys, std::string name)
    : hotKeys_(hotKeys),
      name_(std::move(name)),
      receiver_(hotKeys.createReceiver([this] { hotKeyPressed(); })) {
    keyUpPoll_.onTimer = [this] {
        if (!hotKeys_.keyDown(key_ & 0xFFu)) forgetHeldKey();
    };
}

TfisHotKey::~TfisHotKey() { UnregisterKey(); }

void TfisHotKey::loaded() {
    if (enabled_) RegisterKey();
}

void TfisHotKey::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled_) {
        RegisterKey();
    } else {
        UnregisterKey();
    }
}

void TfisHotKey::setKey(TShortCut key) {
    if (key == key_) return;
    key_ = key;
    UnregisterKey();
    if (enabled_) RegisterKey();
}

void TfisHotKey::RegisterKey() {
    if (registered_) return;
    // Only the low 8 bits of the key part name the key to the system.
    const unsigned virtualKey = key_ & 0xFFu;
    const unsigned modifiers = hotKeyModifiers(key_);
    // Windows reserves F12 for a debugger, resident or not: it is refused like a taken one.
    if (virtualKey == kVirtualKeyF12 && modifiers == kModNoRepeat) {
        registered_ = false;
        return;
    }
    registered_ = receiver_->registerHotKey(modifiers, virtualKey);
}

void TfisHotKey::UnregisterKey() {
    forgetHeldKey();
    if (!registered_) return;
    receiver_->unregisterHotKey();
    registered_ = false;
}

void TfisHotKey::forgetHeldKey() {
    keyHeld_ = false;
    keyUpPoll_.setEnabled(false);
}

void TfisHotKey::hotKeyPressed() {
    if (keyHeld_) {
        // The same combination again before its key was let go: the key's repeat, not a press.
        // Unless the key is up by now: a new press queued while the program was busy comes
        // before the poll's timer message that would have seen the key up.
        if (hotKeys_.keyDown(key_ & 0xFFu)) return;
        forgetHeldKey();
    }
    if (hotKeys_.keyDown(key_ & 0xFFu)) {
        keyHeld_ = true;
        keyUpPoll_.setEnabled(true);
    }
    if (!OnHotKey) return;
    ui::app().handle([this] { OnHotKey(*this); });
}

}  // namespace veltrum
