// Text with real fonts, pinned: fontconfig reads tests/fonts/fonts.conf (WenQuanYi Micro Hei and
// DejaVu, installed by tools/bootstrap), never the machine's own configuration. Every character
// of every text in the program's sources finds a face in the chain; lines break at spaces and
// between ideographs, never before closing punctuation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/font_glyphs.h"
#include "ui/raster_painter.h"

namespace veltrum::ui {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VELTRUM_SOURCE_DIR;

class FontGlyphsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", (kSource / "tests/fonts/fonts.conf").c_str(), 1);
        glyphs_ = new FontGlyphs();
    }
    static void TearDownTestSuite() {
        delete glyphs_;
        glyphs_ = nullptr;
    }
    static FontGlyphs* glyphs_;
};

FontGlyphs* FontGlyphsTest::glyphs_ = nullptr;

const Font kCaption{"Tahoma", 13, false, colors::kBlack};
const Font kBoldCaption{"Tahoma", 13, true, colors::kBlack};

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

TEST_F(FontGlyphsTest, TheChainIsThePinnedFontsWithTheChineseFaceForChineseText) {
    const std::vector<std::string> chain = glyphs_->chainFiles(kCaption);
    ASSERT_FALSE(chain.empty());
    for (const std::string& f : chain) {
        EXPECT_TRUE(f.starts_with("/usr/share/fonts/truetype/wqy/") ||
                    f.starts_with("/usr/share/fonts/truetype/dejavu/"))
            << f << " is not one of the pinned fonts";
    }
    EXPECT_EQ(fileName(glyphs_->faceFileFor(U'锁', kCaption).value_or("")), "wqy-microhei.ttc");
    EXPECT_EQ(glyphs_->faceFileFor(U'\U0001D11E', kCaption), std::nullopt);  // no face has it
}

// The texts of the program: every string literal in its sources.
std::set<char32_t> programCharacters(std::map<char32_t, std::string>& where) {
    std::set<char32_t> chars;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (line.find("#include") != std::string::npos) continue;
            bool inside = false;
            std::string literal;
            for (size_t i = 0; i < line.size(); ++i) {
                const char c = line[i];
                if (!inside) {
                    if (c == '\'' && i + 2 < line.size()) {  // skip a character literal
                        i += line[i + 1] == '\\' ? 3 : 2;
                        continue;
                    }
                    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
                    if (c == '"') inside = true, literal.clear();
                } else if (c == '\\' && i + 1 < line.size()) {
                    ++i;
                } else if (c == '"') {
                    inside = false;
                    for (char32_t ch : decodeUtf8(literal)) {
                        if (isControl(ch)) continue;
                        if (chars.insert(ch).second) {
                            where[ch] = fs::relative(entry.path(), kSource).string() + ":" +
                                        std::to_string(number);
                        }
                    }
                } else {
                    literal += c;
                }
            }
        }
    }
    return chars;
}

TEST_F(FontGlyphsTest, EveryCharacterOfTheProgramsTextsFindsAGlyph) {
    std::map<char32_t, std::string> where;
    const std::set<char32_t> chars = programCharacters(where);
    int chinese = 0;
    for (char32_t c : chars) chinese += isIdeographic(c);
    ASSERT_GT(chinese, 100) << "the scan found too few Chinese characters to be the program's texts";
    for (const Font& font : {kCaption, kBoldCaption}) {
        for (char32_t c : chars) {
            EXPECT_TRUE(glyphs_->faceFileFor(c, font).has_value())
                << "U+" << std::hex << static_cast<uint32_t>(c) << " (" << where[c]
                << ") has no glyph in the " << (font.bold ? "bold " : "") << "chain";
        }
    }
}

int ink(const GlyphImage& g) {
    int sum = 0;
    for (uint8_t v : g.coverage) sum += v;
    return sum;
}

