#include "app/start_form.h"

#include "area/options_dialog.h"
#include "settings/settings_files.h"
#include "ui/application.h"

namespace veltrum {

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
    // The unlock hint is shown here while DisplayOptions is 0.
    cti.setIgnoreMouse(false);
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
    // Drawing an area on a desktop snapshot and locking to it comes with the selection window.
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
