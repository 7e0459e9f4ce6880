#include "notices/first_run_notice.h"
#include "shared/texts.h"

#include "notices/pictures.h"
#include "settings/settings_files.h"
#include "ui/application.h"

namespace veltrum {

namespace {

ui::Font bold(ui::Font f) {
    f.bold = true;
    return f;
}

}  // namespace

Tfmessage::Tfmessage(Files& files, std::string programDir)
    : ui::Form("fmessage"), files_(files), programDir_(std::move(programDir)) {
    borderStyle = ui::BorderStyle::Dialog;
    topMost = true;
    position = ui::FormPosition::ScreenCenter;
    setColor(ui::colors::kWhite);
    setClientSize({437, 342});
    applyStyle();

    Image1.setBounds(8, 16, 421, 211);
    Label1.setFont(bold(font()));
    Label1.autoSize = true;
    Label1.setBounds(11, 240, 0, 0);  // sized to its text when the notice shows
    CheckBox1.setFont(bold(font()));
    CheckBox1.setColor(ui::colors::kWhite);
    CheckBox1.setBounds(18, 280, 129, 17);

    Panel1.setColor(ui::colors::kWhite);
    Panel1.setBounds(0, 0, 437, 41);
    Panel1.setAlign(ui::Align::Bottom);
    bb1.setBounds(346, 8, 75, 25);
    bb1.isCancel = true;
    bb1.modalResult = ui::kModalCancel;
    bb1.onClick = [this] { bb1Click(); };

    showTexts();

    onCreate = [this] { FormCreate(); };
}

void Tfmessage::showTexts() {
    setCaption(tr(Text::ProductName));
    Label1.setCaption(tr(Text::FirstRunNotice));
    CheckBox1.setCaption(tr(Text::DontShowAgain));
    // English runs longer: the box widens; the notice's text comes on two lines.
    CheckBox1.setBounds(18, 280, currentLanguage() == Language::English ? 200 : 129, 17);
    bb1.setCaption(tr(Text::Ok));
}

void Tfmessage::FormCreate() {
    if (AgCfgFile(files_, programDir_).optIkonAgain() == 1) return;
    // The picture and the measure of the text wait for the showing: most starts never show it.
    Image1.setPicture(trayOverflowPicture());
    const Size text = ui::app().backend().textExtent(Label1.caption(), Label1.font());
    Label1.setBounds(11, 240, text.width, text.height);
    showModal();
}

void Tfmessage::bb1Click() {
    AgCfgFile file(files_, programDir_);
    file.setOptIkonAgain(CheckBox1.checked() ? 1 : 0);
    file.flush();
    close();
}

}  // namespace veltrum
