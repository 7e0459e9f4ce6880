#include "picker/frame_overlay.h"
#include "shared/texts.h"

#include <algorithm>
#include <cstdint>

#include "ui/application.h"

namespace veltrum {

void drawFrameOutline(ui::Bitmap& picture, const Rect& r, int width, ui::Color color) {
    // The four lines join the same corners whichever way round the rectangle is given.
    const int64_t x0 = std::min(r.left, r.right), x1 = std::max(r.left, r.right);
    const int64_t y0 = std::min(r.top, r.bottom), y1 = std::max(r.top, r.bottom);
    // A pen w pixels wide covers the w / 2 pixels before a line and the rest after it.
    const int before = width / 2, after = width - before;
    // Beyond the picture nothing shows: clamping keeps far-off values from wrapping.
    const auto clampX = [&](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, -width, picture.width() + width));
    };
    const auto clampY = [&](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, -width, picture.height() + width));
    };
    picture.frame(
        {clampX(x0 - before), clampY(y0 - before), clampX(x1 + after), clampY(y1 + after)},
        color, width);
}

TfRisiOkno::TfRisiOkno(Screens& screens) : ui::Form("fRisiOkno"), screens_(screens) {
    showTexts();
    borderStyle = ui::BorderStyle::None;
    toolWindow = true;  // no taskbar button
    scaled = false;     // one picture pixel is one screen pixel
    setColor(ui::colors::kBlack);
    applyStyle();

    imagegrab.setAlign(ui::Align::Client);
    imagegrab.onClick = [this] { imagegrabClick(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
    onCreate = [this] { FormCreate(); };
}

void TfRisiOkno::showTexts() { setCaption(tr(Text::ProductName)); }

void TfRisiOkno::FormCreate() {
    const Rect desktop = screens_.virtualScreen();
    setBounds(0, 0, desktop.width(), desktop.height());
}

void TfRisiOkno::FormActivate() {
    drawFrameOutline(imagegrab.editPicture(), FrameRect, kFrameOutlineWidth);
    imagegrab.repaint();
    ui::app().processMessages();
}

void TfRisiOkno::FormClose() {
    OverlayIdle = true;
    ui::app().processMessages();
}

}  // namespace veltrum
