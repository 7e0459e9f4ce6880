#include "app/program.h"

#include "app/start_form.h"
#include "area/grab_form.h"
#include "area/options_dialog.h"
#include "lock/lock_engine.h"
#include "notices/first_run_notice.h"
#include "notices/unlock_button.h"
#include "picker/frame_overlay.h"
#include "picker/picker_form.h"

namespace veltrum {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Program::Program(Desktop d, ui::Application& a, ProgramOptions o)
    : desktop_(d), app_(a), options_(std::move(o)) {}

Program::~Program() {
    // Windows first, in reverse order of creation: they hold the engine.
    fRisiOkno.reset();
    fClose.reset();
    fmessage.reset();
    FselectWindow.reset();
    fGrab.reset();
    fmain.reset();
    StartForm.reset();
    engine.reset();
}

bool Program::start() {
    app_.title = "Veltrum Tools";
    exePath_ = desktop_.shell.executablePath();
    if (!desktop_.instances.claim(exePath_)) return false;
    // Every settings file lives beside the executable.
    programDir_ = directoryOf(exePath_);
    engine = std::make_unique<LockEngine>(desktop_.screens, desktop_.windows, desktop_.files,
                                          programDir_);

    // The tray form comes first: it is the main window, and its icon and timer are the engine's
    // host. Its creation shows the unlock hint, during which the icon ignores the mouse.
    StartForm = std::make_unique<TStartForm>(
        *engine, TrayContext{desktop_.shell, desktop_.files, desktop_.instances, exePath_,
                             programDir_, options_.website});
    engine->attachHost(*StartForm);
    // The menu's commands that open other windows reach them once they exist: the first-run
    // notice waits in a modal loop of its own while later windows are still missing.
    StartForm->drawArea = [this]() -> std::optional<Rect> {
        if (!fGrab) return std::nullopt;
        return fGrab->selectArea();
    };
    StartForm->Setcursorarea1.onClick = [this] {
        if (fmain) fmain->open();
    };
    StartForm->create();

    // The options dialog is the engine's view; its creation loads the lock configuration.
    fmain = std::make_unique<Tfmain>(
        *engine, desktop_.screens, desktop_.files, programDir_,
        ApplicationLookup{desktop_.windowList, desktop_.windows, desktop_.icons});
    engine->attachOptionsDialog(*fmain);
    fmain->create();

    fGrab = std::make_unique<TfGrab>(desktop_.screens, desktop_.capture);
    fGrab->create();

    FselectWindow = std::make_unique<TFselectWindow>(
        PickerServices{desktop_.windows, desktop_.windowList, desktop_.icons, desktop_.folders,
                       desktop_.screens, desktop_.capture});
    fmain->selectArea = [this]() -> std::optional<Rect> { return fGrab->selectArea(); };
    fmain->selectWindow = [this] { return FselectWindow->selectWindow(); };
    fmain->closePicker = [this] {
        if (FselectWindow->visible()) FselectWindow->close();
    };
    FselectWindow->create();

    // Shows itself modally, until the user asks not to see it again.
    fmessage = std::make_unique<Tfmessage>(desktop_.files, programDir_);
    fmessage->create();

    fClose = std::make_unique<TfClose>(*engine);
    engine->attachUnlockButton(*fClose);
    fClose->create();

    fRisiOkno = std::make_unique<TfRisiOkno>(desktop_.screens);
    fRisiOkno->create();
    FselectWindow->attachOverlay(*fRisiOkno);
    return true;
}

}  // namespace veltrum
