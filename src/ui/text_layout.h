// Laying out a caption in a rectangle as the Win32 side draws it with DrawText: lines broken at
// spaces and between ideographs (never before closing punctuation nor after opening
// punctuation), aligned left, centred or right; a single unwrapped line centred vertically, other
// text from the top. Portable: the glyphs come from a GlyphSource, the layout only measures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/types.h"

namespace veltrum::ui {

// The vertical extent of a font's lines in device pixels: a line is ascent + descent high.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int lineHeight() const { return ascent + descent; }
};

// One character's picture: 8-bit coverage, `left` and `top` from the pen position on the
// baseline (top counts up), and how far the pen moves.
struct GlyphImage {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width x height, rows top to bottom
};

// Where text gets its glyphs: fonts by the toolkit's Font at a pixel height (the font's
// character height in device pixels).
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual FontMetrics metrics(const Font& font, int pixelHeight) = 0;
    // Stays valid while the source lives.
    virtual const GlyphImage& glyph(char32_t c, const Font& font, int pixelHeight) = 0;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

bool isIdeographic(char32_t c);
// Punctuation a line never starts with (closing brackets and quotes, commas, full stops...).
bool isClosingPunctuation(char32_t c);
// Punctuation a line never ends with (opening brackets and quotes).
bool isOpeningPunctuation(char32_t c);
// Whether a line may end between `before` and `after` (spaces aside: a line may always end
// after a space).
bool mayBreakBetween(char32_t before, char32_t after);

// One line: the characters [begin, end) of the text, its width in pixels without its trailing
// spaces.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    int width = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// The text's lines: broken at each line feed, and when maxWidth >= 0 also where a line would be
// wider than maxWidth. A word wider than the line stays whole, as DrawText leaves it. The
// advance of each character comes from `advance` (carriage returns and other control
// characters have none).
template <typename Advance>
std::vector<TextLine> breakLines(const std::u32string& text, Advance&& advance, int maxWidth);

// A line placed: its characters and the top-left corner of its box in device pixels.
struct PlacedLine {
    TextLine line;
    Point at;
};

// Lines of `text` placed in `r` as DrawText places them (DT_SINGLELINE | DT_VCENTER for one
// unwrapped line, DT_WORDBREAK when wrapping).
std::vector<PlacedLine> placeLines(const std::vector<TextLine>& lines, const Rect& r,
                                   int lineHeight, TextAlign align, bool singleLine);

// --- the template's body ---

inline bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

template <typename Advance>
std::vector<TextLine> breakLines(const std::u32string& text, Advance&& advance, int maxWidth) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = text.find(U'\n', start);
        if (stop == std::u32string::npos) stop = text.size();
        // One paragraph [start, stop): greedy, breaking at the last opportunity that fits.
        size_t lineBegin = start;
        while (true) {
            int width = 0;          // up to i, trailing spaces included
            int widthNoSpace = 0;   // up to the last character that is not a space
            size_t lastBreak = 0;   // the character after the last opportunity, 0 for none
            int widthAtBreak = 0;   // the line's width (no trailing spaces) when broken there
            size_t i = lineBegin;
            bool broke = false;
            for (; i < stop; ++i) {
                const char32_t c = text[i];
                if (i > lineBegin && maxWidth >= 0) {
                    const char32_t prev = text[i - 1];
                    if ((prev == U' ' && c != U' ') || (prev != U' ' && c != U' ' &&
                                                        mayBreakBetween(prev, c))) {
                        lastBreak = i;
                        widthAtBreak = widthNoSpace;
                    }
                }
                const int a = isControl(c) ? 0 : advance(c);
                width += a;
                if (c != U' ') widthNoSpace = width;
                if (maxWidth >= 0 && c != U' ' && widthNoSpace > maxWidth && lastBreak > lineBegin) {
                    size_t end = lastBreak;
                    lines.push_back({lineBegin, end, widthAtBreak});
                    lineBegin = lastBreak;
                    broke = true;
                    break;
                }
            }
            if (!broke) {
                lines.push_back({lineBegin, stop, widthNoSpace});
                break;
            }
        }
        start = stop + 1;
    }
    // A trailing carriage return (CR LF) draws nothing and counts nothing: already zero-width.
    return lines;
}

}  // namespace veltrum::ui
