#include "ui/raster_painter.h"

#include <algorithm>
#include <cstdlib>

#include "ui/control.h"

namespace veltrum::ui {

namespace {

// a * b / c rounded half away from zero, as MulDiv.
int mulDiv(int a, int b, int c) {
    const long long n = static_cast<long long>(a) * b;
    const long long q = (std::llabs(n) + c / 2) / c;
    return static_cast<int>(n < 0 ? -q : q);
}

uint32_t blend(uint32_t dst, uint32_t src, unsigned a) {
    if (a >= 255) return src;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        const int v = d + ((s - d) * static_cast<int>(a) + (s >= d ? 127 : -127)) / 255;
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

}  // namespace

int PixelScale::px(int units) const { return mulDiv(units, dpi, 96); }
int PixelScale::units(int px) const { return mulDiv(px, 96, dpi); }

RasterPainter::RasterPainter(Bitmap& target, GlyphSource* glyphs, PixelScale scale)
    : target_(target), glyphs_(glyphs), scale_(scale),
      clip_{0, 0, target.width(), target.height()} {}

void RasterPainter::setClip(const Rect& clip) {
    clip_ = intersection(clip, {0, 0, target_.width(), target_.height()});
}

Rect RasterPainter::device(const Rect& r) const {
    return {origin_.x + scale_.px(r.left), origin_.y + scale_.px(r.top),
            origin_.x + scale_.px(r.right), origin_.y + scale_.px(r.bottom)};
}

Point RasterPainter::device(Point p) const {
    return {origin_.x + scale_.px(p.x), origin_.y + scale_.px(p.y)};
}

void RasterPainter::fillDevice(const Rect& r, Color c) {
    const Rect d = intersection(r, clip_);
    if (isEmpty(d)) return;
    target_.fill(d, c);
}

void RasterPainter::fillRect(const Rect& r, Color c) { fillDevice(device(r), c); }

void RasterPainter::frameRect(const Rect& r, Color c, int width) {
    const Rect d = device(r);
    if (isEmpty(d)) return;
    const int w = std::max(1, scale_.px(width));
    fillDevice({d.left, d.top, d.right, std::min(d.top + w, d.bottom)}, c);
    fillDevice({d.left, std::max(d.bottom - w, d.top), d.right, d.bottom}, c);
    fillDevice({d.left, d.top, std::min(d.left + w, d.right), d.bottom}, c);
    fillDevice({std::max(d.right - w, d.left), d.top, d.right, d.bottom}, c);
}

void RasterPainter::gradient(const Rect& r, Color top, Color bottom) {
    const Rect d = device(r);
    if (isEmpty(d)) return;
    // Row i of h takes (top * (h - i) + bottom * i) / h: the bottom colour belongs to the edge
    // below the last row, as GradientFill's lower vertex.
    const int h = d.height();
    for (int y = std::max(d.top, clip_.top); y < std::min(d.bottom, clip_.bottom); ++y) {
        const int i = y - d.top;
        Color c = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
            c |= static_cast<Color>((a * (h - i) + b * i) / h) << shift;
        }
        fillDevice({d.left, y, d.right, y + 1}, c);
    }
}

void RasterPainter::line(Point from, Point to, Color c) {
    // Bresenham from `from` to `to`, the last point left out as LineTo leaves it; a scaled line
    // is a square pen of the scaled width, centred on the path.
    const Point a = device(from), b = device(to);
    const int w = std::max(1, scale_.px(1));
    const int before = (w - 1) / 2;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    Point p = a;
    while (p.x != b.x || p.y != b.y) {
        fillDevice({p.x - before, p.y - before, p.x - before + w, p.y - before + w}, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

namespace {

void paintControl(const Control& c, RasterPainter& p, PixelScale s, Point at, const Rect& clip) {
    const Rect mine =
        intersection(clip, {at.x, at.y, at.x + s.px(c.width()), at.y + s.px(c.height())});
    if (isEmpty(mine)) return;
    p.setOrigin(at);
    p.setClip(mine);
    c.paint(p);
    Point scroll{};
    if (c.kind() == ControlKind::ScrollBox) {
        const auto& box = static_cast<const ScrollBox&>(c);
        scroll = {s.px(box.scrollX()), s.px(box.scrollY())};
    }
    for (const Control* child : c.children()) {
        if (!child->visible()) continue;
        paintControl(*child, p, s,
                     {at.x + s.px(child->left()) - scroll.x, at.y + s.px(child->top()) - scroll.y},
                     mine);
    }
}

}  // namespace

void paintForm(const Control& form, RasterPainter& p, PixelScale scale, const Rect& damage) {
    p.setOrigin({0, 0});
    p.setClip(damage);
    p.fillRect({0, 0, form.width(), form.height()}, form.color());
    paintControl(form, p, scale, {0, 0}, damage);
}

std::vector<TextLine> layoutLines(GlyphSource& glyphs, const std::u32string& text,
                                  const Font& font, int pixelHeight, int maxWidth) {
    return breakLines(
        text, [&](char32_t c) { return glyphs.glyph(c, font, pixelHeight).advance; }, maxWidth);
}

void RasterPainter::drawGlyph(const GlyphImage& g, Point pen, Color c, const Rect& clip) {
    const uint32_t src = Bitmap::toArgb(c);
    const int x0 = pen.x + g.left, y0 = pen.y - g.top;
    const int top = std::max(y0, clip.top), bottom = std::min(y0 + g.height, clip.bottom);
    const int left = std::max(x0, clip.left), right = std::min(x0 + g.width, clip.right);
    for (int y = top; y < bottom; ++y) {
        const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - y0) * g.width;
        uint32_t* row = target_.row(y);
        for (int x = left; x < right; ++x) {
            const unsigned a = cov[x - x0];
            if (a) row[x] = blend(row[x], src, a);
        }
    }
}

void RasterPainter::text(const Rect& r, std::string_view utf8, const Font& font,
                         TextAlign align, bool wrap) {
    if (utf8.empty() || !glyphs_) return;
    const std::u32string text = decodeUtf8(utf8);
    const Rect d = device(r);
    const int pixelHeight = std::max(1, scale_.px(font.height));
    const FontMetrics m = glyphs_->metrics(font, pixelHeight);
    const bool singleLine = !wrap && text.find(U'\n') == std::u32string::npos;
    const auto lines = layoutLines(*glyphs_, text, font, pixelHeight, wrap ? d.width() : -1);
    // DrawText clips to its rectangle.
    const Rect clip = intersection(d, clip_);
    if (isEmpty(clip)) return;
    for (const PlacedLine& l : placeLines(lines, d, m.lineHeight(), align, singleLine)) {
        if (l.at.y >= clip.bottom) break;
        if (l.at.y + m.lineHeight() <= clip.top) continue;
        Point pen{l.at.x, l.at.y + m.ascent};
        for (size_t i = l.line.begin; i < l.line.end; ++i) {
            if (isControl(text[i])) continue;
            const GlyphImage& g = glyphs_->glyph(text[i], font, pixelHeight);
            drawGlyph(g, pen, font.color, clip);
            pen.x += g.advance;
        }
    }
}

Size RasterPainter::textExtent(std::string_view utf8, const Font& font) {
    if (!glyphs_) return {};
    const int pixelHeight = std::max(1, scale_.px(font.height));
    const FontMetrics m = glyphs_->metrics(font, pixelHeight);
    if (utf8.empty()) return {0, scale_.units(m.lineHeight())};
    const auto lines = layoutLines(*glyphs_, decodeUtf8(utf8), font, pixelHeight, -1);
    int width = 0;
    for (const TextLine& l : lines) width = std::max(width, l.width);
    return {scale_.units(width), scale_.units(m.lineHeight() * static_cast<int>(lines.size()))};
}

void RasterPainter::bitmap(const Bitmap& b, const Rect& into, const Color* transparent) {
    if (b.empty()) return;
    const Rect d = device(into);
    const Rect part = intersection(d, clip_);
    if (isEmpty(d) || isEmpty(part)) return;
    // Nearest pixel when stretched (COLORONCOLOR); the key colour's pixels are skipped.
    const uint32_t key = transparent ? Bitmap::toArgb(*transparent) & 0xFFFFFF : 0;
    const int dw = d.width(), dh = d.height();
    for (int y = part.top; y < part.bottom; ++y) {
        const uint32_t* src = b.row(static_cast<int>(static_cast<long long>(y - d.top) *
                                                     b.height() / dh));
        uint32_t* dst = target_.row(y);
        for (int x = part.left; x < part.right; ++x) {
            const uint32_t p =
                src[static_cast<long long>(x - d.left) * b.width() / dw];
            if (transparent && (p & 0xFFFFFF) == key) continue;
            dst[x] = p | 0xFF000000u;
        }
    }
}

}  // namespace veltrum::ui
