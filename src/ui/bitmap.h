// A portable 32-bit picture (0xAARRGGBB per pixel, rows top to bottom: the layout of a 32-bit
// top-down DIB) with the few canvas operations the program needs.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/types.h"

namespace veltrum::ui {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = colors::kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Raw pixels, 0xAARRGGBB.
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    std::vector<uint32_t>& pixels() { return pixels_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    // Colour (0x00BBGGRR) of one pixel; the alpha byte is ignored.
    Color colorAt(int x, int y) const;
    void setColor(int x, int y, Color c);
    void setPixel(int x, int y, uint32_t argb) { row(y)[x] = argb; }

    // Drawing is cut to the picture.
    void fill(const Rect& r, Color c);
    // Outline of r drawn inside it, width pixels wide.
    void frame(const Rect& r, Color c, int width = 1);
    // Copies src with its top-left corner at `at`; pixels of the transparent colour are skipped.
    void draw(const Bitmap& src, Point at, const Color* transparent = nullptr);

    static uint32_t toArgb(Color c);
    static Color toColor(uint32_t argb);

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace veltrum::ui
