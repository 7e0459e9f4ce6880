#include "shared/row_icon.h"

#include <algorithm>

#include "shared/window_table.h"

namespace veltrum {

bool resizeBitmap(ui::Bitmap& picture, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    ui::Bitmap stretched(width, height, ui::colors::kWhite);
    if (!picture.empty()) {
        // The ordinary stretch: each target pixel takes the source pixel under its centre.
        for (int y = 0; y < height; ++y) {
            const int sy = static_cast<int>((int64_t{y} * 2 + 1) * picture.height() / (2 * int64_t{height}));
            const uint32_t* src = picture.row(sy);
            uint32_t* dst = stretched.row(y);
            for (int x = 0; x < width; ++x) {
                dst[x] = src[(int64_t{x} * 2 + 1) * picture.width() / (2 * int64_t{width})];
            }
        }
    }
    picture = std::move(stretched);
    return true;
}

ui::Bitmap iconPicture(const std::optional<IconPicture>& icon, Size standard) {
    ui::Bitmap canvas(std::max(standard.width, 1), std::max(standard.height, 1), ui::colors::kWhite);
    if (icon && icon->size.width > 0 && icon->size.height > 0 &&
        icon->pixels.size() == static_cast<size_t>(icon->size.width) * icon->size.height) {
        ui::Bitmap drawn(icon->size.width, icon->size.height);
        drawn.pixels() = icon->pixels;
        canvas.draw(drawn, {0, 0});
    }
    resizeBitmap(canvas, kRowIconSize, kRowIconSize);
    return canvas;
}

RowPicture rowIcon(WindowHandle w, IconSource& icons, WindowList& list, TopWindows& windows) {
    const Size standard = icons.standardIconSize();
    if (auto icon = icons.windowIcon(w)) return {iconPicture(icon, standard), true};
    const auto fromFile = icons.fileIcon(windowProcessPath(w, list, windows));
    return {iconPicture(fromFile, standard), fromFile.has_value()};
}

std::optional<ui::Bitmap> executableIcon(const std::string& path, IconSource& icons) {
    const auto icon = icons.fileIcon(path);
    if (!icon) return std::nullopt;
    return iconPicture(icon, icons.standardIconSize());
}

}  // namespace veltrum
