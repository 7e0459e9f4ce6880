// The window picker's picture of the desktop, on which the frame overlay points a window out.
#pragma once

#include "platform/desktop.h"
#include "ui/bitmap.h"

namespace veltrum {

// The whole virtual screen's width by its height, copied from the primary monitor's corner.
ui::Bitmap grabScreenForPicker(ScreenCapture& capture, Screens& screens);

}  // namespace veltrum
