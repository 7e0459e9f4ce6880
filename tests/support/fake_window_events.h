// Window events as a test raises them: what Windows would send, or, to show the program's
// safety net, a change the system kept quiet about.
#pragma once

#include "platform/window_events.h"

namespace veltrum::test {

class FakeWindowEvents : public WindowEvents {
public:
    void listen(WindowEventSink* s) override { sink = s; }
    void watchForeground(bool on) override {
        watching = on;
        ++watchChanges;
    }
    void follow(WindowHandle w) override { followed = w; }
    WindowHandle foregroundWindow() override { return foreground; }

    // --- the test's side ---
    // w takes the foreground; the program hears of it when it watches, unless the system sends
    // nothing (as Wine does when its minesweeper takes the foreground).
    void bringToFront(WindowHandle w, bool told = true) {
        foreground = w;
        if (told && watching && sink) sink->foregroundChanged(w);
    }
    // The system shows a cloaked window again: told as a change when it is the one in front.
    void uncloak(WindowHandle w) {
        if (w == foreground && watching && sink) sink->foregroundChanged(w);
    }
    // Something happened to a window: told when it is the followed one.
    void windowChanged(WindowHandle w, WindowChange change) {
        if (sink && w == followed) sink->followedWindowChanged(w, change);
    }
    // The user's desktop came back (the elevation prompt closed, the display layout changed).
    void desktopComesBack() {
        if (sink) sink->desktopBack();
    }

    WindowEventSink* sink = nullptr;
    bool watching = false;
    int watchChanges = 0;
    WindowHandle followed = 0;
    WindowHandle foreground = 0;
};

}  // namespace veltrum::test
