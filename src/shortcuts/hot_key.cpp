#include "shortcuts/hot_key.h"

#include "ui/application.h"

namespace veltrum {

unsigned hotKeyModifiers(TShortCut key) {
    unsigned modifiers = 0;
    if (key & kShortcutShift) modifiers |= kModShift;
    if (key & kShortcutCtrl) modifiers |= kModControl;
    if (key & kShortcutAlt) modifiers |= kModAlt;
    return modifiers;
}

TfisHotKey::TfisHotKey(HotKeys& hotKeys, std::string name)
    : name_(std::move(name)), receiver_(hotKeys.createReceiver([this] { hotKeyPressed(); })) {}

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
    registered_ = receiver_->registerHotKey(hotKeyModifiers(key_), key_ & 0xFFu);
}

void TfisHotKey::UnregisterKey() {
    if (!registered_) return;
    receiver_->unregisterHotKey();
    registered_ = false;
}

void TfisHotKey::hotKeyPressed() {
    if (!OnHotKey) return;
    ui::app().handle([this] { OnHotKey(*this); });
}

}  // namespace veltrum
