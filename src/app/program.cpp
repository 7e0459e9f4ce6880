#include "app/program.h"

#include "app/start_form.h"
#include "area/grab_form.h"
#include "area/options_dialog.h"
#include "notices/first_run_notice.h"
#include "notices/frame_overlay.h"
#include "notices/unlock_button.h"

namespace veltrum {

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Program::Program(Desktop d, ui::Application& a, ProgramOptions o)
    : desktop(d), app(a), options(std::move(o)) {}

Program::~Program() = default;

bool Program::start() {
    app.title = "Veltrum Tools";
    exePath = desktop.shell.executablePath();
    if (!desktop.instances.claim(exePath)) return false;
    StartForm = std::make_unique<TStartForm>(*this);
    fmain = std::make_unique<Tfmain>(*this);
    fGrab = std::make_unique<TfGrab>(*this);
    fmessage = std::make_unique<Tfmessage>(*this);
    fClose = std::make_unique<TfClose>(*this);
    fRisiOkno = std::make_unique<TfRisiOkno>(*this);
    return true;
}

}  // namespace veltrum
