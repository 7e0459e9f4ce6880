/*
 * Measures the virtual screen and has grabScreen copy that size.
 */
#include "picker/picker_snapshot.h"

#include "shared/grab_screen.h"

namespace veltrum {

ui::Bitmap grabScreenForPicker(ScreenCapture& capture, Screens& screens) {
    const Rect v = screens.virtualScreen();
    // Only the size goes on; v.left and v.top are dropped.
    return grabScreen(capture, {v.width(), v.height()});
}

}  // namespace veltrum
