// Shortcuts on a real X server: a grabbed combination fires whichever lock modifiers are on, a
// combination another client holds is refused, and a refusal leaves no grab behind.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/x11/x11_hot_keys.h"
#include "x11/x11_rig.h"

namespace veltrum::x11 {
namespace {

class HotKeysTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program_.open()) << "no X display (run under tools/xvfbenv)";
        ASSERT_TRUE(user_.open());
        Display* d = user_.display();
        // ScrollLock on a modifier of its own, as layouts that use it have it.
        scrollCode_ = XKeysymToKeycode(d, XK_Scroll_Lock);
        ASSERT_NE(scrollCode_, 0);
        XModifierKeymap* map = XGetModifierMapping(d);
        map = XInsertModifiermapEntry(map, scrollCode_, Mod3MapIndex);
        XSetModifierMapping(d, map);
        XFreeModifiermap(map);
        XSync(d, False);
    }
    void TearDown() override {
        lockModifiers(0);
        XModifierKeymap* map = XGetModifierMapping(user_.display());
        map = XDeleteModifiermapEntry(map, scrollCode_, Mod3MapIndex);
        XSetModifierMapping(user_.display(), map);
        XFreeModifiermap(map);
        XSync(user_.display(), False);
    }

    // The lock modifiers on, as the keyboard's lock keys leave them.
    void lockModifiers(unsigned mask) {
        XkbLockModifiers(user_.display(), XkbUseCoreKbd, LockMask | Mod2Mask | Mod3Mask, mask);
        XSync(user_.display(), False);
    }
    void press(std::initializer_list<KeySym> chord) {
        Display* d = user_.display();
        for (KeySym s : chord) XTestFakeKeyEvent(d, XKeysymToKeycode(d, s), True, CurrentTime);
        for (auto s = std::rbegin(chord); s != std::rend(chord); ++s)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, *s), False, CurrentTime);
        XSync(d, False);
    }
    // Runs the program's handlers for the events that reached it.
    void dispatch(X11HotKeys& keys) {
        XSync(program_.display(), False);
        while (XPending(program_.display())) {
            XEvent e;
            XNextEvent(program_.display(), &e);
            keys.handleEvent(e);
        }
    }

    X11Connection program_;
    User user_;
    KeyCode scrollCode_ = 0;
};

TEST_F(HotKeysTest, AShortcutFiresWithEveryCombinationOfTheLockModifiersOn) {
    X11HotKeys keys(program_);
    int fired = 0;
    auto receiver = keys.createReceiver([&] { ++fired; });
    ASSERT_TRUE(receiver->registerHotKey(kModControl | kModAlt, 'I'));

    // CapsLock (Lock), NumLock (Mod2 on Xvfb's map) and ScrollLock (Mod3 here): all eight.
    for (unsigned combination = 0; combination < 8; ++combination) {
        const unsigned mask = (combination & 1 ? LockMask : 0) | (combination & 2 ? Mod2Mask : 0) |
                              (combination & 4 ? Mod3Mask : 0);
        lockModifiers(mask);
        fired = 0;
        press({XK_Control_L, XK_Alt_L, XK_i});
        dispatch(keys);
        EXPECT_EQ(fired, 1) << "lock modifiers 0x" << std::hex << mask;
        press({XK_Control_L, XK_i});  // another combination of the same key
        press({XK_i});
        dispatch(keys);
        EXPECT_EQ(fired, 1) << "only Ctrl+Alt+I, lock modifiers 0x" << std::hex << mask;
    }

    receiver->unregisterHotKey();
    lockModifiers(0);
    fired = 0;
    press({XK_Control_L, XK_Alt_L, XK_i});
    dispatch(keys);
    EXPECT_EQ(fired, 0) << "released";
}

TEST_F(HotKeysTest, ACombinationAnotherClientHoldsIsTakenAndLeavesNoGrab) {
    Display* other = user_.display();
    const KeyCode k = XKeysymToKeycode(other, XK_k);
    // The other client holds Ctrl+Alt+K only while NumLock is on: one of the eight combinations.
    XGrabKey(other, k, ControlMask | Mod1Mask | Mod2Mask, DefaultRootWindow(other), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    X11HotKeys keys(program_);
    int fired = 0;
    auto receiver = keys.createReceiver([&] { ++fired; });
    EXPECT_FALSE(receiver->registerHotKey(kModControl | kModAlt, 'K'));

    // Without NumLock the press is nobody's: the grabs made before the refusal are gone.
    press({XK_Control_L, XK_Alt_L, XK_k});
    dispatch(keys);
    EXPECT_EQ(fired, 0);

    XUngrabKey(other, k, ControlMask | Mod1Mask | Mod2Mask, DefaultRootWindow(other));
    XSync(other, False);
    EXPECT_TRUE(receiver->registerHotKey(kModControl | kModAlt, 'K')) << "free again";
    press({XK_Control_L, XK_Alt_L, XK_k});
    dispatch(keys);
    EXPECT_EQ(fired, 1);
}

TEST_F(HotKeysTest, KeysAreNamedFromTheKeyboardMap) {
    X11KeyNames names(program_);
    struct Case { unsigned key; const char* name; };
    for (const Case& c : {Case{0x74, "F5"}, Case{0x6B, "KP_Add"}, Case{'Q', "q"},
                          Case{0x2E, "Delete"}, Case{0x07, ""}}) {
        EXPECT_EQ(names.keyName(c.key), c.name) << "key 0x" << std::hex << c.key;
    }
}

}  // namespace
}  // namespace veltrum::x11
