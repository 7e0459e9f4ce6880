// A Painter drawing into a Bitmap in plain C++: the X11 backend's windows and headless pictures
// paint with it as the Win32 backend paints with GDI, and it draws what GDI draws (fills,
// frames, lines without their last point, vertical gradients, pictures with a colour key, text
// laid out as DrawText lays it out).
#pragma once

#include "ui/bitmap.h"
#include "ui/painter.h"
#include "ui/text_layout.h"

namespace veltrum::ui {

// 96-DPI units to device pixels and back, rounded as the system's MulDiv rounds.
struct PixelScale {
    int dpi = 96;
    int px(int units) const;
    int units(int px) const;
};

class RasterPainter final : public Painter {
public:
    // Text needs glyphs; without a source, text draws nothing and measures nothing.
    RasterPainter(Bitmap& target, GlyphSource* glyphs, PixelScale scale = {});

    // Where the painted control's top-left corner is, in the target's pixels.
    void setOrigin(Point origin) { origin_ = origin; }
    // What may be drawn on, in the target's pixels (the whole target by default).
    void setClip(const Rect& clip);

    void fillRect(const Rect& r, Color c) override;
    void frameRect(const Rect& r, Color c, int width) override;
    void gradient(const Rect& r, Color top, Color bottom) override;
    void line(Point from, Point to, Color c) override;
    void text(const Rect& r, std::string_view utf8, const Font& font, TextAlign align,
              bool wrap) override;
    Size textExtent(std::string_view utf8, const Font& font) override;
    void bitmap(const Bitmap& b, const Rect& into, const Color* transparent) override;

private:
    Rect device(const Rect& r) const;
    Point device(Point p) const;
    void fillDevice(const Rect& r, Color c);
    void drawGlyph(const GlyphImage& g, Point pen, Color c, const Rect& clip);

    Bitmap& target_;
    GlyphSource* glyphs_;
    PixelScale scale_;
    Point origin_{};
    Rect clip_;
};

class Control;

// Paints a form's look into the painter's picture: the form's colour, then each visible control
// over its parent, parents first, each at its place (scroll offsets applied) and cut to its
// parent, only what meets `damage` (the picture's pixels). Controls the system draws on
// Windows and that have no look of their own here (check and radio boxes, the hot-key field,
// the memo) are not drawn yet.
void paintForm(const Control& form, RasterPainter& p, PixelScale scale, const Rect& damage);

// The lines of a caption as the painter lays them out, in device pixels: for measuring without
// painting.
std::vector<TextLine> layoutLines(GlyphSource& glyphs, const std::u32string& text,
                                  const Font& font, int pixelHeight, int maxWidth);

}  // namespace veltrum::ui
