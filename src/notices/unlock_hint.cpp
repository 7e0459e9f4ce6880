#include "notices/unlock_hint.h"

#include "notices/pictures.h"
#include "settings/settings_files.h"
#include "ui/application.h"

namespace veltrum {

TUnlockHint::TUnlockHint() : ui::Form("UnlockHint") {
    setCaption("Veltrum Tools");
    borderStyle = ui::BorderStyle::Dialog;
    position = ui::FormPosition::ScreenCenter;
    setClientSize({580, 175});
    applyStyle();

    Image.setBounds(16, 16, 32, 32);
    Image.setPicture(informationSign());
    Image.transparent = true;
    // The carriage return breaks the text after "area".
    Message.setBounds(64, 20, 500, 60);
    Message.wordWrap = true;
    Message.setCaption(
        "To unlock, move the mouse cursor at the top left of the locked area\r"
        " and then click the button.");

    OK.setBounds(460, 115, 75, 25);
    OK.setCaption("OK");
    OK.isDefault = true;
    OK.modalResult = kModalYes;
    // A line across the whole dialog, above the button.
    Line.shape = ui::Bevel::Shape::TopLine;
    Line.setBounds(-20, OK.top() - 10, width() + 100, 2);

    DontShowAgain.setCaption("Don't show me again.");
    const Size text = ui::app().backend().textExtent(DontShowAgain.caption(), DontShowAgain.font());
    DontShowAgain.setBounds(25, OK.top(), text.width + 30, 17);
    setFocus(OK);
}

void showUnlockHint(Files& files, const std::string& programDir) {
    bool dontShowAgain = false;
    {
        TUnlockHint hint;
        if (hint.showModal() != kModalYes) return;
        dontShowAgain = hint.DontShowAgain.checked();
    }
    SetFile(files, programDir).writeDisplayOptions(dontShowAgain ? 1 : 0);
}

}  // namespace veltrum
