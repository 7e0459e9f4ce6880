// The frame overlay: a borderless window over the whole desktop showing a picture of it with a
// red outline around one window, with which the window picker points a window out.
#pragma once

#include "platform/desktop.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// The outline's width in pixels.
inline constexpr int kFrameOutlineWidth = 4;

class TfRisiOkno : public ui::Form {
public:
    explicit TfRisiOkno(Screens& screens);

    ui::Image imagegrab{this, "imagegrab"};

    // The rectangle to outline, in desktop pixels (the picture's pixels).
    Rect FrameRect;
    // True while the picker is not showing the overlay.
    bool OverlayIdle = true;

    // The caption in the program's language.
    void showTexts();
    void FormCreate();
    // Draws the outline of FrameRect into the picture, then lets waiting messages run.
    void FormActivate();
    void imagegrabClick() { close(); }
    void FormClose();

private:
    Screens& screens_;
};

// Draws a closed outline along r's edges into the picture, as a pen `width` pixels wide drawn
// along them does: centred on each edge.
void drawFrameOutline(ui::Bitmap& picture, const Rect& r, int width,
                      ui::Color color = ui::colors::kRed);

}  // namespace veltrum
