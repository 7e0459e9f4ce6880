#include "platform/x11/x11_hot_keys.h"

#include <X11/keysym.h>

#include <algorithm>

namespace veltrum::x11 {

KeySym keySymOf(unsigned vk) {
    if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
    if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);  // F1 to F24
    if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
    switch (vk) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0D: return XK_Return;
    case 0x13: return XK_Pause;
    case 0x1B: return XK_Escape;
    case 0x20: return XK_space;
    case 0x21: return XK_Prior;
    case 0x22: return XK_Next;
    case 0x23: return XK_End;
    case 0x24: return XK_Home;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x2C: return XK_Print;
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    case 0x6A: return XK_KP_Multiply;
    case 0x6B: return XK_KP_Add;
    case 0x6D: return XK_KP_Subtract;
    case 0x6E: return XK_KP_Decimal;
    case 0x6F: return XK_KP_Divide;
    case 0xBA: return XK_semicolon;
    case 0xBB: return XK_equal;
    case 0xBC: return XK_comma;
    case 0xBD: return XK_minus;
    case 0xBE: return XK_period;
    case 0xBF: return XK_slash;
    case 0xC0: return XK_grave;
    case 0xDB: return XK_bracketleft;
    case 0xDC: return XK_backslash;
    case 0xDD: return XK_bracketright;
    case 0xDE: return XK_apostrophe;
    default: return NoSymbol;
    }
}

namespace {

unsigned modifierMask(unsigned modifiers) {
    unsigned mask = 0;
    if (modifiers & kModShift) mask |= ShiftMask;
    if (modifiers & kModControl) mask |= ControlMask;
    if (modifiers & kModAlt) mask |= Mod1Mask;
    return mask;
}

// The modifier mask a key symbol is bound to in the modifier map; 0 when none.
unsigned maskOfKey(Display* d, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return 0;
    XModifierKeymap* map = XGetModifierMapping(d);
    unsigned mask = 0;
    for (int mod = 0; mod < 8 && !mask; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[mod * map->max_keypermod + k] == code) mask = 1u << mod;
    XFreeModifiermap(map);
    return mask;
}

}  // namespace

class X11HotKeys::Receiver : public HotKeyReceiver {
public:
    Receiver(X11HotKeys& owner, std::function<void()> onHotKey)
        : owner_(owner), onHotKey_(std::move(onHotKey)) {
        owner_.receivers_.push_back(this);
    }
    ~Receiver() override {
        unregisterHotKey();
        auto& all = owner_.receivers_;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }

    bool registerHotKey(unsigned modifiers, unsigned virtualKey) override {
        unregisterHotKey();
        Display* d = owner_.x_.display();
        const KeySym sym = keySymOf(virtualKey);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (code == 0) return false;
        const unsigned mask = modifierMask(modifiers);
        bool taken = false;
        {
            ErrorTrap trap(d);
            for (unsigned locks : owner_.lockCombinations())
                XGrabKey(d, code, mask | locks, owner_.x_.root(), False, GrabModeAsync,
                         GrabModeAsync);
            taken = trap.error() != 0;
        }
        code_ = code;
        mask_ = mask;
        if (taken) {  // BadAccess: another client holds one of the combinations
            unregisterHotKey();
            return false;
        }
        return true;
    }

    void unregisterHotKey() override {
        if (code_ == 0) return;
        Display* d = owner_.x_.display();
        {
            ErrorTrap trap(d);  // a combination another client holds was never ours
            for (unsigned locks : owner_.lockCombinations())
                XUngrabKey(d, code_, mask_ | locks, owner_.x_.root());
        }
        code_ = 0;
        mask_ = 0;
    }

    bool matches(unsigned code, unsigned mask) const { return code_ != 0 && code == code_ && mask == mask_; }
    void fire() const {
        if (onHotKey_) onHotKey_();
    }

private:
    X11HotKeys& owner_;
    std::function<void()> onHotKey_;
    KeyCode code_ = 0;
    unsigned mask_ = 0;
};

X11HotKeys::X11HotKeys(X11Connection& x) : x_(x) {}

X11HotKeys::~X11HotKeys() = default;

std::unique_ptr<HotKeyReceiver> X11HotKeys::createReceiver(std::function<void()> onHotKey) {
    return std::make_unique<Receiver>(*this, std::move(onHotKey));
}

std::vector<unsigned> X11HotKeys::lockCombinations() {
    Display* d = x_.display();
    const unsigned locks[] = {LockMask, maskOfKey(d, XK_Num_Lock), maskOfKey(d, XK_Scroll_Lock)};
    std::vector<unsigned> all{0};
    for (unsigned lock : locks) {
        if (lock == 0 || std::find(all.begin(), all.end(), lock) != all.end()) continue;
        const size_t n = all.size();
        for (size_t i = 0; i < n; ++i) all.push_back(all[i] | lock);
    }
    return all;
}

bool X11HotKeys::handleEvent(const XEvent& e) {
    if (e.type != KeyPress) return false;
    unsigned locks = 0;
    for (unsigned m : lockCombinations()) locks |= m;
    const unsigned mask = e.xkey.state & ~locks & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
    for (Receiver* r : receivers_) {
        if (r->matches(e.xkey.keycode, mask)) {
            r->fire();
            return true;
        }
    }
    return false;
}

std::string X11KeyNames::keyName(unsigned virtualKey) {
    const KeySym sym = keySymOf(virtualKey);
    if (sym == NoSymbol || XKeysymToKeycode(x_.display(), sym) == 0) return {};
    const char* name = XKeysymToString(sym);
    return name ? name : "";
}

}  // namespace veltrum::x11
