// The area selection window: a borderless window over the monitors that shows a frozen picture of
// the desktop and lets the user drag a rectangle on it with the mouse. Its showing returns the
// rectangle in screen pixels, or nothing when the user cancelled.
#pragma once

#include <array>
#include <optional>

#include "platform/desktop.h"
#include "ui/bitmap.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// The frame drawn while the user drags: an outline 3 pixels wide centred on the edges of the
// rectangle with corners a and b (in either order), every pixel under it inverted once, so that
// drawing the same frame again restores the picture exactly. Cut to the picture.
void drawFrame(ui::Bitmap& picture, Point a, Point b);
// The parts of the picture that the frame with corners a and b touches: its four sides, not cut.
std::array<Rect, 4> frameStrips(Point a, Point b);

class TfGrab : public ui::Form {
public:
    TfGrab(Screens& screens, ScreenCapture& capture);

    ui::Image ImageGrab{this, "ImageGrab"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Panel label2{this, "label2"};
    ui::Bevel label2Border{&label2, "label2Border"};
    ui::Button bbCancel{this, "bbCancel"};

    // Takes a snapshot of the desktop, shows it modally and lets the user draw on it. The drawn
    // rectangle, normalised (left <= right, top <= bottom), or nothing after Esc or the close box.
    // The snapshot is released when the window has closed.
    std::optional<Rect> selectArea();

    // The captions in the program's language.
    void showTexts();
    void FormActivate();
    void ImageGrabMouseDown(ui::MouseButton button, Point p);
    void ImageGrabMouseMove(Point p);
    void ImageGrabMouseUp(ui::MouseButton button, Point p);

    bool dragging() const { return dragging_; }

private:
    // Inverts the frame dragStart_-dragEnd_ and repaints the strips it touches.
    void toggleOutline();

    Screens& screens_;
    ScreenCapture& capture_;
    // The snapshot of the showing under way; the window copies it into its picture when it is
    // activated.
    const ui::Bitmap* snapshot_ = nullptr;
    bool dragging_ = false;
    Point dragStart_;  // where the drag began, in image points
    Point dragEnd_;    // the opposite corner as last drawn
    Point pressPoint() const;
    // Where the window and its picture lie: the whole virtual screen.
    Rect selectionArea();
    // An image point as the desktop point it shows.
    Point toDesktop(Point p) const { return {p.x + origin_.x, p.y + origin_.y}; }
    Point origin_;
    std::optional<Point> lastPress_;  // the last press on the image, in any showing
    Rect lastDrawn_;                  // the rectangle of the last drawing
    bool outlineShown_ = false;  // the frame dragStart_-dragEnd_ is on the picture
    bool activated_ = false;     // activated during this showing
};

}  // namespace veltrum
