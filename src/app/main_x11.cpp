// The entry of the X11 program: builds the X11 desktop services and the lock engine, registers
// the shortcuts of Veltrum.set, and runs the event loop in the background. No windows yet: the
// hint that the tray icon shows on Windows is written to the standard output.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "lock/lock_engine.h"
#include "platform/absent_services.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_event_loop.h"
#include "platform/x11/x11_files.h"
#include "platform/x11/x11_hot_keys.h"
#include "platform/x11/x11_instances.h"
#include "platform/x11/x11_screens.h"
#include "platform/x11/x11_windows.h"
#include "settings/settings_files.h"
#include "shared/texts.h"
#include "shortcuts/hot_key.h"
#include "shortcuts/shortcut.h"

namespace veltrum::x11 {
namespace {

// The tray form's part around the engine: the hint as a line of output, the tick on the loop
// while a lock is on.
class Host : public LockHost, public LockStateListener {
public:
    explicit Host(X11EventLoop& loop) : loop_(loop) {}
    void lockStateChanged(const LockState& state) override {
        if (state.on() != ticking_) {
            ticking_ = state.on();
            if (ticking_) {
                loop_.startTicking(kLockTickMs);
            } else {
                loop_.stopTicking();
            }
        }
        if (state.hint == hint_) return;
        hint_ = state.hint;
        std::printf("veltrum: %s\n", hint_.c_str());
        std::fflush(stdout);
    }
    void processPendingMessages() override { loop_.processPending(); }
    void tellAreaTooSmall() override { std::puts("veltrum: The selected area is too small."); }

private:
    X11EventLoop& loop_;
    std::string hint_;
    bool ticking_ = false;
};

bool waylandWithoutX11() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return false;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (wayland && *wayland) || (session && std::strcmp(session, "wayland") == 0);
}

int run() {
    if (waylandWithoutX11()) {
        std::fputs("veltrum: confining the cursor needs an X11 session; this Wayland session "
                   "has no X11 display\n", stderr);
        return 1;
    }
    X11Connection x;
    if (!x.open()) {
        std::fputs("veltrum: cannot open the X display (is DISPLAY set?)\n", stderr);
        return 1;
    }
    if (!x.hasBarriers() || !x.hasMonitors()) {
        std::fputs("veltrum: the X server lacks XFixes 5 pointer barriers or RandR 1.5\n", stderr);
        return 1;
    }
    X11Instances instances(x);
    if (instances.claim(executablePath(), {}) != Claim::Ours) {
        std::puts("veltrum: already running on this display");
        return 0;
    }
    X11Files files;
    const std::string folder = settingsFolder();
    if (folder.empty() || !files.makeFolder(folder)) {
        std::fprintf(stderr, "veltrum: cannot make the settings folder %s\n", folder.c_str());
        return 1;
    }

    X11EventLoop loop(x);
    loop.quitOnSignals();
    X11Screens screens(x);
    X11HotKeys hotKeys(x);
    X11KeyNames keyNames(x);
    X11Windows windows(x, screens);  // no window can be chosen yet: no picker
    Host host(loop);
    // No hold-to-free key and no display devices on X11 yet.
    AbsentKeyWatch keyWatch;
    AbsentDisplays displays;
    LockEngine engine({.screens = screens,
                       .windows = windows,
                       .files = files,
                       .keyWatch = keyWatch,
                       .displays = displays},
                      folder);
    engine.attachHost(host);
    engine.addListener(host);
    loop.onTick = [&] { engine.tick(); };

    // Shortcut 1 toggles, 3 locks, 4 unlocks; 2 (select area and lock) waits for the area
    // selection window.
    const SetFile set(files, folder);
    // The interface's language, as the Windows program reads it: what this program shows takes
    // its texts from the same table. Its messages on the standard output stay English.
    setLanguage(languageOf(set.language()));
    std::array<std::unique_ptr<HotKeyReceiver>, 4> receivers;
    const std::array<std::function<void()>, 4> actions = {
        [&] { engine.toggle(); }, nullptr, [&] { engine.lock(); }, [&] { engine.unlock(); }};
    for (int i = 0; i < 4; ++i) {
        if (!actions[i]) continue;
        const std::string text = set.hotKey(i);
        const TShortCut key = parseShortcut(text, keyNames);
        if (key == 0) continue;
        receivers[i] = hotKeys.createReceiver(actions[i]);
        if (!receivers[i]->registerHotKey(hotKeyModifiers(key), key & 0xFFu))
            std::printf("veltrum: the shortcut %s is taken by another program\n", text.c_str());
    }

    loop.onEvent = [&](XEvent& e) {
        if (screens.isScreenChange(e)) {
            XRRUpdateConfiguration(&e);
            screens.screenChanged();
        } else if (instances.isHandOver(e)) {
            std::puts("veltrum: a second start was handed over to this one");
            std::fflush(stdout);
        } else if (instances.lostClaim(e)) {
            loop.quit();
        } else {
            hotKeys.handleEvent(e);
        }
    };

    engine.loadConfiguration();
    loop.run();

    // The end, whatever asked for it: the start mode saved, the cursor released.
    try {
        engine.saveStartMode();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "veltrum: %s\n", error.what());
    }
    screens.releaseCursor();
    return 0;
}

}  // namespace
}  // namespace veltrum::x11

int main() {
    try {
        return veltrum::x11::run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "veltrum: %s\n", error.what());
        return 1;
    }
}
