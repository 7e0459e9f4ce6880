// What windowless controls paint with. The Win32 backend paints through GDI into an off-screen
// buffer; tests may record the calls.
#pragma once

#include <string_view>

#include "ui/bitmap.h"
#include "ui/types.h"

namespace veltrum::ui {

class Painter {
public:
    virtual ~Painter() = default;
    // Coordinates are in the painted control's own client pixels (96-DPI units are already
    // scaled by the backend).
    virtual void fillRect(const Rect& r, Color c) = 0;
    virtual void frameRect(const Rect& r, Color c, int width) = 0;
    // Top colour to bottom colour.
    virtual void gradient(const Rect& r, Color top, Color bottom) = 0;
    virtual void line(Point from, Point to, Color c) = 0;
    virtual void text(const Rect& r, std::string_view utf8, const Font& font, TextAlign align,
                      bool wrap) = 0;
    virtual Size textExtent(std::string_view utf8, const Font& font) = 0;
    // The bitmap drawn into `into`: 1:1 when the sizes match, stretched otherwise.
    virtual void bitmap(const Bitmap& b, const Rect& into, const Color* transparent) = 0;
};

}  // namespace veltrum::ui
