// System-wide shortcuts as the system treats them: one holder per combination across the whole
// desktop, a combination that another program holds is refused, and a press reaches the receiver
// holding it. Key names of a US keyboard for the keys a test uses.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace veltrum::test {

// A combination: the system's modifier flags (without the no-repeat flag) and the virtual key.
struct Combination {
    unsigned modifiers = 0;
    unsigned key = 0;
    friend auto operator<=>(const Combination&, const Combination&) = default;
};
std::ostream& operator<<(std::ostream& os, const Combination& c);

// Copies share one desktop; a receiver keeps the desktop it was made on, so a program may end
// after its test has replaced the fake.
class FakeHotKeys : public HotKeys {
public:
    FakeHotKeys();

    std::unique_ptr<HotKeyReceiver> createReceiver(std::function<void()> onHotKey) override;
    bool keyDown(unsigned virtualKey) override { return desk_->keysDown.count(virtualKey) != 0; }

    // --- the test's side ---
    // Combinations another program holds: registering them is refused.
    std::set<Combination>& heldElsewhere() { return desk_->heldElsewhere; }
    // The user presses a combination anywhere on the desktop: the receiver holding it runs its
    // handler. False when no receiver of the program holds it.
    bool press(Combination c);
    // The user holds the combination down: its key stays down, and the system reports it once,
    // or (ignoring the no-repeat flag, as Wine does) again with every repeat of the key.
    bool hold(Combination c);
    bool repeat(Combination c) { return press(c); }
    // The user lets go of a key.
    void letGo(unsigned virtualKey) { desk_->keysDown.erase(virtualKey); }
    // The combinations the program holds now, and the number of receivers alive.
    std::set<Combination> held() const;
    int receivers() const { return static_cast<int>(desk_->receivers.size()); }
    // Every call, in order: a registration (with its outcome) or a release, by receiver number
    // (1, 2, ... in the order of creation).
    struct Call {
        int receiver = 0;
        bool release = false;
        Combination combination;  // a registration's
        bool granted = false;
        bool noRepeat = false;  // registered with the no-repeat flag
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call>& calls() { return desk_->calls; }

private:
    class Receiver;
    struct Desk {
        std::set<Combination> heldElsewhere;
        std::vector<Call> calls;
        std::map<int, Receiver*> receivers;
        int nextReceiver = 1;
        std::set<unsigned> keysDown;
    };
    std::shared_ptr<Desk> desk_;
};

std::ostream& operator<<(std::ostream& os, const FakeHotKeys::Call& c);

// Watching a key as raw input does: the test presses and lets go of keys and moves the mouse;
// what the program watches is recorded.
class FakeKeyWatch : public KeyWatch {
public:
    bool start(unsigned virtualKey, std::function<void(bool)> onKey) override {
        ++starts;
        if (refuse) return false;
        key = virtualKey;
        onKey_ = std::move(onKey);
        return true;
    }
    void followMoves(std::function<void()> onMove) override { onMove_ = std::move(onMove); }
    void stopFollowingMoves() override { onMove_ = nullptr; }
    void stop() override {
        ++stops;
        key = 0;
        onKey_ = nullptr;
        onMove_ = nullptr;
    }

    bool isDown(unsigned virtualKey) override { return keysDown.count(virtualKey) != 0; }

    // --- the test's side ---
    bool watching() const { return onKey_ != nullptr; }
    bool followingMoves() const { return onMove_ != nullptr; }
    // A key goes down or up anywhere: reported when it is the key watched.
    void press(unsigned virtualKey) {
        keysDown.insert(virtualKey);
        report(virtualKey, true);
    }
    void letGo(unsigned virtualKey) {
        keysDown.erase(virtualKey);
        report(virtualKey, false);
    }
    // The key goes down or up where the watch hears nothing (the secure desktop, a window of a
    // higher integrity): only the key's state shows it.
    void pressUnheard(unsigned virtualKey) { keysDown.insert(virtualKey); }
    void letGoUnheard(unsigned virtualKey) { keysDown.erase(virtualKey); }
    // The mouse moved (the fake desktop's cursor is where the test put it).
    void moved() {
        // A copy: the handler may stop the following it runs from.
        if (auto onMove = onMove_) onMove();
    }
    unsigned key = 0;  // the key watched now, 0 for none
    int starts = 0;
    int stops = 0;
    bool refuse = false;
    std::set<unsigned> keysDown;  // the keys down now

private:
    void report(unsigned virtualKey, bool down) {
        if (!onKey_ || virtualKey != key) return;
        auto onKey = onKey_;  // the handler may stop the watch it runs from
        onKey(down);
    }
    std::function<void(bool)> onKey_;
    std::function<void()> onMove_;
};

class FakeKeyNames : public KeyNames {
public:
    FakeKeyNames();
    std::string keyName(unsigned virtualKey) override;
    // The names the system gives; a key missing here has none.
    std::map<unsigned, std::string> names;
    int lookups = 0;
};

}  // namespace veltrum::test
