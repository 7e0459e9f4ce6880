// The lock engine: confines the cursor to the rectangle of the selected lock mode, re-applies the
// confinement on every tick of the tray form's timer, offers the unlock button at the rectangle's
// top-left corner, and releases the cursor again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace veltrum {

// Kind of lock area.
enum LockMode : int32_t {
    kUserDefined = 0,  // LockArea
    kMonitor1 = 1,     // full bounds of the first monitor
    kMonitor2 = 2,     // full bounds of the second monitor
    kApplication = 3,  // outer rectangle of TargetWindow
};
inline constexpr int kModeCount = 4;
inline constexpr int kLockTickMs = 125;
// The unlock button is offered while the cursor is within this many pixels of its corner.
inline constexpr int kUnlockButtonReach = 20;

// The tray form around the engine: its icon's hint, its timer and the message queue.
class LockHost {
public:
    virtual ~LockHost() = default;
    virtual void setHint(std::string_view text) = 0;
    virtual void startTimer() = 0;  // kLockTickMs, calling Timer1Timer
    virtual void stopTimer() = 0;
    // Dispatches pending window messages: other handlers may run, and may change the lock.
    virtual void processPendingMessages() = 0;
};

// The small padlock window that ends a lock.
class UnlockButtonView {
public:
    virtual ~UnlockButtonView() = default;
    virtual void moveButton(Point topLeft) = 0;
    virtual void showButtonOnTop() = 0;
    virtual void hideButton() = 0;
    virtual bool buttonVisible() const = 0;
};

// The options dialog, the view of the lock configuration.
class OptionsDialogView {
public:
    virtual ~OptionsDialogView() = default;
    virtual void showDialog() = 0;  // not modal
    virtual bool dialogVisible() const = 0;
};

// The program-wide lock configuration and lock state.
struct LockConfiguration {
    std::array<bool, kModeCount> modeFlags{};  // shown by the options dialog's mode boxes
    int32_t currentMode = kMonitor1;           // the mode last confirmed
    Rect LockArea;
    // The start-up rectangle as the options dialog's hidden holders keep it: 16 bits each, in the
    // file's order x1, x2, y1, y2.
    std::array<int16_t, 4> startupXy{};
    Rect DrawnArea;
    bool DrawnAreaFresh = false;
    WindowHandle TargetWindow = 0;
    std::string chosenApplication;  // the chosen application's executable, empty for none
    bool unlockButtonOption = true;
    bool EnforceAllowed = true;
    bool ModeConfirmed = false;
    bool locked = false;  // the check mark of the tray menu's lock item
    Point unlockButtonPos;

    // The start-up rectangle, each value sign-extended from its 16 bits.
    Rect startupRect() const { return {startupXy[0], startupXy[2], startupXy[1], startupXy[3]}; }
    // The mode the flags select: the highest set flag, or -1 when none is set.
    int selectedMode() const;
};

// The hint texts of the tray icon.
std::string_view lockedHint(int mode);     // "Monitor 1 [Locked]", written when a toggle locks
std::string_view lockedHintLow(int mode);  // "Monitor 1 [locked]", written by Hintaj
std::string_view unlockedHint(int mode);   // "Monitor 1 [Unlocked]"
inline constexpr std::string_view kNoSelectionHint = "No selection [Unlocked]";

class LockEngine {
public:
    LockEngine(Screens& screens, TopWindows& windows, Files& files, LockHost& host);

    // The program directory holding Veltrum.cfg, with its trailing separator.
    void setProgramDir(std::string dir) { programDir_ = std::move(dir); }
    // The windows created after the tray form attach themselves when they exist.
    void attachUnlockButton(UnlockButtonView& button) { button_ = &button; }
    void attachOptionsDialog(OptionsDialogView& options) { options_ = &options; }

    LockConfiguration& config() { return cfg_; }
    const LockConfiguration& config() const { return cfg_; }
    bool locked() const { return cfg_.locked; }

    // Reads the lock configuration from Veltrum.cfg, selects a mode and confirms it.
    void LoadLockConfiguration();
    // A click on one of the options dialog's mode boxes.
    void SelectMode(int mode);
    // The options dialog's OK: the selected flag becomes the current mode.
    void ConfirmMode();
    // Every close of the options dialog: hint, enforcement allowed, the unlock option saved.
    void FinishConfiguration();
    // Lock if unlocked, unlock if locked.
    void LockKurzorClick();
    // The timer's tick: re-apply the confinement.
    void Timer1Timer();
    // Sets the tray hint from the current mode and the lock flag.
    void Hintaj();

private:
    bool confineToMode(int mode, Rect& r);
    void endLockFromTick(std::string_view hint);
    void windowLost();
    void offerUnlockButton(const Rect& r);

    Screens& screens_;
    TopWindows& windows_;
    Files& files_;
    LockHost& host_;
    UnlockButtonView* button_;
    OptionsDialogView* options_;
    std::string programDir_;
    LockConfiguration cfg_;
    bool inTick_ = false;
};

}  // namespace veltrum
