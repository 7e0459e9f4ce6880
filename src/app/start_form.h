// The tray form: never shown; it owns the tray icon and its menu, the lock engine and its timer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lock/lock_engine.h"
#include "platform/desktop.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/tray.h"

namespace veltrum {

// The start-with-Windows value under the current user's Run key.
inline constexpr const char* kRunValueName = "Pemberlo-Veltrum";
// The product list file; its menu item shows only while it exists.
inline constexpr const char* kProductListFile = "oaps.dat";
// The application's icon in the executable's resources.
inline constexpr int kAppIconResource = 1;
// The tray icon while a lock is on: the padlock with a red body.
inline constexpr int kLockedIconResource = 2;

// The services and places the tray form uses.
struct TrayServices {
    Shell& shell;
    Files& files;
    InstanceGuard& instances;
    std::string exePath;
    std::string programDir;  // with its trailing separator
    std::string website;     // the maker's web site
};

class TStartForm : public ui::Form, public LockHost, public LockStateListener {
public:
    // The program attaches the form to the engine as its host: the form's icon shows the engine's
    // hints and its timer drives the engine's tick.
    TStartForm(LockEngine& engine, TrayServices services);
    ~TStartForm() override;

    ui::PopupMenu popupA{"popupA"};
    ui::MenuItem& SelectareaLock1;
    ui::MenuItem& LockKurzor;
    ui::MenuItem& N4;
    ui::MenuItem& Setcursorarea1;
    ui::MenuItem& Shortcuts1;
    ui::MenuItem& AdvancedOptions1;
    ui::MenuItem& N3;
    ui::MenuItem& loadAtStartUp;
    ui::MenuItem& MonitorDetails1;
    ui::MenuItem& N2;
    ui::MenuItem& VisittheVeltrumToolswebsite1;
    ui::MenuItem& aBOUT1;
    ui::MenuItem& N1;
    ui::MenuItem& OurApps1;
    ui::MenuItem& Close1;
    ui::TrayIcon cti;
    ui::Timer Timer1{kLockTickMs, false};

    // Lets the user draw an area on a picture of the desktop: the rectangle, or nothing when the
    // user cancelled. Wired by the program to the area selection window.
    std::function<std::optional<Rect>()> drawArea;
    // The text of global shortcut 1 (the lock toggle) or 2 (select area and lock), shown beside
    // its menu item; empty for none. Wired by the program to the shortcuts dialog.
    std::function<std::string(int number)> shortcutText;

    // The window's caption and the menu's items in the program's language; the menu shows them
    // the next time it opens.
    void showTexts();

    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void popupAPopup();
    void ctiClick();
    // Select area and lock: the user draws an area and the cursor is locked to it at once.
    void selectAreaAndLock();
    void LockKurzorClick() { engine_.toggle(); }
    void loadAtStartUpClick();
    void VisittheVeltrumToolswebsite1Click();
    void Close1Click() { close(); }
    // The hint on how to unlock, shown at start-up unless the user turned it off; the icon
    // answers no click meanwhile.
    void showStartHint();

    // [Advanced] LockedIcon: the icon shows the locked padlock while a lock holds the cursor.
    void setLockedIconShown(bool on);
    // Tells the user why a lock asked for from outside (a command) was refused: a message the
    // user dismisses.
    void tellLockRefused(std::string_view reason);

    // LockStateListener: the icon's hint and padlock, and the tick's timer, which runs while a
    // lock is on.
    void lockStateChanged(const LockState& state) override;

    // LockHost
    void processPendingMessages() override;
    void tellAreaTooSmall() override;

    int32_t displayOptions() const { return displayOptions_; }

private:
    LockEngine& engine_;
    TrayServices services_;
    int32_t displayOptions_ = 0;
    bool selectingArea_ = false;  // an area selection is open
    bool lockedIconShown_ = true;
    void showIcon(const LockState& state);
};

// The data of the Run value: the path, quoted when it holds a blank so that the system does not
// take its first word for the program.
std::string runValueData(const std::string& exePath);

}  // namespace veltrum
