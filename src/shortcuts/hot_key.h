// One system-wide shortcut: while enabled and registered, a press of its combination anywhere on
// the desktop raises OnHotKey on the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "shortcuts/shortcut.h"

namespace veltrum {

class TfisHotKey {
public:
    // Enabled, no key, unregistered; the receiver exists from here on, its window from the first
    // registration.
    TfisHotKey(HotKeys& hotKeys, std::string name);
    // Releases the registration.
    ~TfisHotKey();
    TfisHotKey(const TfisHotKey&) = delete;
    TfisHotKey& operator=(const TfisHotKey&) = delete;

    const std::string& name() const { return name_; }

    // Once the owner has set it up: registers when enabled.
    void loaded();

    bool Enabled() const { return enabled_; }
    // True registers (unless registered already), false releases.
    void setEnabled(bool enabled);
    TShortCut Key() const { return key_; }
    // The same value does nothing; a new one releases the registration and, when enabled,
    // registers the new combination.
    void setKey(TShortCut key);
    // The system holds a registration that this component made.
    bool registered() const { return registered_; }

    // Runs through the application's event dispatch: an exception goes to the error box.
    std::function<void(TfisHotKey& sender)> OnHotKey;

    void RegisterKey();
    void UnregisterKey();

private:
    void hotKeyPressed();

    std::string name_;
    bool enabled_ = true;
    bool registered_ = false;
    TShortCut key_ = 0;
    std::unique_ptr<HotKeyReceiver> receiver_;
};

// The system's modifier flags for a shortcut's Shift, Ctrl and Alt bits.
unsigned hotKeyModifiers(TShortCut key);

}  // namespace veltrum
