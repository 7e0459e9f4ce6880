// The area selection window: a borderless window over the monitors that shows a frozen picture of
// the desktop and lets the user drag a rectangle on it with the mouse. The rectangle ends up in
// the lock configuration's DrawnArea, in screen pixels.
#pragma once

#include <optional>

#include <array>

#include "app/program.h"
#include "lock/lock_engine.h"
#include "ui/bitmap.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// The frame drawn while the user drags: an outline 3 pixels wide centred on the edges of the
// rectangle with corners a and b (in either order), every pixel under it inverted once, so that
// drawing the same frame again restores the picture exactly. Cut to the picture.
void DrawFrame(ui::Bitmap& picture, Point a, Point b);
// The parts of the picture that the frame with corners a and b touches: its four sides, not cut.
std::array<Rect, 4> frameStrips(Point a, Point b);

class TfGrab : public ui::Form {
public:
    explicit TfGrab(Program& program);

    ui::Image ImageGrab{this, "ImageGrab"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Panel label2{this, "label2"};
    ui::Bevel label2Border{&label2, "label2Border"};
    ui::Button bbCancel{this, "bbCancel"};

    // The snapshot the window shows: set by the caller before it shows the window, cleared by it
    // after the window closed. The window copies it into its picture when it is activated.
    const ui::Bitmap* DesktopSnapshot = nullptr;

    void FormActivate();
    void ImageGrabMouseDown(ui::MouseButton button, Point p);
    void ImageGrabMouseMove(Point p);
    void ImageGrabMouseUp(ui::MouseButton button, Point p);

    bool dragging() const { return Dragging; }
    Point dragStart() const { return DragStart; }
    Point dragEnd() const { return DragEnd; }

private:
    LockConfiguration& config() const;
    // Inverts the frame DragStart-DragEnd and repaints the strips it touches.
    void toggleOutline();

    Program& program_;
    bool Dragging = false;
    Point DragStart;
    Point DragEnd;
    Point pressPoint() const;
    std::optional<Point> lastPress_;  // the last press on the image, in any showing
    bool outlineShown_ = false;  // the frame DragStart-DragEnd is on the picture
    bool activated_ = false;     // activated during this showing
};

}  // namespace veltrum
