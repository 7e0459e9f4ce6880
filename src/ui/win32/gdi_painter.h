// Painting over GDI: the Painter of windowless and owner-drawn controls, the fonts and brushes
// it uses, the off-screen buffer of double-buffered windows, and Bitmap <-> GDI at the edges.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "ui/painter.h"
#include "ui/win32/geometry.h"

namespace veltrum::ui::win32 {

// Fonts by family, scaled pixel height and weight; kept while the cache lives.
class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    HFONT get(const Font& f, const Scale& s);

private:
    std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
};

// Solid brushes by colour (answers to WM_CTLCOLOR*).
class BrushCache {
public:
    BrushCache() = default;
    ~BrushCache();
    BrushCache(const BrushCache&) = delete;
    BrushCache& operator=(const BrushCache&) = delete;
    HBRUSH get(Color c);

private:
    std::map<Color, HBRUSH> brushes_;
};

// An off-screen bitmap for double buffering, kept between paints and grown when needed.
class BackBuffer {
public:
    BackBuffer() = default;
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    // A memory DC of at least width x height pixels, like `target`; its clip and origin reset.
    HDC begin(HDC target, int width, int height);

private:
    void release();
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

class GdiPainter final : public Painter {
public:
    GdiPainter(HDC dc, FontCache& fonts, const Scale& scale);
    ~GdiPainter() override;
    GdiPainter(const GdiPainter&) = delete;
    GdiPainter& operator=(const GdiPainter&) = delete;

    // Where the painted control's top-left corner is, in device pixels.
    void setOrigin(int x, int y) { origin_ = {x, y}; }

    void fillRect(const Rect& r, Color c) override;
    void frameRect(const Rect& r, Color c, int width) override;
    void gradient(const Rect& r, Color top, Color bottom) override;
    void line(Point from, Point to, Color c) override;
    void text(const Rect& r, std::string_view utf8, const Font& font, TextAlign align,
              bool wrap) override;
    Size textExtent(std::string_view utf8, const Font& font) override;
    void bitmap(const Bitmap& b, const Rect& into, const Color* transparent) override;

private:
    RECT device(const Rect& r) const;
    POINT device(Point p) const;
    void fillDevice(const RECT& r, Color c);

    HDC dc_;
    FontCache& fonts_;
    Scale scale_;
    POINT origin_{};
    int savedDc_;
};

// A 32-bit top-down DIB section with the picture's pixels.
HBITMAP createDib(const Bitmap& b);
// An icon with the picture's pixels (alpha as in the picture; opaque when it has none).
HICON createIcon(const Bitmap& b);

}  // namespace veltrum::ui::win32
