#include "app/program.h"

#include "advanced/advanced_options_window.h"
#include "app/start_form.h"
#include "area/grab_form.h"
#include "area/monitor_details.h"
#include "area/options_dialog.h"
#include "info/about_form.h"
#include "info/our_apps_form.h"
#include "lock/auto_lock.h"
#include "lock/lock_engine.h"
#include "lock/monitor_set.h"
#include "settings/settings_files.h"
#include "shortcuts/shortcut.h"
#include "lock/lock_indicator.h"
#include "notices/edge_frame_window.h"
#include "notices/first_run_notice.h"
#include "notices/unlock_button.h"
#include "picker/frame_overlay.h"
#include "picker/picker_form.h"
#include "shared/texts.h"
#include "shortcuts/shortcuts_dialog.h"

namespace veltrum {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Program::Program(Desktop d, ui::Application& a, ProgramOptions o)
    : desktop_(d), files_(d.files), app_(a), options_(std::move(o)) {}

Program::~Program() {
    app_.onSessionLock = nullptr;
    // The displays of the lock go before the engine: nothing is told to them meanwhile.
    if (engine && indicator) engine->removeListener(*indicator);
    if (engine && StartForm) engine->removeListener(*StartForm);
    if (listening_) desktop_.instances.listen(nullptr);
    // Windows first, in reverse order of creation: they hold the engine.
    edgeFrame.reset();
    indicator.reset();
    fOurApps.reset();
    fRisiOkno.reset();
    fClose.reset();
    fmessage.reset();
    advancedOptions.reset();
    fDetail.reset();
    fabout.reset();
    FselectWindow.reset();
    FHOT.reset();
    fGrab.reset();
    fmain.reset();
    StartForm.reset();
    autoLock.reset();
    engine.reset();
}

bool Program::start(std::optional<Command> command) {
    app_.title = "Veltrum Tools";
    exePath_ = desktop_.shell.executablePath();
    claimed_ = desktop_.instances.claim(exePath_, command ? commandText(*command) : "");
    if (claimed_ != Claim::Ours) return false;
    // Every settings file lives beside the executable, or in the per-user folder when the
    // program folder cannot be written (a 64-bit program with a manifest gets no redirection
    // from the system: every write would fail).
    programDir_ = directoryOf(exePath_);
    settingsDir_ = files_.settle(programDir_);
    engine = std::make_unique<LockEngine>(
        LockServices{.screens = desktop_.screens,
                     .windows = desktop_.windows,
                     .files = files_,
                     .keyWatch = desktop_.keyWatch,
                     .displays = desktop_.displays},
        programDir_);
    {
        // The advanced options: the hold-to-free key, and the monitors every lock holds the
        // cursor to. A set that no longer makes one rectangle (a monitor unplugged since) leaves
        // the locks to the options dialog's mode.
        const SetFile set(files_, programDir_);
        // The interface's language, before the first window is built.
        setLanguage(languageOf(set.language()));
        engine->setHoldKey(holdKeyOf(set.holdKey(), desktop_.keyNames));
        if (const auto monitors = parseMonitorNumbers(set.lockMonitors())) {
            engine->chooseMonitors(*monitors);
        }
    }

    // The tray form comes first: it is the main window, and its icon and timer are the engine's
    // host. Its creation shows the unlock hint, during which the icon ignores the mouse.
    StartForm = std::make_unique<TStartForm>(
        *engine, TrayServices{desktop_.shell, files_, desktop_.instances, exePath_,
                             programDir_, options_.website});
    engine->attachHost(*StartForm);
    engine->addListener(*StartForm);
    // The lock steps aside while the user's session is locked.
    app_.onSessionLock = [this](bool locked) { engine->sessionLocked(locked); };
    app_.listenForSessionLock();
    // The menu's commands that open other windows reach them once they exist: the first-run
    // notice waits in a modal loop of its own while later windows are still missing.
    StartForm->drawArea = [this]() -> std::optional<Rect> {
        if (!fGrab) return std::nullopt;
        return fGrab->selectArea();
    };
    StartForm->Setcursorarea1.onClick = [this] {
        if (fmain) fmain->open();
    };
    StartForm->Shortcuts1.onClick = [this] {
        if (FHOT) FHOT->showModal();
    };
    StartForm->AdvancedOptions1.onClick = [this] {
        if (advancedOptions) advancedOptions->open();
    };
    StartForm->shortcutText = [this](int number) {
        return FHOT ? FHOT->menuShortcutText(number) : std::string();
    };
    StartForm->aBOUT1.onClick = [this] {
        if (fabout) fabout->open();
    };
    StartForm->OurApps1.onClick = [this] {
        if (fOurApps) fOurApps->open();
    };
    StartForm->MonitorDetails1.onClick = [this] {
        if (fDetail) fDetail->open();
    };
    // Until every window is built the icon answers nothing: an error box or a notice shown
    // meanwhile runs a message loop that would pass its clicks on to windows not built yet.
    StartForm->cti.setIgnoreMouse(true);
    StartForm->create();

    // The options dialog is the engine's view; its creation loads the lock configuration.
    fmain = std::make_unique<Tfmain>(
        *engine, desktop_.screens,
        OptionsServices{desktop_.windowList, desktop_.windows, desktop_.icons});
    engine->attachOptionsDialog(*fmain);
    fmain->create();

    fGrab = std::make_unique<TfGrab>(desktop_.screens, desktop_.capture);
    fGrab->create();

    // The shortcuts dialog holds the global shortcuts from start-up: its creation loads and
    // registers them. Select area and lock by shortcut is the tray menu's item.
    FHOT = std::make_unique<TFHOT>(
        *engine, ShortcutsServices{desktop_.hotKeys, desktop_.keyNames, desktop_.printer,
                                  desktop_.clock, files_, programDir_});
    FHOT->selectAreaAndLock = [this] { StartForm->selectAreaAndLock(); };
    FHOT->create();

    FselectWindow = std::make_unique<TFselectWindow>(
        PickerServices{desktop_.windows, desktop_.windowList, desktop_.icons, desktop_.folders,
                       desktop_.screens, desktop_.capture});
    fmain->selectArea = [this]() -> std::optional<Rect> { return fGrab->selectArea(); };
    fmain->selectWindow = [this] { return FselectWindow->selectWindow(); };
    fmain->closePicker = [this] {
        if (FselectWindow->visible()) FselectWindow->close();
    };
    FselectWindow->create();

    fabout = std::make_unique<Tfabout>(desktop_.screens, desktop_.shell, desktop_.versions,
                                       exePath_, options_.socialPage);
    fabout->create();

    fDetail = std::make_unique<TfDetail>(desktop_.screens, desktop_.displays);
    fDetail->create();

    // The auto-lock rules and the settings beyond the options dialog's: the rules take the
    // program of a window chosen in the picker.
    advancedOptions = std::make_unique<AdvancedOptionsWindow>(
        AdvancedServices{files_, programDir_, desktop_.windowList, desktop_.windows, desktop_.icons,
                        desktop_.displays});
    advancedOptions->selectWindow = [this] { return FselectWindow->selectWindow(); };
    // What "高级选项" changes applies at once, once the file holds it.
    advancedOptions->onSettingsChanged = [this](AdvancedSetting what, const AdvancedOptions& now) {
        switch (what) {
            case AdvancedSetting::Rules:
            case AdvancedSetting::ClientArea:
                if (autoLock) autoLock->applyAdvancedSettings(now.autoLock);
                break;
            case AdvancedSetting::LockedIcon:
                StartForm->setLockedIconShown(now.display.lockedIcon);
                break;
            case AdvancedSetting::Indicator:
            case AdvancedSetting::IndicatorColor:
                if (indicator) {
                    indicator->setOptions(now.display.indicator, now.display.indicatorColor);
                }
                break;
            case AdvancedSetting::HoldKey:
                engine->setHoldKey(holdKeyOf(now.holdKey, desktop_.keyNames));
                break;
            case AdvancedSetting::Monitors:
                break;  // the engine took the set when it was asked
            case AdvancedSetting::Language:
                setLanguage(now.language);
                showTexts();
                break;
        }
    };
    advancedOptions->chooseMonitors = [this](const std::vector<int>& numbers) {
        return engine->chooseMonitors(numbers);
    };
    advancedOptions->create();

    // Shows itself modally, until the user asks not to see it again.
    fmessage = std::make_unique<Tfmessage>(files_, programDir_);
    fmessage->create();

    fClose = std::make_unique<TfClose>(*engine);
    engine->attachUnlockButton(*fClose);
    fClose->create();

    fRisiOkno = std::make_unique<TfRisiOkno>(desktop_.screens);
    fRisiOkno->create();
    FselectWindow->attachOverlay(*fRisiOkno);

    // Last: shows the stored product list and fetches a fresh one without waiting for it.
    fOurApps = std::make_unique<TfOurApps>(desktop_.shell, files_, desktop_.internet,
                                           programDir_, options_.website);
    fOurApps->create();

    // How a lock is shown: the icon's padlock, and the edge indicator when it is turned on.
    edgeFrame = std::make_unique<EdgeFrameWindow>();
    indicator = std::make_unique<LockIndicator>(desktop_.screens, desktop_.windows);
    indicator->attachView(*edgeFrame);
    const LockDisplaySettings shown = SetFile(files_, programDir_).lockDisplay();
    StartForm->setLockedIconShown(shown.lockedIcon);
    indicator->setOptions(shown.indicator, shown.indicatorColor);
    engine->addListener(*indicator);

    // The auto-lock rules start once every window exists: a listed program in front locks now.
    autoLock = std::make_unique<AutoLock>(*engine, desktop_.windowList, desktop_.windowEvents);
    autoLock->start(SetFile(files_, programDir_).advanced());
    StartForm->cti.setIgnoreMouse(false);

    // Later starts hand their commands over; each runs from the loop, after the sender has its
    // answer, as a menu command would.
    desktop_.instances.listen([this](std::string_view text) {
        const std::optional<Command> c = commandFromText(text);
        if (!c) return false;
        carryOutSoon(*c);
        return true;
    });
    listening_ = true;
    if (command) carryOutSoon(*command);
    return true;
}

void Program::showTexts() {
    // Every window in the language now chosen: those hidden show it next time, the tray menu
    // at its next opening. The tray's hint is the lock's own text, the same in both.
    const auto show = [](const auto& window) {
        if (window) window->showTexts();
    };
    show(StartForm);
    show(fmain);
    show(fGrab);
    show(FHOT);
    show(FselectWindow);
    show(fabout);
    show(fDetail);
    show(advancedOptions);
    show(fmessage);
    show(fClose);
    show(fRisiOkno);
    show(fOurApps);
    show(edgeFrame);
}

void Program::carryOutSoon(const Command& c) {
    app_.post([this, c, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) carryOut(c);
    });
}

void Program::carryOut(const Command& c) {
    switch (c.kind) {
        case CommandKind::Lock:
            if (c.monitor) {
                // That monitor for this lock only: the options dialog's mode stays as it is.
                const std::string refusal = engine->lockToMonitors({*c.monitor});
                if (!refusal.empty()) StartForm->tellLockRefused(refusal);
                break;
            }
            if (c.mode) {
                // As the options dialog's OK with that mode selected, then the lock.
                engine->selectMode(*c.mode);
                engine->confirmMode();
                engine->finishConfiguration();
                fmain->showConfiguration();
            }
            engine->lock();
            break;
        case CommandKind::Unlock:
            engine->unlock();
            break;
        case CommandKind::Toggle:
            engine->toggle();
            break;
        case CommandKind::SelectArea:
            StartForm->selectAreaAndLock();
            break;
    }
}

}  // namespace veltrum
