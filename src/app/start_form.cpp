#include "app/start_form.h"

#include "notices/unlock_hint.h"
#include "util/reentry.h"
#include "settings/settings_files.h"
#include "shared/texts.h"
#include "ui/application.h"

namespace veltrum {

std::string runValueData(const std::string& exePath) {
    if (exePath.find(' ') == std::string::npos) return exePath;
    return '"' + exePath + '"';
}

TStartForm::TStartForm(LockEngine& engine, TrayServices services)
    : ui::Form("StartForm"),
      SelectareaLock1(popupA.add("SelectareaLock1", {})),
      LockKurzor(popupA.add("LockKurzor", {})),
      N4(popupA.addSeparator("N4")),
      Setcursorarea1(popupA.add("Setcursorarea1", {})),
      Shortcuts1(popupA.add("Shortcuts1", {})),
      AdvancedOptions1(popupA.add("AdvancedOptions1", {})),
      N3(popupA.addSeparator("N3")),
      loadAtStartUp(popupA.add("loadAtStartUp", {})),
      MonitorDetails1(popupA.add("MonitorDetails1", {})),
      N2(popupA.addSeparator("N2")),
      VisittheVeltrumToolswebsite1(
          popupA.add("VisittheVeltrumToolswebsite1", {})),
      aBOUT1(popupA.add("aBOUT1", {})),
      N1(popupA.addSeparator("N1")),
      OurApps1(popupA.add("OurApps1", {})),
      Close1(popupA.add("Close1", {})),
      engine_(engine),
      services_(std::move(services)) {
    showTexts();
    toolWindow = true;  // no taskbar button, no task-switcher entry
    borderStyle = ui::BorderStyle::None;
    applyStyle();

    SelectareaLock1.onClick = [this] { selectAreaAndLock(); };
    LockKurzor.onClick = [this] { LockKurzorClick(); };
    loadAtStartUp.onClick = [this] { loadAtStartUpClick(); };
    VisittheVeltrumToolswebsite1.onClick = [this] { VisittheVeltrumToolswebsite1Click(); };
    Close1.onClick = [this] { Close1Click(); };
    popupA.onPopup = [this] { popupAPopup(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    onClose = [this] { FormClose(); };

    cti.setIcon(kAppIconResource);
    cti.menu = &popupA;
    cti.onClick = [this] { ctiClick(); };
    cti.setVisible(true);
    Timer1.onTimer = [this] { engine_.tick(); };
    onCreate = [this] { FormCreate(); };
}

TStartForm::~TStartForm() = default;

void TStartForm::showTexts() {
    setCaption(tr(Text::ProductName));
    const struct {
        ui::MenuItem& item;
        Text text;
    } items[] = {
        {SelectareaLock1, Text::MenuSelectAreaAndLock},
        {LockKurzor, Text::MenuLockToggle},
        {Setcursorarea1, Text::MenuOptions},
        {Shortcuts1, Text::MenuShortcuts},
        {AdvancedOptions1, Text::MenuAdvancedOptions},
        {loadAtStartUp, Text::MenuStartWithWindows},
        {MonitorDetails1, Text::MenuMonitorDetails},
        {VisittheVeltrumToolswebsite1, Text::MenuWebsite},
        {aBOUT1, Text::MenuAbout},
        {OurApps1, Text::MenuOurApps},
        {Close1, Text::MenuExit},
    };
    for (const auto& i : items) i.item.caption = tr(i.text);
}

void TStartForm::FormCreate() {
    const SetFile set(services_.files, services_.programDir);
    const int32_t load = set.load();
    if (load == 1) loadAtStartUp.checked = true;
    if (load == 0) loadAtStartUp.checked = false;
    displayOptions_ = set.displayOptions();
    // A second start from the same path brings this window's application to the front.
    services_.instances.publish(windowHandle());
    hide();
    showStartHint();
}

void TStartForm::showStartHint() {
    const bool ignoring = cti.ignoreMouse();
    cti.setIgnoreMouse(true);
    // The icon responds again however the hint ends, a refused write of its setting included,
    // unless it was already told to wait (until the start-up has finished).
    struct Respond {
        ui::TrayIcon& icon;
        bool before;
        ~Respond() { icon.setIgnoreMouse(before); }
    } respond{cti, ignoring};
    if (displayOptions_ == 0) showUnlockHint(services_.files, services_.programDir);
}

void TStartForm::FormCloseQuery(bool& canClose) {
    SetFile(services_.files, services_.programDir).writeLoad(loadAtStartUp.checked ? 1 : 0);
    engine_.saveStartMode();
    canClose = true;
}

void TStartForm::FormClose() {
    // A lock does not outlive the program: the system would keep the cursor confined.
    if (engine_.locked()) engine_.toggle();
    engine_.endAutoLock();
    Timer1.setEnabled(false);
}

void TStartForm::popupAPopup() {
    // The list arrives while the program runs: the item shows as soon as its file exists.
    OurApps1.visible = services_.files.exists(services_.programDir + kProductListFile);
    LockKurzor.checked = engine_.state().holds();
    // The global shortcuts' texts, for display: they act through the shortcuts dialog.
    LockKurzor.shortcutText = shortcutText ? shownShortcut(shortcutText(1)) : std::string();
    SelectareaLock1.shortcutText = shortcutText ? shownShortcut(shortcutText(2)) : std::string();
}

void TStartForm::ctiClick() { selectAreaAndLock(); }

void TStartForm::selectAreaAndLock() {
    // One selection at a time: the icon, the menu and the shortcut can all ask for one while a
    // selection waits in its modal loop, and a second would take a new snapshot over its picture.
    if (!drawArea) return;
    const ReentryGuard once(selectingArea_);
    if (!once.entered()) return;
    const std::optional<Rect> area = drawArea();
    if (!area) return;  // cancelled: nothing has changed
    engine_.lockToArea(*area);
}

void TStartForm::loadAtStartUpClick() {
    Shell& shell = services_.shell;
    if (loadAtStartUp.checked) {
        loadAtStartUp.checked = false;
        shell.deleteRunValue(kRunValueName);
    } else {
        loadAtStartUp.checked = true;
        shell.setRunValue(kRunValueName, runValueData(services_.exePath));
    }
}

void TStartForm::VisittheVeltrumToolswebsite1Click() {
    services_.shell.openDocument(services_.website);
}

void TStartForm::lockStateChanged(const LockState& state) {
    // The shell is told only of a change: each is a round trip to it.
    if (cti.hint() != state.hint) cti.setHint(state.hint);
    Timer1.setEnabled(state.on());
    showIcon(state);
}

void TStartForm::setLockedIconShown(bool on) {
    lockedIconShown_ = on;
    showIcon(engine_.state());
}

void TStartForm::showIcon(const LockState& state) {
    const int icon = state.holds() && lockedIconShown_ ? kLockedIconResource : kAppIconResource;
    if (cti.iconResource() != icon) cti.setIcon(icon);
}

void TStartForm::processPendingMessages() { ui::app().processMessages(); }

void TStartForm::tellLockRefused(std::string_view reason) {
    ui::app().messageBox(this, reason, "Veltrum Tools",
                         ui::mb::kTopMost | ui::mb::kIconWarning);
}

void TStartForm::tellAreaTooSmall() {
    ui::app().messageBox(this, tr(Text::AreaTooSmall), "Veltrum Tools",
                         ui::mb::kTopMost | ui::mb::kIconError);
}

}  // namespace veltrum
