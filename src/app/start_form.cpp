#include "app/start_form.h"

#include "area/grab_form.h"
#include "area/grab_screen.h"
#include "area/options_dialog.h"
#include "notices/unlock_hint.h"
#include "settings/settings_files.h"
#include "ui/application.h"

namespace veltrum {

namespace {
// Select area and lock refuses a rectangle narrower or lower than this many pixels.
constexpr int kSmallestArea = 10;
}  // namespace

std::string runValueData(const std::string& exePath) {
    if (exePath.find(' ') == std::string::npos) return exePath;
    return '"' + exePath + '"';
}

TStartForm::TStartForm(Program& program)
    : ui::Form("StartForm"),
      SelectareaLock1(popupA.add("SelectareaLock1", "选择区域并锁定")),
      LockKurzor(popupA.add("LockKurzor", "锁定/解锁光标")),
      N4(popupA.addSeparator("N4")),
      Setcursorarea1(popupA.add("Setcursorarea1", "选项")),
      Shortcuts1(popupA.add("Shortcuts1", "快捷键")),
      N3(popupA.addSeparator("N3")),
      loadAtStartUp(popupA.add("loadAtStartUp", "开机启动")),
      MonitorDetails1(popupA.add("MonitorDetails1", "显示器详情")),
      N2(popupA.addSeparator("N2")),
      VisittheVeltrumToolswebsite1(
          popupA.add("VisittheVeltrumToolswebsite1", "访问Nardeko工具网站 ")),
      aBOUT1(popupA.add("aBOUT1", "关于")),
      N1(popupA.addSeparator("N1")),
      OurApps1(popupA.add("OurApps1", "我们的应用程序")),
      Close1(popupA.add("Close1", "退出")),
      engine(program.desktop.screens, program.desktop.windows, program.desktop.files, *this),
      program_(program) {
    setCaption("Nardeko工具");
    toolWindow = true;  // no taskbar button, no task-switcher entry
    borderStyle = ui::BorderStyle::None;
    applyStyle();

    SelectareaLock1.onClick = [this] { SelectareaLock1Click(); };
    LockKurzor.onClick = [this] { LockKurzorClick(); };
    Setcursorarea1.onClick = [this] { Setcursorarea1Click(); };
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
    Timer1.onTimer = [this] { engine.Timer1Timer(); };

    ui::app().handle([this] { FormCreate(); });
}

TStartForm::~TStartForm() = default;

void TStartForm::FormCreate() {
    program_.programDir = directoryOf(program_.exePath);
    engine.setProgramDir(program_.programDir);
    const SetFile set(program_.desktop.files, program_.programDir);
    const int32_t load = set.load();
    if (load == 1) loadAtStartUp.checked = true;
    if (load == 0) loadAtStartUp.checked = false;
    displayOptions_ = set.displayOptions();
    program_.desktop.instances.publish(windowHandle());
    engine.config().EnforceAllowed = true;
    const Size primary = program_.desktop.screens.primaryScreenSize();
    engine.config().LockArea = {0, 0, primary.width, primary.height};
    hide();
    DisplayClick();
}

void TStartForm::DisplayClick() {
    cti.setIgnoreMouse(true);
    // The icon responds again however the hint ends, a refused write of its setting included.
    struct Respond {
        ui::TrayIcon& icon;
        ~Respond() { icon.setIgnoreMouse(false); }
    } respond{cti};
    if (displayOptions_ == 0) showUnlockHint(program_.desktop.files, program_.programDir);
}

void TStartForm::FormCloseQuery(bool& canClose) {
    SetFile(program_.desktop.files, program_.programDir).writeLoad(loadAtStartUp.checked ? 1 : 0);
    const auto& flags = engine.config().modeFlags;
    CfgFile(program_.desktop.files, program_.programDir)
        .writeStart(flags[kMonitor2] ? 2 : flags[kMonitor1] ? 1 : 0);
    canClose = true;
}

void TStartForm::FormClose() {
    // A lock does not outlive the program: the system would keep the cursor confined.
    if (engine.locked()) engine.LockKurzorClick();
    Timer1.setEnabled(false);
}

void TStartForm::popupAPopup() {
    OurApps1.visible = program_.desktop.files.exists(program_.programDir + kProductListFile);
    LockKurzor.checked = engine.locked();
}

void TStartForm::ctiClick() { SelectareaLock1Click(); }

void TStartForm::SelectareaLock1Click() {
    Desktop& desktop = program_.desktop;
    TfGrab& grab = *program_.fGrab;
    // 1, 2: the span now, then the snapshot the selection window shows.
    const Size span = DesktopSpan(desktop.screens);
    ui::Bitmap snapshot = GrabScreen(desktop, span);
    // 3, 4: the window's activation gives its picture the snapshot's size and pixels (handlers
    // run inside the toolkit's dispatch, so nothing throws out of the showing). Once the window
    // has closed, the snapshot is released.
    grab.DesktopSnapshot = &snapshot;
    const int result = grab.showModal();
    grab.DesktopSnapshot = nullptr;
    snapshot = ui::Bitmap();
    if (result != ui::kModalOk) return;

    LockConfiguration& c = engine.config();
    // 5, 6, 7: the drawn rectangle is saved and becomes the user-defined area.
    CfgFile(desktop.files, program_.programDir).writeXy(c.DrawnArea);
    c.modeFlags[kUserDefined] = true;
    c.LockArea = c.DrawnArea;
    // 8, 9: a rectangle under 10 pixels either way is kept but not locked to.
    const Rect& a = c.LockArea;
    if (int64_t{a.right} < int64_t{a.left} + kSmallestArea ||
        int64_t{a.bottom} < int64_t{a.top} + kSmallestArea) {
        ui::app().messageBox(this, "The selected area is too small.", "Veltrum Tools",
                             ui::mb::kTopMost | ui::mb::kIconError);
    } else {
        desktop.screens.confineCursor(c.LockArea);
        engine.LockKurzorClick();
    }
    // 10: the user-defined area is the selected mode from now on.
    c.modeFlags = {};
    c.modeFlags[kUserDefined] = true;
    if (program_.fmain) program_.fmain->showConfiguration();
}

void TStartForm::Setcursorarea1Click() {
    Tfmain& fmain = *program_.fmain;
    fmain.Timer1.setEnabled(true);
    program_.desktop.screens.releaseCursor();
    engine.config().EnforceAllowed = false;
    fmain.show();
}

void TStartForm::loadAtStartUpClick() {
    Shell& shell = program_.desktop.shell;
    if (loadAtStartUp.checked) {
        loadAtStartUp.checked = false;
        shell.deleteRunValue(kRunValueName);
    } else {
        loadAtStartUp.checked = true;
        shell.setRunValue(kRunValueName, runValueData(program_.exePath));
    }
}

void TStartForm::VisittheVeltrumToolswebsite1Click() {
    program_.desktop.shell.openDocument(program_.options.website);
}

void TStartForm::setHint(std::string_view text) { cti.setHint(std::string(text)); }

void TStartForm::processPendingMessages() { ui::app().processMessages(); }

}  // namespace veltrum