TEST_F(FontGlyphsTest, ThePixelSizeIsTheCharacterHeightAndBoldWithoutABoldFaceIsEmboldened) {
    const GlyphImage& at13 = glyphs_->glyph(U'国', kCaption, 13);
    const GlyphImage& at26 = glyphs_->glyph(U'国', kCaption, 26);
    // An ideograph fills about its em square: 13 and 26 pixels wide, give or take the bearings.
    EXPECT_NEAR(at13.advance, 13, 1);
    EXPECT_NEAR(at26.advance, 26, 1);
    EXPECT_GE(at13.height, 10);
    EXPECT_LE(at13.height, 14);
    // WenQuanYi has no bold face: bold strokes are thickened.
    const GlyphImage& bold = glyphs_->glyph(U'国', kBoldCaption, 13);
    EXPECT_GT(ink(bold), ink(at13) * 11 / 10);
    const FontMetrics m = glyphs_->metrics(kCaption, 13);
    EXPECT_GE(m.lineHeight(), 13);
    EXPECT_LE(m.lineHeight(), 20);
}

TEST_F(FontGlyphsTest, DrawsACaptionInsideItsRectangleInTheFontsColour) {
    Bitmap b(120, 30, colors::kWhite);
    RasterPainter p(b, glyphs_);
    const Font red{"Tahoma", 13, false, colors::kRed};
    p.text({10, 5, 110, 25}, "锁定光标 Lock", red, TextAlign::Left, false);
    int inked = 0, full = 0, outside = 0, notRed = 0, left = b.width(), right = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const Color c = b.colorAt(x, y);
            if (c == colors::kWhite) continue;
            ++inked;
            if (x < 10 || x >= 110 || y < 5 || y >= 25) ++outside;
            if (c == colors::kRed) ++full;
            // Antialiased red over white: full red, the other two channels alike.
            if ((c & 0xFF) != 0xFF || ((c >> 8) & 0xFF) != ((c >> 16) & 0xFF)) ++notRed;
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    }
    EXPECT_GT(inked, 150);
    EXPECT_GT(full, 0);
    EXPECT_EQ(notRed, 0);
    EXPECT_EQ(outside, 0);
    // Four ideographs of 13 pixels, a space and a Latin word: about 85 pixels of ink, from the
    // rectangle's left edge.
    EXPECT_LE(left, 12);
    EXPECT_GE(right - left, 75);
    EXPECT_LE(right - left, 100);
}

// Lines as strings, their trailing spaces left out.
std::vector<std::u32string> lineTexts(const std::u32string& text,
                                      const std::vector<TextLine>& lines) {
    std::vector<std::u32string> out;
    for (const TextLine& l : lines) {
        std::u32string s = text.substr(l.begin, l.end - l.begin);
        while (!s.empty() && s.back() == U' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

struct WrapCase {
    const char* text;
    int width;  // in characters of 10 pixels
    std::vector<const char*> lines;
};

TEST(TextWrapping, BreaksAtSpacesAndBetweenIdeographsNeverBeforeClosingPunctuation) {
    const std::vector<WrapCase> cases = {
        {"abc def ghi", 7, {"abc def", "ghi"}},
        {"abcdefghij kl", 5, {"abcdefghij", "kl"}},         // a long word stays whole
        {"ab   cd", 3, {"ab", "cd"}},                        // spaces at a break vanish
        {"锁定光标到窗口", 3, {"锁定光", "标到窗", "口"}},  // between any two ideographs
        {"锁定光标。", 4, {"锁定光", "标。"}},              // never before 。: 标 goes with it
        {"选择，然后", 2, {"选", "择，", "然后"}},         // ， takes the ideograph before it
        {"点击（确定）按钮", 3, {"点击", "（确", "定）按", "钮"}},  // never after （ nor before ）
        {"Lock 锁定", 6, {"Lock 锁", "定"}},
        {"按Ctrl键", 3, {"按", "Ctrl", "键"}},             // no break inside the Latin word
        {"a\nb", -1, {"a", "b"}},                            // line feeds without wrapping
        {"第一行\n第二行", 2, {"第一", "行", "第二", "行"}},
        {"", 5, {""}},
    };
    for (const WrapCase& c : cases) {
        const std::u32string text = decodeUtf8(c.text);
        const auto lines = breakLines(text, [](char32_t) { return 10; }, c.width < 0 ? -1 : c.width * 10);
        std::vector<std::u32string> expected;
        for (const char* l : c.lines) expected.push_back(decodeUtf8(l));
        EXPECT_EQ(lineTexts(text, lines), expected) << c.text << " in " << c.width;
    }
}

}  // namespace
}  // namespace veltrum::ui
