// The small pictures of the window picker's row buttons and the options dialog's stand-in for a
// missing application icon, drawn in code so that a test can check them pixel by pixel.
#pragma once

#include "ui/bitmap.h"

namespace veltrum {

// 28 x 20 on fuchsia (the see-through colour): a document under a magnifying glass.
ui::Bitmap folderGlyph();
// 20 x 20 on fuchsia: a viewfinder, four corner brackets around a ring.
ui::Bitmap locateGlyph();
// 32 x 32: a grey application window with an empty title bar, for an application without an
// icon of its own.
ui::Bitmap missingIconPicture();

}  // namespace veltrum
