#include "lock/auto_lock.h"

#include "util/program_path.h"

namespace veltrum {

AutoLock::AutoLock(LockEngine& engine, WindowList& programs, WindowEvents& events)
    : engine_(engine), programs_(programs), events_(events) {}

AutoLock::~AutoLock() {
    engine_.attachForegroundCheck(nullptr);
    engine_.removeListener(*this);
    events_.follow(0);
    events_.watchForeground(false);
    events_.listen(nullptr);
}

void AutoLock::start(const AdvancedSettings& settings) {
    events_.listen(this);
    engine_.attachForegroundCheck(this);
    engine_.addListener(*this);
    applyAdvancedSettings(settings);
}

void AutoLock::applyAdvancedSettings(const AdvancedSettings& settings) {
    rules_ = settings.rules;
    engine_.setClientArea(settings.clientArea);
    watch(engine_.state().on());
    // The window in front is judged again by the new rules.
    std::string path;
    if (engine_.autoLockOn() && !ruleFor(followed_, path)) {
        events_.follow(followed_ = 0);
        engine_.endAutoLock();
    }
    front_ = 0;
    checkForeground();
}

void AutoLock::lockStateChanged(const LockState& state) { watch(state.on()); }

void AutoLock::watch(bool lockOn) {
    // Foreground changes matter while a rule may start a lock, and while a lock is on: it is
    // held again at each.
    const bool on = !rules_.empty() || lockOn;
    if (on != watching_) {
        watching_ = on;
        events_.watchForeground(on);
    }
}

void AutoLock::checkForeground() { seeInFront(events_.foregroundWindow()); }

void AutoLock::foregroundChanged(WindowHandle w) { seeInFront(w); }

void AutoLock::seeInFront(WindowHandle w) {
    if (w != front_) cameToFront(w);
}

void AutoLock::cameToFront(WindowHandle w) {
    // This program's own windows (its menu, its dialogs) are not another program. Each question
    // about another program's window is a round trip to the system: each is asked once.
    const uint32_t pid = w != 0 ? programs_.windowProcessId(w) : WindowList::kNoProcess;
    if (w != 0 && pid == programs_.ownProcessId()) return;
    // A cloaked window is judged again when told once more (uncloaked) or at the next tick.
    const bool cloaked = w != 0 && programs_.isCloaked(w);
    front_ = cloaked ? 0 : w;
    if (engine_.locked()) {
        // The user's lock: no rule starts or ends it; it is held again at once.
        engine_.reapply();
        return;
    }
    std::string path;
    const AutoLockRule* rule = cloaked ? nullptr : ruleFor(w, pid, path);
    if (!rule) {
        events_.follow(followed_ = 0);
        engine_.endAutoLock();
        return;
    }
    followed_ = w;
    engine_.startAutoLock({w, rule->area, rule->when, std::string(fileNameOf(path))});
    // After the cursor is held: each of the window's hooks is a round trip to the system.
    events_.follow(w);
}

void AutoLock::followedWindowChanged(WindowHandle w, WindowChange change) {
    if (w == 0 || w != followed_) return;
    switch (change) {
        case WindowChange::Moved:
            engine_.reapply();
            break;
        case WindowChange::Restored:
            checkForeground();
            break;
        case WindowChange::Minimized:
            // Followed on: restored and in front, it locks again.
            front_ = 0;
            engine_.endAutoLock();
            break;
        case WindowChange::Hidden:
        case WindowChange::Destroyed:
            // Shown again and in front, it locks again.
            front_ = 0;
            events_.follow(followed_ = 0);
            engine_.endAutoLock();
            break;
    }
}

void AutoLock::desktopBack() { engine_.desktopChanged(); }

const AutoLockRule* AutoLock::ruleFor(WindowHandle w, std::string& path) {
    // A cloaked window (on another virtual desktop, a suspended app's frame) is not seen by the
    // user: nothing to hold the cursor in.
    if (w == 0 || rules_.empty() || programs_.isCloaked(w)) return nullptr;
    return ruleFor(w, programs_.windowProcessId(w), path);
}

const AutoLockRule* AutoLock::ruleFor(WindowHandle w, uint32_t ownPid, std::string& path) {
    if (w == 0 || rules_.empty()) return nullptr;
    const uint32_t pid = windowProgramProcessId(w, ownPid, programs_);
    if (pid == WindowList::kNoProcess) return nullptr;
    path = paths_.pathOf(w, pid);
    if (path.empty()) return nullptr;
    for (const AutoLockRule& rule : rules_) {
        if (samePath(rule.program, path)) return &rule;
    }
    return nullptr;
}

}  // namespace veltrum
