// The whole program on a fake desktop and a headless backend, as the tests of its windows start
// it: "C:\Prog\Veltrum.exe", one 1920 x 1080 monitor unless the test sets others, and the
// start-up notices, when they show, closed by their title bar (which writes nothing) unless the
// test says what the user does.
#pragma once

#include <functional>
#include <source_location>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/start_form.h"
#include "area/grab_form.h"
#include "area/options_dialog.h"
#include "lock/lock_engine.h"
#include "notices/first_run_notice.h"
#include "notices/unlock_button.h"
#include "notices/unlock_hint.h"
#include "shortcuts/shortcuts_dialog.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace veltrum::test {

inline constexpr const char* kSetPath = "C:\\Prog\\Veltrum.set";
inline constexpr const char* kCfgPath = "C:\\Prog\\Veltrum.cfg";
inline constexpr const char* kAgPath = "C:\\Prog\\Veltrumag.cfg";

// The monitors as the screens and the display devices report them; device i is monitor i + 1 and
// shows head i.
inline void placeMonitors(FakeDesktop& desk, const std::vector<Rect>& heads) {
    desk.setMonitors(heads);
    desk.displays.devices.clear();
    desk.displays.modes.clear();
    desk.displays.monitorList.clear();
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const std::string name = "\\\\.\\DISPLAY" + std::to_string(i + 1);
        desk.displays.devices.push_back(DisplayDevice{name, "Adapter", true});
        const Rect& r = heads[i];
        desk.displays.modes[name] =
            DisplayMode{r.right - r.left, r.bottom - r.top, 32, r.left, r.top};
        desk.displays.monitorList.push_back({name, r});
    }
}

// The start-up notices of a program on this backend are closed by their title bar.
void closeNoticesByTitleBar(ui::test::HeadlessBackend& backend);

struct ProgramRig {
    ProgramRig();

    // Each helper that checks something reports a failure at the test's line that called it.
    using Caller = std::source_location;

    // Starts the program on what the test put on the desktop; fails the test when it does not
    // start.
    void start(Caller at = Caller::current());
    // What the user does when the unlock hint or the first-run notice shows.
    void onHint(std::function<void(TUnlockHint&)> user);
    void onNotice(std::function<void(Tfmessage&)> user);

    // The tray form, also while it is still being created.
    TStartForm& tray() { return static_cast<TStartForm&>(*headless.app.mainForm()); }
    Tfmain& fmain() { return *program->fmain; }
    TfGrab& grab() { return *program->fGrab; }
    TFHOT& shortcuts() { return *program->FHOT; }
    TfClose& padlock() { return *program->fClose; }
    const LockEngine& engine() const { return *program->engine; }
    const LockConfiguration& config() const { return program->engine->config(); }

    // The user opens the tray menu and picks an item (a separator picks nothing, but the menu
    // opened).
    void pick(ui::MenuItem& item);
    // Lets n lock ticks pass.
    void tick(int n = 1) { headless.backend.advance(int64_t{n} * kLockTickMs); }
    // Whatever the user did, its handler has returned: runs what was posted, and what that
    // posted in turn, until nothing is left (a command handed over runs from the loop; the tray
    // icon and the edge indicator catch up with the lock through a posted update).
    void settle(Caller at = Caller::current());
    // A file's bytes, "<none>" when it is missing.
    std::string file(const std::string& path) const;

    FakeDesktop desk;
    ui::test::HeadlessApp headless;
    std::unique_ptr<Program> program;
};

}  // namespace veltrum::test
