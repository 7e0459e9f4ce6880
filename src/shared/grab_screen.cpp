#include "shared/grab_screen.h"

#include <algorithm>
#include <limits>

namespace veltrum {

Size desktopSpan(Screens& screens) {
    int64_t width = 0;
    int32_t height = 0;
    const int count = screens.monitorCount();
    for (int i = 0; i < count; ++i) {
        if (const auto m = screens.monitorBounds(i)) {
            width += m->width();
            height = std::max(height, m->height());
        }
    }
    const int64_t widest = std::numeric_limits<int32_t>::max();
    return {static_cast<int32_t>(std::min(width, widest)), height};
}

ui::Bitmap grabScreen(ScreenCapture& capture, Size size) {
    ui::Bitmap picture(size.width, size.height, ui::colors::kBlack);
    if (picture.empty()) return picture;
    if (!capture.captureScreen(picture.width(), picture.height(), picture.pixels().data())) {
        // A failed copy may have left part of a picture: show none rather than a torn one.
        std::fill(picture.pixels().begin(), picture.pixels().end(),
                  ui::Bitmap::toArgb(ui::colors::kBlack));
    }
    return picture;
}

ui::Bitmap grabScreenArea(ScreenCapture& capture, const Rect& area) {
    ui::Bitmap picture(area.width(), area.height(), ui::colors::kBlack);
    if (picture.empty()) return picture;
    if (!capture.captureScreenFrom({area.left, area.top}, picture.width(), picture.height(),
                                   picture.pixels().data())) {
        std::fill(picture.pixels().begin(), picture.pixels().end(),
                  ui::Bitmap::toArgb(ui::colors::kBlack));
    }
    return picture;
}

ui::Bitmap grabScreen(ScreenCapture& capture, Screens& screens, Size span) {
    return grabScreen(capture, {span.width, screens.primaryScreenSize().height});
}

}  // namespace veltrum
