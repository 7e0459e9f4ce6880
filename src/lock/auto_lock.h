// Auto-lock: a listed program's window holds the cursor while it is in front. The rules come
// from the advanced settings; the foreground changes and the followed window's moves come as
// events, and the lock engine's tick checks the foreground where the system sent none.
#pragma once

#include <string>
#include <vector>

#include "lock/lock_engine.h"
#include "lock/process_paths.h"
#include "platform/window_events.h"
#include "platform/window_list.h"
#include "settings/settings_files.h"

namespace veltrum {

class AutoLock final : public WindowEventSink, public LockStateListener, public ForegroundCheck {
public:
    AutoLock(LockEngine& engine, WindowList& programs, WindowEvents& events);
    ~AutoLock() override;
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

    // Start-up: listens to the desktop and applies the settings read from Veltrum.set.
    void start(const AdvancedSettings& settings);
    // The rules and the client-area choice as the user set them: they apply at once to the
    // window in front.
    void applyAdvancedSettings(const AdvancedSettings& settings);

    // WindowEventSink
    void foregroundChanged(WindowHandle w) override;
    void followedWindowChanged(WindowHandle w, WindowChange change) override;
    void desktopBack() override;

    // LockStateListener: foreground changes are heard while a rule may start a lock or a lock
    // is on.
    void lockStateChanged(const LockState& state) override;
    // ForegroundCheck: the tick's look at the window in front, the same knowledge the events
    // update, so neither drops a change the other saw.
    void checkForeground() override;

private:
    // The window in front as an event or the tick saw it: a window not seen in front last time
    // is judged.
    void seeInFront(WindowHandle w);
    // The window now in front, seen for the first time since another was: a listed program's
    // starts an auto-lock, another program's ends it.
    void cameToFront(WindowHandle w);
    void watch(bool lockOn);
    // The rule for the window's program (a Store app's own, not its frame host), and the
    // program's path; nothing for an unlisted program or a cloaked window.
    const AutoLockRule* ruleFor(WindowHandle w, std::string& path);
    // The same for a window not cloaked whose own process is known.
    const AutoLockRule* ruleFor(WindowHandle w, uint32_t ownPid, std::string& path);

    LockEngine& engine_;
    WindowList& programs_;
    WindowEvents& events_;
    ProcessPaths paths_{programs_};
    std::vector<AutoLockRule> rules_;
    // The window last seen in front, by an event or by the tick: the one knowledge of it.
    WindowHandle front_ = 0;
    WindowHandle followed_ = 0;  // the auto-lock's window
    bool watching_ = false;
};

}  // namespace veltrum
