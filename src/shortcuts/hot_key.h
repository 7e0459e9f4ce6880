// One system-wide shortcut: while enabled and registered, a press of its combination anywhere on
// the desktop raises OnHotKey on the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "shortcuts/shortcut.h"
#include "ui/timer.h"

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

    // Registers with the system's no-repeat flag. F12 alone is never registered: Windows keeps
    // it for debuggers.
    void RegisterKey();
    void UnregisterKey();

    // How often a held key is looked at until it is seen up.
    static constexpr int kKeyUpPollMs = 50;

private:
    void hotKeyPressed();
    void forgetHeldKey();

    HotKeys& hotKeys_;
    std::string name_;
    bool enabled_ = true;
    bool registered_ = false;
    TShortCut key_ = 0;
    std::unique_ptr<HotKeyReceiver> receiver_;
    // Wine: Wine ignores the no-repeat flag and reports every repeat. Set from a press until its
    // key is seen up: a report meanwhile is the key's repeat. The timer
    // runs only while a key is held.
    bool keyHeld_ = false;
    ui::Timer keyUpPoll_{kKeyUpPollMs, false};
};

// The system's modifier flags for a shortcut's Shift, Ctrl and Alt bits, with the no-repeat flag.
unsigned hotKeyModifiers(TShortCut key);

}  // namespace veltrum
