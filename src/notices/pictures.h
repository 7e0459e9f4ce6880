// The pictures of the notices, drawn in code so that a test can check them pixel by pixel: the
// unlock button's open padlock, the unlock hint's information sign and the first-run notice's
// notification area.
#pragma once

#include "ui/bitmap.h"

namespace veltrum {

namespace picture {
inline constexpr ui::Color kPadlockRed = ui::colors::kRed;
inline constexpr ui::Color kPadlockDark = ui::rgb(128, 0, 0);  // edge of the body, keyhole
inline constexpr ui::Color kInfoBlue = ui::rgb(0, 102, 204);
inline constexpr ui::Color kArrowRed = ui::rgb(230, 0, 0);
}  // namespace picture

// A red open padlock, 18 x 24, on white: the raised shackle's right leg stands free of the body.
// At another scale (dots per inch; 96 is 100 %) the same drawing, each pixel grown with it.
ui::Bitmap openPadlock(int dpi = 96);

// A blue disc with a white "i", 32 x 32, on fuchsia (drawn with fuchsia transparent).
ui::Bitmap informationSign();

// 421 x 211: the taskbar's notification area opened to its hidden icons (the overflow flyout
// above the "show hidden icons" button), with a red arrow pointing at the program's padlock.
ui::Bitmap trayOverflowPicture();
// Where the program's icon sits in that picture.
inline constexpr Rect kProgramIconInPicture{270, 100, 286, 116};

}  // namespace veltrum
