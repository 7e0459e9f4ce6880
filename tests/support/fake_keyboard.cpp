#include "support/fake_keyboard.h"

namespace veltrum::test {

std::ostream& operator<<(std::ostream& os, const Combination& c) {
    return os << "{mods " << c.modifiers << ", key 0x" << std::hex << c.key << std::dec << '}';
}

std::ostream& operator<<(std::ostream& os, const FakeHotKeys::Call& c) {
    os << "receiver " << c.receiver;
    if (c.release) return os << " release";
    return os << " register " << c.combination << (c.granted ? " granted" : " refused")
              << (c.noRepeat ? " no-repeat" : "");
}

class FakeHotKeys::Receiver final : public HotKeyReceiver {
public:
    Receiver(std::shared_ptr<Desk> desk, std::function<void()> onHotKey)
        : desk_(std::move(desk)), number_(desk_->nextReceiver++), onHotKey_(std::move(onHotKey)) {
        desk_->receivers[number_] = this;
    }
    // The system releases a destroyed window's registration with it.
    ~Receiver() override { desk_->receivers.erase(number_); }

    bool registerHotKey(unsigned modifiers, unsigned virtualKey) override {
        const Combination c{modifiers & ~kModNoRepeat, virtualKey};
        // Identifier 0 of this window is taken while it holds a registration.
        bool granted = !held && desk_->heldElsewhere.count(c) == 0;
        for (const auto& [n, r] : desk_->receivers) {
            if (r->held == c) granted = false;
        }
        if (granted) held = c;
        desk_->calls.push_back({number_, false, c, granted, (modifiers & kModNoRepeat) != 0});
        return granted;
    }
    void unregisterHotKey() override {
        desk_->calls.push_back({number_, true, {}, false});
        held.reset();
    }
    void press() { onHotKey_(); }

    std::optional<Combination> held;

private:
    std::shared_ptr<Desk> desk_;
    int number_;
    std::function<void()> onHotKey_;
};

FakeHotKeys::FakeHotKeys() : desk_(std::make_shared<Desk>()) {}

std::unique_ptr<HotKeyReceiver> FakeHotKeys::createReceiver(std::function<void()> onHotKey) {
    return std::make_unique<Receiver>(desk_, std::move(onHotKey));
}

bool FakeHotKeys::press(Combination c) {
    for (const auto& [n, r] : desk_->receivers) {
        if (r->held == c) {
            r->press();
            return true;
        }
    }
    return false;
}

bool FakeHotKeys::hold(Combination c) {
    desk_->keysDown.insert(c.key);
    return press(c);
}

std::set<Combination> FakeHotKeys::held() const {
    std::set<Combination> all;
    for (const auto& [n, r] : desk_->receivers) {
        if (r->held) all.insert(*r->held);
    }
    return all;
}

FakeKeyNames::FakeKeyNames()
    : names{{0x10, "Shift"}, {0x11, "Ctrl"}, {0x6A, "Num *"}, {0x6B, "Num +"},
            {0xBA, ";"},     {0xBC, ","},    {0xC0, "`"}} {}

std::string FakeKeyNames::keyName(unsigned virtualKey) {
    ++lookups;
    auto it = names.find(virtualKey);
    return it == names.end() ? std::string() : it->second;
}

}  // namespace veltrum::test
