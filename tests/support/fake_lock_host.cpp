#include "support/fake_lock_host.h"

#include "settings/settings_files.h"

namespace veltrum::test {

void FakeTray::lockStateChanged(const LockState& state) {
    ++changes;
    if (state.on()) {
        startTimer();
    } else {
        stopTimer();
    }
    if (state.hint == hint) return;
    hint = state.hint;
    hints.push_back(hint);
    if (onHint) onHint();
}

void FakeTray::startTimer() {
    // Enabling a running timer leaves its phase alone.
    if (timerRunning) return;
    timerRunning = true;
    timerStartedAt = clock ? *clock : 0;
}

LockRig::LockRig()
    : engine({.screens = desk,
              .windows = desk,
              .files = desk.files,
              .keyWatch = desk.keyWatch,
              .displays = desk.displays},
             kProgramDir) {
    tray.clock = &now;
    engine.attachHost(tray);
    engine.addListener(tray);
    engine.attachUnlockButton(button);
    engine.attachOptionsDialog(options);
}

void LockRig::advance(int64_t ms) {
    const int64_t end = now + ms;
    while (tray.timerRunning) {
        const int64_t since = now - tray.timerStartedAt;
        const int64_t next = tray.timerStartedAt + (since / kLockTickMs + 1) * kLockTickMs;
        if (next > end) break;
        now = next;
        ++ticks;
        engine.tick();
    }
    now = end;
}

void LockRig::lockInMode(int mode) {
    desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    load();
    engine.selectMode(mode);
    engine.chooseWindow(desk.createWindow({300, 200, 1100, 800}), "C:\\Games\\game.exe");
    engine.confirmMode();
    engine.toggle();
}

std::string LockRig::cfgBytes() const {
    auto it = desk.files.files.find(std::string(kProgramDir) + kCfgFileName);
    return it == desk.files.files.end() ? std::string() : it->second;
}

}  // namespace veltrum::test
