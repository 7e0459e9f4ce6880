#include "ui/text_layout.h"

#include <algorithm>

namespace veltrum::ui {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2
                                 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (n & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||   // CJK radicals, Kangxi radicals
           (c >= 0x3000 && c <= 0x30FF) ||   // CJK symbols and punctuation, kana
           (c >= 0x3100 && c <= 0x31FF) ||   // bopomofo, CJK strokes
           (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||   // fullwidth forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFF);   // supplementary ideographic planes
}

bool isClosingPunctuation(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U")]}>,.;:?!%\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015"
        U"\u3017\u301E\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\u30FC"
        U"\u00B7\u30FB\u2014";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool isOpeningPunctuation(char32_t c) {
    static constexpr std::u32string_view kOpening =
        U"([{<\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u301D\uFF08\uFF3B\uFF5B"
        U"\uFF5F";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool mayBreakBetween(char32_t before, char32_t after) {
    if (isClosingPunctuation(after) || isOpeningPunctuation(before)) return false;
    return isIdeographic(before) || isIdeographic(after);
}

std::vector<PlacedLine> placeLines(const std::vector<TextLine>& lines, const Rect& r,
                                   int lineHeight, TextAlign align, bool singleLine) {
    std::vector<PlacedLine> placed;
    placed.reserve(lines.size());
    int y = singleLine ? r.top + (r.height() - lineHeight) / 2 : r.top;
    for (const TextLine& l : lines) {
        const int x = align == TextAlign::Center  ? r.left + (r.width() - l.width) / 2
                      : align == TextAlign::Right ? r.right - l.width
                                                  : r.left;
        placed.push_back({l, {x, y}});
        y += lineHeight;
    }
    return placed;
}

}  // namespace veltrum::ui
