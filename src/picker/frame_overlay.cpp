#include "picker/frame_overlay.h"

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

namespace {

// The see-through colour inside the frame: magenta, or a neighbour when the frame is magenta.
constexpr ui::Color kSeeThrough = 0xFF00FF;
constexpr ui::Color kSeeThroughElse = 0xFE00FF;

// 0xRRGGBB as the toolkit's colour (0xBBGGRR).
ui::Color fromRgb(uint32_t rgb) {
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

TfEdgeFrame::TfEdgeFrame() : ui::Form("fEdgeFrame") {
    setCaption("Nardeko工具");
    borderStyle = ui::BorderStyle::None;
    toolWindow = true;        // no taskbar button, no task-switcher entry
    scaled = false;           // one picture pixel is one screen pixel
    topMost = true;
    activateOnShow = false;   // shown without taking the focus
    clickThrough = true;      // every click reaches the window below
    transparentColor = kSeeThrough;
    applyStyle();
    frame.setAlign(ui::Align::Client);
}

void TfEdgeFrame::showFrame(const Rect& r, uint32_t rgb) {
    const ui::Color color = fromRgb(rgb);
    const ui::Color key = color == kSeeThrough ? kSeeThroughElse : kSeeThrough;
    if (transparentColor != key) {
        transparentColor = key;
        applyStyle();
    }
    setBounds(r);
    ui::Bitmap picture(r.width(), r.height(), key);
    // The pen runs inside the rectangle: along a monitor's edges it would be off the screen.
    const int before = kEdgeFrameWidth / 2, after = kEdgeFrameWidth - before;
    drawFrameOutline(picture, {before, before, r.width() - after, r.height() - after},
                     kEdgeFrameWidth, color);
    frame.setPicture(std::move(picture));
    if (!visible()) show();
}

void TfEdgeFrame::hideFrame() {
    if (visible()) hide();
}

TfRisiOkno::TfRisiOkno(Screens& screens) : ui::Form("fRisiOkno"), screens_(screens) {
    setCaption("Nardeko工具");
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
