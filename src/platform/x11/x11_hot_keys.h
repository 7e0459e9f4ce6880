// System-wide shortcuts and key names over Xlib.
//
// A shortcut is a passive grab of its key on the root window (XGrabKey), made once for every
// combination of the lock modifiers (CapsLock, NumLock, ScrollLock; their masks read from the
// modifier map), so it fires whichever of them are on. A grab another client holds is refused
// with BadAccess: the shortcut is taken.
//
// Keys are numbered as the settings store them (the virtual-key numbering of the shortcut's key
// part); keySymOf turns that number into the X key symbol.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/keyboard.h"
#include "platform/x11/x11_connection.h"

namespace veltrum::x11 {

// The X key symbol of a key as the program numbers it; NoSymbol for one it does not know.
KeySym keySymOf(unsigned virtualKey);

class X11HotKeys : public HotKeys {
public:
    explicit X11HotKeys(X11Connection& x);
    ~X11HotKeys() override;

    std::unique_ptr<HotKeyReceiver> createReceiver(std::function<void()> onHotKey) override;

    // A key press on the root: runs the handler of the receiver whose combination it is. False
    // when the event is none of ours.
    bool handleEvent(const XEvent& e);

    class Receiver;

private:
    friend class Receiver;
    // The masks the grabs must cover: every subset of CapsLock, NumLock and ScrollLock.
    std::vector<unsigned> lockCombinations();

    X11Connection& x_;
    std::vector<Receiver*> receivers_;
};

class X11KeyNames : public KeyNames {
public:
    explicit X11KeyNames(X11Connection& x) : x_(x) {}
    // The key symbol's name ("F5", "KP_Add") when the keyboard map has the key; empty otherwise.
    std::string keyName(unsigned virtualKey) override;

private:
    X11Connection& x_;
};

}  // namespace veltrum::x11
