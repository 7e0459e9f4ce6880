#include "notices/unlock_button.h"
#include "shared/texts.h"

#include "notices/pictures.h"

namespace veltrum {

namespace {

constexpr ui::Color kWhite = ui::colors::kWhite;
// The button's size; the window takes it too, so the whole padlock shows.
constexpr Size kButtonSize{23, 26};

}  // namespace

TfClose::TfClose(LockEngine& engine) : ui::Form("fClose"), engine_(engine) {
    borderStyle = ui::BorderStyle::None;
    topMost = true;
    toolWindow = true;  // no taskbar button
    activateOnShow = false;  // the program the user works in keeps the keyboard
    // Placed in desktop pixels at the locked rectangle's corner, whatever the DPI.
    scaled = false;
    setColor(kWhite);
    transparentColor = kWhite;
    applyStyle();

    SpeedButton1.setBounds(0, 0, kButtonSize.width, kButtonSize.height);
    SpeedButton1.look = ui::Button::Look::Flat;
    SpeedButton1.normal = {kWhite, kWhite, kWhite, kWhite, kWhite};
    // Hovering and pressing show a frame around the padlock.
    SpeedButton1.over = {kWhite, kWhite, kWhite, kWhite, ui::colors::kGray};
    SpeedButton1.down = {ui::rgb(224, 224, 224), ui::rgb(224, 224, 224), kWhite, kWhite,
                         ui::colors::kGray};
    SpeedButton1.focusRect = kWhite;
    SpeedButton1.setTabStop(false);
    SpeedButton1.glyph = openPadlock();
    showTexts();
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };

    onCreate = [this] { FormCreate(); };
}

void TfClose::showTexts() { SpeedButton1.setHint(tr(Text::UnlockHint)); }

void TfClose::FormCreate() { setClientSize(kButtonSize); }

// Not scaled by the toolkit (it is placed in desktop pixels), the window scales itself.
void TfClose::scaleTo(int dpi) {
    if (dpi == dpi_) return;
    dpi_ = dpi;
    const auto px = [dpi](int units) { return (units * dpi + 48) / 96; };
    const Size size{px(kButtonSize.width), px(kButtonSize.height)};
    SpeedButton1.glyph = openPadlock(dpi);
    SpeedButton1.setBounds(0, 0, size.width, size.height);  // paints it again with its new glyph
    setClientSize(size);
}

void TfClose::SpeedButton1Click() {
    // Shown only while a lock is on, so the toggle unlocks.
    engine_.toggle();
    close();
}

void TfClose::moveButton(Point topLeft, int dpi) {
    scaleTo(dpi);
    setBounds(topLeft.x, topLeft.y, width(), height());
}

}  // namespace veltrum
