// The raster painter's pixels: what each operation leaves in the picture, at 96 DPI and scaled,
// cut to the clip; the colour key; text placed as DrawText places it (with square glyphs, so
// each character's box can be read back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/raster_painter.h"

namespace veltrum::ui {
namespace {

constexpr Color kPaper = colors::kWhite;
constexpr Color kInk = rgb(10, 20, 30);

// The picture as rows of characters: '.' paper, '#' ink, '?' anything else.
std::vector<std::string> rows(const Bitmap& b, Color ink = kInk) {
    std::vector<std::string> out;
    for (int y = 0; y < b.height(); ++y) {
        std::string r;
        for (int x = 0; x < b.width(); ++x) {
            const Color c = b.colorAt(x, y);
            r += c == kPaper ? '.' : c == ink ? '#' : '?';
        }
        out.push_back(r);
    }
    return out;
}

TEST(RasterPainter, FillsScaledUnitsMovedToTheOriginAndCutToTheClip) {
    Bitmap b(8, 6, kPaper);
    RasterPainter p(b, nullptr, {144});
    p.setOrigin({1, 0});
    p.setClip({0, 0, 8, 5});
    p.fillRect({0, 0, 2, 4}, kInk);  // 3 x 6 device pixels at (1, 0), the last row clipped
    EXPECT_EQ(rows(b), (std::vector<std::string>{
                           ".###....",
                           ".###....",
                           ".###....",
                           ".###....",
                           ".###....",
                           "........",
                       }));
}

TEST(RasterPainter, FramesInsideTheRectangleWithTheScaledWidth) {
    Bitmap b(7, 7, kPaper);
    RasterPainter p(b, nullptr, {192});
    p.frameRect({0, 0, 3, 3}, kInk, 1);  // 6 x 6, two pixels wide
    EXPECT_EQ(rows(b), (std::vector<std::string>{
                           "######.",
                           "######.",
                           "##..##.",
                           "##..##.",
                           "######.",
                           "######.",
                           ".......",
                       }));
}

TEST(RasterPainter, LinesLeaveOutTheirLastPointAsLineToDoes) {
    Bitmap b(6, 5, kPaper);
    RasterPainter p(b, nullptr);
    p.line({0, 0}, {5, 0}, kInk);   // (5, 0) stays paper
    p.line({0, 1}, {0, 4}, kInk);   // (0, 4) stays paper
    p.line({2, 2}, {5, 5}, kInk);   // (2,2), (3,3), (4,4)
    EXPECT_EQ(rows(b), (std::vector<std::string>{
                           "#####.",
                           "#.....",
                           "#.#...",
                           "#..#..",
                           "....#.",
                       }));
}

TEST(RasterPainter, AScaledLineIsAsWideAsItsScaledPen) {
    Bitmap b(6, 4, kPaper);
    RasterPainter p(b, nullptr, {192});
    p.line({0, 1}, {3, 1}, kInk);  // from (0, 2) to (6, 2), two pixels thick
    EXPECT_EQ(rows(b), (std::vector<std::string>{
                           "......",
                           "......",
                           "######",
                           "######",
                       }));
}

TEST(RasterPainter, GradientRowsGoFromTheTopColourTowardTheBottomOne) {
    Bitmap b(2, 4, kPaper);
    RasterPainter p(b, nullptr);
    p.gradient({0, 0, 2, 4}, rgb(0, 0, 0), rgb(255, 100, 8));
    const std::vector<Color> expected = {rgb(0, 0, 0), rgb(63, 25, 2), rgb(127, 50, 4),
                                         rgb(191, 75, 6)};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(b.colorAt(0, y), expected[y]) << "row " << y;
        EXPECT_EQ(b.colorAt(1, y), expected[y]) << "row " << y;
    }
}

TEST(RasterPainter, BitmapsSkipTheirKeyColourAndStretchToTheNearestPixel) {
    Bitmap picture(2, 2, colors::kFuchsia);
    picture.setColor(0, 0, kInk);
    picture.setColor(1, 1, kInk);
    const Color key = colors::kFuchsia;

    Bitmap keyed(3, 3, kPaper);
    RasterPainter(keyed, nullptr).bitmap(picture, {1, 1, 3, 3}, &key);
    EXPECT_EQ(rows(keyed), (std::vector<std::string>{"...", ".#.", "..#"}));

    Bitmap plain(3, 3, kPaper);
    RasterPainter(plain, nullptr).bitmap(picture, {0, 0, 2, 2}, nullptr);
    EXPECT_EQ(plain.colorAt(1, 0), colors::kFuchsia);  // without a key every pixel is copied
    EXPECT_EQ(plain.row(0)[1] >> 24, 0xFFu);           // and the window's pixels stay opaque

    Bitmap stretched(4, 4, kPaper);
    RasterPainter(stretched, nullptr).bitmap(picture, {0, 0, 4, 4}, &key);
    EXPECT_EQ(rows(stretched), (std::vector<std::string>{"##..", "##..", "..##", "..##"}));
}

// Every character a box of its advance: 4 pixels wide, 6 high above the baseline, ascent 6,
// descent 2; coverage 255 except for 'h' (half).
class BoxGlyphs final : public GlyphSource {
public:
    FontMetrics metrics(const Font&, int) override { return {6, 2}; }
    const GlyphImage& glyph(char32_t c, const Font&, int) override {
        GlyphImage& g = c == U'h' ? half_ : full_;
        g.advance = 4;
        g.left = 0;
        g.top = 6;
        g.width = 4;
        g.height = 6;
        g.coverage.assign(24, c == U'h' ? 128 : 255);
        return g;
    }

private:
    GlyphImage full_, half_;
};

struct PlacementCase {
    const char* name;
    const char* text;
    TextAlign align;
    bool wrap;
    Rect at;            // the box of the first glyph's ink
    int lines;          // how many lines are drawn
};

class RasterPainterText : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RasterPainterText, PlacesLinesAsDrawTextDoes) {
    const PlacementCase& c = GetParam();
    BoxGlyphs glyphs;
    Bitmap b(20, 24, kPaper);
    RasterPainter p(b, &glyphs);
    const Font font{"Tahoma", 8, false, kInk};
    p.text({0, 0, 20, 24}, c.text, font, c.align, c.wrap);
    // The first ink pixel in reading order, and the ink's rows.
    Point first{-1, -1};
    int inkRows = 0;
    for (int y = 0; y < b.height(); ++y) {
        bool any = false;
        for (int x = 0; x < b.width(); ++x) {
            if (b.colorAt(x, y) != kInk) continue;
            if (first.x < 0) first = {x, y};
            any = true;
        }
        inkRows += any;
    }
    EXPECT_EQ(first, (Point{c.at.left, c.at.top}));
    EXPECT_EQ(inkRows, 6 * c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterPainterText,
    ::testing::Values(
        // One unwrapped line: centred vertically (24 - 8) / 2 = 8, its ink from the ascent's top.
        PlacementCase{"SingleLeft", "ab", TextAlign::Left, false, {0, 8, 4, 14}, 1},
        PlacementCase{"SingleCentre", "ab", TextAlign::Center, false, {6, 8, 10, 14}, 1},
        PlacementCase{"SingleRight", "ab", TextAlign::Right, false, {12, 8, 16, 14}, 1},
        // Wrapped text and text with line feeds start at the top.
        PlacementCase{"WrappedFromTheTop", "ab cd", TextAlign::Left, true, {0, 0, 4, 6}, 1},
        PlacementCase{"WrappedInTwo", "abc def", TextAlign::Right, true, {8, 0, 12, 6}, 2},
        PlacementCase{"LineFeeds", "a\nb\nc", TextAlign::Center, false, {8, 0, 12, 6}, 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RasterPainter, TextBlendsPartialCoverageAndStaysInsideItsRectangle) {
    BoxGlyphs glyphs;
    Bitmap b(12, 8, kPaper);
    RasterPainter p(b, &glyphs);
    const Font font{"Tahoma", 8, false, colors::kBlack};
    // "hx" in a rectangle 6 pixels wide: the second box is cut at x = 6.
    p.text({0, 0, 6, 8}, "hx", font, TextAlign::Left, true);
    EXPECT_EQ(b.colorAt(0, 0), rgb(127, 127, 127));  // white + (black - white) * 128 / 255
    EXPECT_EQ(b.colorAt(4, 0), colors::kBlack);
    EXPECT_EQ(b.colorAt(5, 5), colors::kBlack);
    EXPECT_EQ(b.colorAt(6, 0), kPaper);
    EXPECT_EQ(b.colorAt(7, 3), kPaper);
}

TEST(RasterPainter, MeasuresTextInUnitsAsTheBackendReportsIt) {
    BoxGlyphs glyphs;
    Bitmap b(1, 1);
    const Font font{"Tahoma", 8, false, kInk};
    EXPECT_EQ(RasterPainter(b, &glyphs).textExtent("abc", font), (Size{12, 8}));
    EXPECT_EQ(RasterPainter(b, &glyphs).textExtent("ab\nabcd", font), (Size{16, 16}));
    EXPECT_EQ(RasterPainter(b, &glyphs).textExtent("", font), (Size{0, 8}));
    // Pixels back to units: 12 pixels at 192 DPI are 6 units.
    EXPECT_EQ(RasterPainter(b, &glyphs, {192}).textExtent("abc", font), (Size{6, 4}));
}

}  // namespace
}  // namespace veltrum::ui
