#include "picker/picker_snapshot.h"

#include "shared/grab_screen.h"

namespace veltrum {

ui::Bitmap GrabScreenForPicker(ScreenCapture& capture, Screens& screens) {
    const Rect v = screens.virtualScreen();
    return GrabScreen(capture, {v.width(), v.height()});
}

}  // namespace veltrum
