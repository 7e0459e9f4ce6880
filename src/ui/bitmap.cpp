#include "ui/bitmap.h"

#include <algorithm>

namespace veltrum::ui {

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, toArgb(fill)) {}

uint32_t Bitmap::toArgb(Color c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

Color Bitmap::toColor(uint32_t argb) {
    return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

Color Bitmap::colorAt(int x, int y) const { return toColor(row(y)[x]); }

void Bitmap::setColor(int x, int y, Color c) { row(y)[x] = toArgb(c); }

void Bitmap::fill(const Rect& r, Color c) {
    const int left = std::max(r.left, 0), right = std::min(r.right, width_);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height_);
    const uint32_t v = toArgb(c);
    for (int y = top; y < bottom; ++y) std::fill(row(y) + left, row(y) + std::max(left, right), v);
}

void Bitmap::frame(const Rect& r, Color c, int w) {
    fill({r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, c);
    fill({r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, c);
    fill({r.left, r.top, std::min(r.left + w, r.right), r.bottom}, c);
    fill({std::max(r.right - w, r.left), r.top, r.right, r.bottom}, c);
}

void Bitmap::draw(const Bitmap& src, Point at, const Color* transparent) {
    const uint32_t key = transparent ? toArgb(*transparent) & 0xFFFFFF : 0;
    for (int sy = 0; sy < src.height(); ++sy) {
        const int y = at.y + sy;
        if (y < 0 || y >= height_) continue;
        for (int sx = 0; sx < src.width(); ++sx) {
            const int x = at.x + sx;
            if (x < 0 || x >= width_) continue;
            const uint32_t p = src.row(sy)[sx];
            if (transparent && (p & 0xFFFFFF) == key) continue;
            row(y)[x] = p;
        }
    }
}

}  // namespace veltrum::ui
