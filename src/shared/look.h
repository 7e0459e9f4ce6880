// The look the program's windows share: their colours, named once, the white caption font and
// the dark header strip along a window's top.
#pragma once

#include <string>

#include "ui/control.h"
#include "ui/types.h"

namespace veltrum {

namespace palette {
inline constexpr ui::Color kDarkGrey = 6118749;    // headers, content panels, the about window
inline constexpr ui::Color kCharcoal = 1973790;    // the options dialog, the shortcuts' header
inline constexpr ui::Color kLightBlue = 16756825;  // the product list's header
inline constexpr ui::Color kLightGrey = 15658734;  // the product list's footer
}  // namespace palette

// Tahoma in white, 13 pixels high unless asked otherwise.
inline ui::Font whiteFont(bool bold = false, int height = 13) {
    ui::Font f;
    f.color = ui::colors::kWhite;
    f.bold = bold;
    f.height = height;
    return f;
}

// A header strip at the top of its window: `height` high, the caption left-aligned in bold white.
inline void darkHeader(ui::Panel& strip, int height, std::string caption,
                       ui::Color color = palette::kDarkGrey, int fontHeight = 13) {
    strip.setBounds(0, 0, strip.parent() ? strip.parent()->width() : 0, height);
    strip.setAlign(ui::Align::Top);
    strip.setColor(color);
    strip.setFont(whiteFont(true, fontHeight));
    strip.setCaption(std::move(caption));
    strip.captionAlign = ui::TextAlign::Left;
}

}  // namespace veltrum
