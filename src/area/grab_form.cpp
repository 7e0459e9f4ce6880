#include "area/grab_form.h"
#include "shared/texts.h"

#include <algorithm>
#include <string>

#include "shared/grab_screen.h"
#include "ui/form.h"

namespace veltrum {

namespace {

constexpr ui::Color kReadoutColor = 15269887;  // light cream
constexpr uint32_t kInvert = 0x00FFFFFF;       // the colour bits of a pixel, not its alpha

// Inverts the pixels x0..x1 (inclusive) of one row, cut to the picture.
void invertSpan(ui::Bitmap& picture, int y, int x0, int x1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, picture.width() - 1);
    uint32_t* row = picture.row(y);
    for (int x = x0; x <= x1; ++x) row[x] ^= kInvert;
}

std::string pointText(Point p) { return std::to_string(p.x) + " , " + std::to_string(p.y); }

}  // namespace

void drawFrame(ui::Bitmap& picture, Point a, Point b) {
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // The outline covers one pixel either side of each edge; inside it is a hole where the
    // rectangle is wide and high enough to have one.
    const bool hole = right - left >= 4 && bottom - top >= 4;
    const int y0 = std::max(top - 1, 0), y1 = std::min(bottom + 1, picture.height() - 1);
    for (int y = y0; y <= y1; ++y) {
        if (hole && y >= top + 2 && y <= bottom - 2) {
            invertSpan(picture, y, left - 1, left + 1);
            invertSpan(picture, y, right - 1, right + 1);
        } else {
            invertSpan(picture, y, left - 1, right + 1);
        }
    }
}

std::array<Rect, 4> frameStrips(Point a, Point b) {
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    return {{
        {left - 1, top - 1, right + 2, top + 2},        // top side
        {left - 1, bottom - 1, right + 2, bottom + 2},  // bottom side
        {left - 1, top - 1, left + 2, bottom + 2},      // left side
        {right - 1, top - 1, right + 2, bottom + 2},    // right side
    }};
}

void TfGrab::showTexts() {
    setCaption(tr(Text::GrabCaption));
    Panel1.setCaption(tr(Text::GrabInstructions));
    bbCancel.setCaption(tr(Text::Cancel));
}

TfGrab::TfGrab(Screens& screens, ScreenCapture& capture)
    : ui::Form("fGrab"), screens_(screens), capture_(capture) {
    borderStyle = ui::BorderStyle::None;
    topMost = true;
    scaled = false;  // one picture pixel is one screen pixel, whatever the DPI
    applyStyle();

    ImageGrab.setAlign(ui::Align::Client);
    ImageGrab.setCursor(ui::Cursor::Cross);
    ImageGrab.onMouseDown = [this](ui::MouseButton b, Point p) { ImageGrabMouseDown(b, p); };
    ImageGrab.onMouseMove = [this](Point p) { ImageGrabMouseMove(p); };
    ImageGrab.onMouseUp = [this](ui::MouseButton b, Point p) { ImageGrabMouseUp(b, p); };

    Panel1.setBounds(32, 16, 849, 17);
    Panel1.setColor(ui::colors::kRed);
    Panel1.setFont({"Tahoma", 13, true, ui::colors::kWhite});
    Panel1.captionAlign = ui::TextAlign::Left;

    label2.setBounds(32, 40, 193, 17);
    label2.setColor(kReadoutColor);
    label2.setFont({"Tahoma", 13, true, ui::colors::kBlack});
    label2Border.shape = ui::Bevel::Shape::Frame;  // a single-line border
    label2Border.setAlign(ui::Align::Client);

    // Outside the window: it is there for the Escape key.
    bbCancel.setBounds(-100, 64, 75, 25);
    bbCancel.isCancel = true;
    bbCancel.modalResult = ui::kModalCancel;

    showTexts();

    onActivate = [this] { FormActivate(); };
    // Activation normally comes with the showing; where the system withholds it, the showing
    // still prepares the window.
    onShow = [this] {
        if (!activated_) FormActivate();
    };
    onHide = [this] {
        activated_ = false;
        // The picture is a copy of the snapshot: a hidden window keeps no screen-sized bitmap.
        ImageGrab.setPicture({});
        outlineShown_ = false;
    };
}

Rect TfGrab::selectionArea() {
    // The whole virtual screen, whatever the layout (monitors left of, above or below the primary
    // one, of different heights), so that every monitor can be drawn on, each image pixel the
    // desktop pixel it shows.
    return screens_.virtualScreen();
}

std::optional<Rect> TfGrab::selectArea() {
    // The picture is taken before the window covers the desktop.
    ui::Bitmap snapshot = grabScreenArea(capture_, selectionArea());
    snapshot_ = &snapshot;
    const int result = showModal();
    snapshot_ = nullptr;
    if (result != ui::kModalOk) return std::nullopt;
    return lastDrawn_;
}

void TfGrab::FormActivate() {
    activated_ = true;
    const Rect area = selectionArea();
    origin_ = {area.left, area.top};
    setBounds(area);
    ImageGrab.setPicture(snapshot_ ? *snapshot_ : ui::Bitmap());
    outlineShown_ = false;
    dragging_ = false;
}

void TfGrab::toggleOutline() {
    ui::Bitmap& picture = ImageGrab.editPicture();
    drawFrame(picture, dragStart_, dragEnd_);
    const Rect inPicture{0, 0, picture.width(), picture.height()};
    for (Rect r : frameStrips(dragStart_, dragEnd_)) {
        r = {std::max(r.left, inPicture.left), std::max(r.top, inPicture.top),
             std::min(r.right, inPicture.right), std::min(r.bottom, inPicture.bottom)};
        if (r.left < r.right && r.top < r.bottom) ImageGrab.repaint(r);
    }
    outlineShown_ = !outlineShown_;
}

Point TfGrab::pressPoint() const {
    // Without a press yet, the first corner of the last drawing stands for it.
    return lastPress_.value_or(Point{lastDrawn_.left, lastDrawn_.top});
}

void TfGrab::ImageGrabMouseDown(ui::MouseButton, Point p) {
    // A second button pressed during a drag starts again: the outline so far goes.
    if (outlineShown_) toggleOutline();
    // The press stays with the window until the release: a drawing cancelled half-way must not
    // leave half a rectangle behind as the window's answer.
    lastPress_ = toDesktop(p);
    label2.setCaption(pointText(toDesktop(p)) + "  :  " + pointText(toDesktop(p)));
    dragStart_ = p;
    dragEnd_ = p;
    dragging_ = true;
}

void TfGrab::ImageGrabMouseMove(Point p) {
    if (!dragging_) {
        label2.setCaption(pointText(toDesktop(p)));
        return;
    }
    // The old outline is inverted back and the new one inverted in: the snapshot is never
    // copied again, and only the strips of the two outlines are repainted.
    if (!outlineShown_ || p != dragEnd_) {
        if (outlineShown_) toggleOutline();
        dragEnd_ = p;
        toggleOutline();
    }
    label2.setCaption(pointText(pressPoint()) + "  :  " + pointText(toDesktop(p)));
}

void TfGrab::ImageGrabMouseUp(ui::MouseButton, Point at) {
    dragging_ = false;
    const Point p = toDesktop(at);
    Rect& a = lastDrawn_;
    const Point start = pressPoint();
    a = {start.x, start.y, p.x, p.y};
    if (p.x < a.left) {
        a.right = a.left;
        a.left = p.x;
    }
    if (p.y < a.top) {
        a.bottom = a.top;
        a.top = p.y;
    }
    setModalResult(ui::kModalOk);
}

}  // namespace veltrum
