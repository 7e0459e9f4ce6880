// The 32 x 32 pictures of the window picker's rows and of the options dialog's chosen
// application.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/window_list.h"
#include "ui/bitmap.h"

namespace veltrum {

inline constexpr int kRowIconSize = 32;

// Stretches the picture in place to exactly width x height (the aspect ratio is not kept).
// False when the size is not a picture's size; the picture is then unchanged.
bool resizeBitmap(ui::Bitmap& picture, int width, int height);

// An icon as a row shows it: drawn at (0, 0) of a white picture of the standard icon size (a
// larger icon is cut off there), then stretched to 32 x 32.
ui::Bitmap iconPicture(const std::optional<IconPicture>& icon, Size standard);

struct RowPicture {
    ui::Bitmap picture;  // 32 x 32
    bool hasIcon = false;
};

// The window's large icon, or else the first icon of its executable.
RowPicture rowIcon(WindowHandle w, IconSource& icons, WindowList& list, TopWindows& windows);

// The first icon of an executable, 32 x 32; nothing when the file has none.
std::optional<ui::Bitmap> executableIcon(const std::string& path, IconSource& icons);

}  // namespace veltrum
