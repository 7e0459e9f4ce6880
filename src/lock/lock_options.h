// The options' model of the lock: which mode is selected and confirmed, the user-defined
// rectangle, the chosen application window and the padlock option, read from and saved to
// Veltrum.cfg. The options dialog shows it; the lock engine reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace veltrum {

// Kind of lock area.
enum LockMode : int32_t {
    kUserDefined = 0,  // lockArea
    kMonitor1 = 1,     // full bounds of the first monitor
    kMonitor2 = 2,     // full bounds of the second monitor
    kApplication = 3,  // visible frame of targetWindow
};
inline constexpr int kModeCount = 4;
inline bool validMode(int mode) { return mode >= 0 && mode < kModeCount; }

// The program-wide lock configuration.
struct LockConfiguration {
    std::array<bool, kModeCount> modeFlags{};  // shown by the options dialog's mode boxes
    int32_t currentMode = kMonitor1;           // the mode last confirmed
    Rect lockArea;
    // The start-up rectangle as the options dialog's hidden holders keep it: 16 bits each, in the
    // file's order x1, x2, y1, y2.
    std::array<int16_t, 4> startupXy{};
    // The rectangle [Xy] holds: read at start-up, replaced by every drawing saved.
    Rect storedArea;
    Rect drawnArea;
    bool drawnAreaFresh = false;
    WindowHandle targetWindow = 0;
    std::string chosenApplication;  // the chosen application's executable, empty for none
    bool unlockButtonOption = true;
    // Off while the options dialog is open: a lock then enforces nothing.
    bool enforceAllowed = true;
    // Withdrawn by the options dialog's activation: a lock running meanwhile ends at its tick.
    bool modeConfirmed = false;

    // The start-up rectangle, each value sign-extended from its 16 bits.
    Rect startupRect() const { return {startupXy[0], startupXy[2], startupXy[1], startupXy[3]}; }
    // The mode the flags select: the highest set flag, or -1 when none is set.
    int selectedMode() const;
};

class LockOptions {
public:
    // The program directory holds Veltrum.cfg, with its trailing separator. The user-defined area
    // starts as the whole primary screen.
    LockOptions(Screens& screens, Files& files, std::string programDir);

    const LockConfiguration& config() const { return cfg_; }

    // Start-up: reads Veltrum.cfg and selects a mode (confirming it is the caller's).
    void load();
    void selectMode(int mode);
    void setUnlockButtonOption(bool on) { cfg_.unlockButtonOption = on; }
    // A completed drawing: pending until the next confirmation, and saved to [Xy].
    void keepDrawing(const Rect& drawn);
    // A drawing locked to at once: the user-defined area, selected from now on.
    void takeDrawnArea(const Rect& drawn);
    void selectUserDefinedOnly();
    void chooseWindow(WindowHandle window, std::string application);
    // The application window is gone: no application, no mode selected.
    void forgetWindow();
    // OK: the selected flag becomes the current mode.
    void confirmMode();
    void withdrawConfirmation() { cfg_.modeConfirmed = false; }
    void allowEnforcing(bool on) { cfg_.enforceAllowed = on; }
    // [General] Unlock, as every close of the options dialog saves it.
    void saveUnlockOption();
    // [Config] start keeps the selected monitor mode, or else the user-defined one.
    void saveStartMode();

private:
    Screens& screens_;
    Files& files_;
    std::string programDir_;
    LockConfiguration cfg_;
};

}  // namespace veltrum
