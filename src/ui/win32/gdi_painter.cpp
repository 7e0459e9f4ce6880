#include "ui/win32/gdi_painter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/text.h"

namespace veltrum::ui::win32 {

using veltrum::win32::toWide;

namespace {

BITMAPINFO dibInfo(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down, as Bitmap's rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

COLOR16 channel(Color c, int shift) { return static_cast<COLOR16>(((c >> shift) & 0xFF) << 8); }

}  // namespace

// --- caches ---

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontCache::get(const Font& f, const Scale& s) {
    const int height = std::max(1, s.px(f.height));
    const auto key = std::make_tuple(f.family, height, f.bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // A negative height asks for the character height, as the toolkit's fonts mean it.
    HFONT font =
        CreateFontW(-height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, toWide(f.family).c_str());
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_.emplace(key, font);
    return font;
}

BrushCache::~BrushCache() {
    for (auto& [color, brush] : brushes_) DeleteObject(brush);
}

HBRUSH BrushCache::get(Color c) {
    if (auto it = brushes_.find(c); it != brushes_.end()) return it->second;
    HBRUSH brush = CreateSolidBrush(c);
    brushes_.emplace(c, brush);
    return brush;
}

// --- the off-screen buffer ---

BackBuffer::~BackBuffer() { release(); }

void BackBuffer::release() {
    if (dc_) {
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    width_ = height_ = 0;
}

HDC BackBuffer::begin(HDC target, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!dc_ || width > width_ || height > height_) {
        const int w = std::max(width, width_), h = std::max(height, height_);
        release();
        dc_ = CreateCompatibleDC(target);
        bitmap_ = CreateCompatibleBitmap(target, w, h);
        if (!dc_ || !bitmap_) {
            release();
            return nullptr;
        }
        oldBitmap_ = SelectObject(dc_, bitmap_);
        width_ = w;
        height_ = h;
    }
    SelectClipRgn(dc_, nullptr);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    return dc_;
}

// --- the painter ---

GdiPainter::GdiPainter(HDC dc, FontCache& fonts, const Scale& scale)
    : dc_(dc), fonts_(fonts), scale_(scale), savedDc_(SaveDC(dc)) {
    SetBkMode(dc_, TRANSPARENT);
}

GdiPainter::~GdiPainter() { RestoreDC(dc_, savedDc_); }

RECT GdiPainter::device(const Rect& r) const {
    return RECT{origin_.x + scale_.px(r.left), origin_.y + scale_.px(r.top),
                origin_.x + scale_.px(r.right), origin_.y + scale_.px(r.bottom)};
}

POINT GdiPainter::device(Point p) const {
    return POINT{origin_.x + scale_.px(p.x), origin_.y + scale_.px(p.y)};
}

void GdiPainter::fillDevice(const RECT& r, Color c) {
    if (isEmpty(r)) return;
    SetBkColor(dc_, c);
    ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void GdiPainter::fillRect(const Rect& r, Color c) { fillDevice(device(r), c); }

void GdiPainter::frameRect(const Rect& r, Color c, int width) {
    const RECT d = device(r);
    const int w = std::max(1, scale_.px(width));
    fillDevice({d.left, d.top, d.right, std::min(d.top + w, d.bottom)}, c);
    fillDevice({d.left, std::max(d.bottom - w, d.top), d.right, d.bottom}, c);
    fillDevice({d.left, d.top, std::min(d.left + w, d.right), d.bottom}, c);
    fillDevice({std::max(d.right - w, d.left), d.top, d.right, d.bottom}, c);
}

void GdiPainter::gradient(const Rect& r, Color top, Color bottom) {
    const RECT d = device(r);
    if (isEmpty(d)) return;
    if (top == bottom) {
        fillDevice(d, top);
        return;
    }
    TRIVERTEX v[2] = {
        {d.left, d.top, channel(top, 0), channel(top, 8), channel(top, 16), 0xFF00},
        {d.right, d.bottom, channel(bottom, 0), channel(bottom, 8), channel(bottom, 16), 0xFF00},
    };
    GRADIENT_RECT mesh{0, 1};
    GdiGradientFill(dc_, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void GdiPainter::line(Point from, Point to, Color c) {
    const POINT a = device(from), b = device(to);
    const int width = std::max(1, scale_.px(1));
    HPEN pen = width == 1 ? nullptr : CreatePen(PS_SOLID, width, c);
    HGDIOBJ old = SelectObject(dc_, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(DC_PEN));
    if (!pen) SetDCPenColor(dc_, c);
    MoveToEx(dc_, a.x, a.y, nullptr);
    LineTo(dc_, b.x, b.y);
    SelectObject(dc_, old);
    if (pen) DeleteObject(pen);
}

void GdiPainter::text(const Rect& r, std::string_view utf8, const Font& font, TextAlign align,
                      bool wrap) {
    if (utf8.empty()) return;
    const std::wstring w = toWide(utf8);
    RECT d = device(r);
    UINT format = DT_NOPREFIX;
    format |= align == TextAlign::Center  ? DT_CENTER
              : align == TextAlign::Right ? DT_RIGHT
                                          : DT_LEFT;
    if (wrap) {
        format |= DT_WORDBREAK;
    } else if (w.find(L'\n') == std::wstring::npos) {
        format |= DT_SINGLELINE | DT_VCENTER;
    }
    HGDIOBJ old = SelectObject(dc_, fonts_.get(font, scale_));
    SetTextColor(dc_, font.color);
    SetBkMode(dc_, TRANSPARENT);
    DrawTextW(dc_, w.c_str(), static_cast<int>(w.size()), &d, format);
    SelectObject(dc_, old);
}

Size GdiPainter::textExtent(std::string_view utf8, const Font& font) {
    const std::wstring w = toWide(utf8);
    HGDIOBJ old = SelectObject(dc_, fonts_.get(font, scale_));
    RECT d{0, 0, 0, 0};
    DrawTextW(dc_, w.empty() ? L" " : w.c_str(), w.empty() ? 1 : static_cast<int>(w.size()), &d,
              DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc_, old);
    return Size{w.empty() ? 0 : scale_.units(d.right - d.left), scale_.units(d.bottom - d.top)};
}

void GdiPainter::bitmap(const Bitmap& b, const Rect& into, const Color* transparent) {
    if (b.empty()) return;
    const RECT d = device(into);
    if (isEmpty(d)) return;
    if (!transparent) {
        const BITMAPINFO bi = dibInfo(b.width(), b.height());
        RECT part = d;
        RECT clip{};
        const bool unscaled = d.right - d.left == b.width() && d.bottom - d.top == b.height();
        // 1:1, only the part inside the clip is copied: a few pixels of a screen-sized picture
        // repainted cost a few pixels.
        const int clipped = GetClipBox(dc_, &clip);
        if (unscaled && clipped != NULLREGION && clipped != ERROR) {
            part = intersect(d, clip);
            if (isEmpty(part)) return;
        }
        const int sx = unscaled ? part.left - d.left : 0, sy = unscaled ? part.top - d.top : 0;
        const int sw = unscaled ? part.right - part.left : b.width();
        const int sh = unscaled ? part.bottom - part.top : b.height();
        SetStretchBltMode(dc_, COLORONCOLOR);
        StretchDIBits(dc_, part.left, part.top, part.right - part.left, part.bottom - part.top, sx,
                      sy, sw, sh, b.pixels().data(), &bi, DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    HBITMAP dib = createDib(b);
    HDC source = CreateCompatibleDC(dc_);
    if (dib && source) {
        HGDIOBJ old = SelectObject(source, dib);
        GdiTransparentBlt(dc_, d.left, d.top, d.right - d.left, d.bottom - d.top, source, 0, 0,
                          b.width(), b.height(), *transparent);
        SelectObject(source, old);
    }
    if (source) DeleteDC(source);
    if (dib) DeleteObject(dib);
}

// --- Bitmap at the edges ---

HBITMAP createDib(const Bitmap& b) {
    const BITMAPINFO bi = dibInfo(b.width(), b.height());
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) return dib;
    std::memcpy(bits, b.pixels().data(), b.pixels().size() * sizeof(uint32_t));
    GdiFlush();
    return dib;
}

HICON createIcon(const Bitmap& b) {
    if (b.empty()) return nullptr;
    HBITMAP color = createDib(b);
    // Every mask bit 0: the colour bitmap (and its alpha) decides.
    const std::vector<uint8_t> zeros(static_cast<size_t>((b.width() + 15) / 16 * 2) * b.height());
    HBITMAP mask = CreateBitmap(b.width(), b.height(), 1, 1, zeros.data());
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = color && mask ? CreateIconIndirect(&info) : nullptr;
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
    return icon;
}

}  // namespace veltrum::ui::win32
