// Snapshots of the desktop: what the screens show, copied into a picture from the primary
// monitor's top-left corner (0, 0).
#pragma once

#include "platform/desktop.h"
#include "ui/bitmap.h"

namespace veltrum {

// The monitors side by side: the sum of their widths and the largest height, over the monitors in
// the system's order.
Size desktopSpan(Screens& screens);

// The area selection's snapshot: the span's width by the primary screen's height.
ui::Bitmap grabScreen(ScreenCapture& capture, Screens& screens, Size span);

// The copy itself: width x height screen pixels into a new picture; black where the copy failed.
ui::Bitmap grabScreen(ScreenCapture& capture, Size size);
// The same for an area of the desktop, which may begin left of or above the primary monitor.
ui::Bitmap grabScreenArea(ScreenCapture& capture, const Rect& area);

}  // namespace veltrum
