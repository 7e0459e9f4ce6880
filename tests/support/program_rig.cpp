#include "support/program_rig.h"

#include <gtest/gtest.h>

namespace veltrum::test {

void closeNoticesByTitleBar(ui::test::HeadlessBackend& backend) {
    backend.onModal("UnlockHint", [](ui::Form& f) { f.userClose(); });
    backend.onModal("fmessage", [](ui::Form& f) { f.userClose(); });
}

ProgramRig::ProgramRig() {
    onHint([](TUnlockHint& h) { h.userClose(); });
    onNotice([](Tfmessage& m) { m.userClose(); });
}

namespace {

// Failures inside a helper name the test's line that called it.
::testing::ScopedTrace traceCaller(const std::source_location& at) {
    return {at.file_name(), static_cast<int>(at.line()), "called from here"};
}

}  // namespace

void ProgramRig::start(Caller at) {
    const auto trace = traceCaller(at);
    program = std::make_unique<Program>(desk.desktop(), headless.app, ProgramOptions{});
    ASSERT_TRUE(program->start()) << "the program did not start";
}

void ProgramRig::settle(Caller at) {
    const auto trace = traceCaller(at);
    EXPECT_TRUE(headless.backend.runPosted()) << "posted work never ran out";
}

void ProgramRig::onHint(std::function<void(TUnlockHint&)> user) {
    headless.backend.onModal("UnlockHint",
                             [user](ui::Form& f) { user(static_cast<TUnlockHint&>(f)); });
}

void ProgramRig::onNotice(std::function<void(Tfmessage&)> user) {
    headless.backend.onModal("fmessage",
                             [user](ui::Form& f) { user(static_cast<Tfmessage&>(f)); });
}

void ProgramRig::pick(ui::MenuItem& item) {
    headless.backend.onPopupMenu = [&item](ui::PopupMenu&) { return &item; };
    tray().cti.userContextMenu({1900, 1060});
}

std::string ProgramRig::file(const std::string& path) const {
    auto it = desk.files.files.find(path);
    return it == desk.files.files.end() ? "<none>" : it->second;
}

}  // namespace veltrum::test
