#include "lock/lock_options.h"

#include "settings/settings_files.h"

namespace veltrum {

int LockConfiguration::selectedMode() const {
    for (int m = kModeCount - 1; m >= 0; --m) {
        if (modeFlags[m]) return m;
    }
    return -1;
}

LockOptions::LockOptions(Screens& screens, Files& files, std::string programDir)
    : screens_(screens), files_(files), programDir_(std::move(programDir)) {
    const Size primary = screens_.primaryScreenSize();
    cfg_.lockArea = {0, 0, primary.width, primary.height};
}

void LockOptions::load() {
    CfgFile file(files_, programDir_);
    const XyRect xy = file.xy(screens_.primaryScreenSize());
    // The holders keep 16 bits: values outside -32768..32767 wrap.
    cfg_.startupXy = {static_cast<int16_t>(xy.x1), static_cast<int16_t>(xy.x2),
                      static_cast<int16_t>(xy.y1), static_cast<int16_t>(xy.y2)};
    cfg_.storedArea = {xy.x1, xy.y1, xy.x2, xy.y2};
    const int32_t unlock = file.unlock();
    if (unlock == 1) cfg_.unlockButtonOption = true;
    if (unlock == 0) cfg_.unlockButtonOption = false;
    cfg_.lockArea = cfg_.startupRect();

    cfg_.currentMode = file.start();
    switch (cfg_.currentMode) {
        case kUserDefined:
            cfg_.modeFlags[kUserDefined] = true;
            break;
        case kMonitor1:
            cfg_.modeFlags[kMonitor1] = true;
            break;
        case kMonitor2:
            cfg_.modeFlags[screens_.monitorCount() == 1 ? kMonitor1 : kMonitor2] = true;
            break;
        default:
            break;  // any other value selects no mode
    }
}

void LockOptions::selectMode(int mode) {
    if (!validMode(mode)) return;
    cfg_.modeConfirmed = false;
    cfg_.modeFlags = {};
    cfg_.modeFlags[mode] = true;
}

void LockOptions::keepDrawing(const Rect& drawn) {
    cfg_.drawnArea = drawn;
    cfg_.drawnAreaFresh = true;
    CfgFile(files_, programDir_).writeXy(drawn);
    cfg_.storedArea = drawn;
}

void LockOptions::takeDrawnArea(const Rect& drawn) {
    keepDrawing(drawn);
    cfg_.modeFlags[kUserDefined] = true;
    cfg_.lockArea = drawn;
}

void LockOptions::selectUserDefinedOnly() {
    cfg_.modeFlags = {};
    cfg_.modeFlags[kUserDefined] = true;
}

void LockOptions::chooseWindow(WindowHandle window, std::string application) {
    cfg_.targetWindow = window;
    cfg_.chosenApplication = std::move(application);
}

void LockOptions::forgetWindow() {
    cfg_.chosenApplication.clear();
    cfg_.modeFlags[kApplication] = false;
}

void LockOptions::confirmMode() {
    cfg_.modeConfirmed = true;
    const int mode = cfg_.selectedMode();
    cfg_.currentMode = mode < 0 ? kUserDefined : mode;
    if (cfg_.modeFlags[kUserDefined]) {
        // A rectangle drawn and confirmed earlier gives way to the start-up rectangle when no new
        // drawing came since; the file keeps the drawn one for the next start.
        cfg_.lockArea = cfg_.drawnAreaFresh ? cfg_.drawnArea : cfg_.startupRect();
        cfg_.drawnAreaFresh = false;
    }
}

void LockOptions::saveUnlockOption() {
    CfgFile(files_, programDir_).writeUnlock(cfg_.unlockButtonOption ? 1 : 0);
}

void LockOptions::saveStartMode() {
    const auto& flags = cfg_.modeFlags;
    // The application mode is not kept: its window does not outlive the session.
    CfgFile(files_, programDir_).writeStart(flags[kMonitor2] ? 2 : flags[kMonitor1] ? 1 : 0);
}

}  // namespace veltrum
