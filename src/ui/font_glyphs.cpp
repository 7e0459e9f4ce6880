/*
 * Turns a character, a font and a pixel height into a grey coverage bitmap, and remembers both the
 * face choice and the drawing. A request looks in the glyph cache first; on a miss it fetches or
 * builds the font's chain, picks a face, opens its file if need be and copies out what FreeType
 * drew. Chains do not depend on size, so one open face serves every pixel height and is resized
 * before use. The caches and faces are shared by all calls without a lock, so calls must not
 * overlap.
 */
#include "ui/font_glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

namespace veltrum::ui {

namespace {

struct Face {
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;  // owned
    bool embolden = false;
    FT_Face face = nullptr;        // opened at first use
};

// The faces of one family and weight, in fontconfig's order.
struct Chain {
    std::vector<Face> faces;
    std::unordered_map<char32_t, int> faceOf;  // character -> face index, -1 for none
};

using ChainKey = std::pair<std::string, bool>;
using GlyphKey = std::tuple<std::string, bool, int, char32_t>;

}  // namespace

struct FontGlyphs::Impl {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // A std::map keeps references to its entries valid while others are added. chain() and glyph()
    // return such references, so a container that moves its elements would not do here.
    std::map<ChainKey, Chain> chains;
    std::map<GlyphKey, GlyphImage> glyphs;
    GlyphImage empty;

    // Faces go before the library, because FT_Done_FreeType frees any face still open and a later
    // FT_Done_Face would free it again.
    ~Impl() {
        for (auto& [key, chain] : chains) {
            for (Face& f : chain.faces) {
                if (f.face) FT_Done_Face(f.face);
                if (f.charset) FcCharSetDestroy(f.charset);
            }
        }
        if (library) FT_Done_FreeType(library);
        if (config) FcConfigDestroy(config);
    }

    Chain& chain(const Font& font) {
        const ChainKey key{font.family, font.bold};
        if (auto it = chains.find(key); it != chains.end()) return it->second;
        // The entry exists before it is filled, so a chain that comes out empty is remembered too
        // and fontconfig is not asked again.
        Chain& c = chains[key];
        if (!config) return c;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family.c_str()));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // The configuration's rules must run before the defaults, which fill in only what the
        // pattern still lacks.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcTrue trims the list: a font that adds no characters to those sorted before it is
        // dropped, which keeps the chain short.
        FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* ready = FcFontRenderPrepare(config, pattern, set->fonts[i]);
            if (!ready) continue;
            FcChar8* file = nullptr;
            FcCharSet* charset = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR;
            FcBool embolden = FcFalse;
            if (FcPatternGetString(ready, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetCharSet(ready, FC_CHARSET, 0, &charset) == FcResultMatch) {
                FcPatternGetInteger(ready, FC_INDEX, 0, &index);
                FcPatternGetInteger(ready, FC_WEIGHT, 0, &weight);
                // The configuration's rule when it has one; a bold font of a face without bold
                // otherwise.
                if (FcPatternGetBool(ready, FC_EMBOLDEN, 0, &embolden) != FcResultMatch) {
                    // For example, a bold request that ends at a face of regular weight (80) is
                    // below demibold (180) and gets emboldened; a face of bold weight does not.
                    embolden = font.bold && weight < FC_WEIGHT_DEMIBOLD;
                }
                Face f;
                f.file = reinterpret_cast<const char*>(file);
                f.index = index;
                // The pattern owns both the file name and the charset and is destroyed below, so
                // the name is copied into a string and the charset gets its own reference,
                // released in ~Impl.
                f.charset = FcCharSetCopy(charset);
                f.embolden = embolden;
                c.faces.push_back(std::move(f));
            }
            FcPatternDestroy(ready);
        }
        if (set) FcFontSetDestroy(set);
        FcPatternDestroy(pattern);
        return c;
    }

    // Returns null when the file cannot be opened. The failure is not recorded, so the next call
    // tries again.
    FT_Face open(Face& f) {
        if (!f.face && library) {
            if (FT_New_Face(library, f.file.c_str(), f.index, &f.face) != 0) f.face = nullptr;
        }
        return f.face;
    }

    // The face drawing c: the first of the chain holding it, or -1.
    int faceFor(Chain& c, char32_t ch) {
        if (auto it = c.faceOf.find(ch); it != c.faceOf.end()) return it->second;
        int found = -1;
        for (size_t i = 0; i < c.faces.size(); ++i) {
            // The charset from fontconfig rules a face out without opening its file. The file's
            // own character map then has the last word, and a face that fails to open is passed
            // over.
            if (!FcCharSetHasChar(c.faces[i].charset, ch)) continue;
            FT_Face face = open(c.faces[i]);
            if (face && FT_Get_Char_Index(face, ch) != 0) {
                found = static_cast<int>(i);
                break;
            }
        }
        // A miss is stored as -1 as well, so an unsupported character walks the chain only once.
        c.faceOf.emplace(ch, found);
        return found;
    }
};

FontGlyphs::FontGlyphs() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
    impl_->config = FcInitLoadConfigAndFonts();
}

FontGlyphs::~FontGlyphs() = default;

// Only the chain's first face counts, so text with fallback characters keeps the same line height.
// Without a usable face the whole pixel height is ascent and the descent is 0.
FontMetrics FontGlyphs::metrics(const Font& font, int pixelHeight) {
    Chain& c = impl_->chain(font);
    if (c.faces.empty()) return {pixelHeight, 0};
    FT_Face face = impl_->open(c.faces.front());
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        return {pixelHeight, 0};
    }
    const FT_Size_Metrics& m = face->size->metrics;
    // FreeType gives 26.6 fixed point, 64 units to a pixel, with the descender negative. Both
    // round up: an ascender of 1000 becomes 1063 >> 6 = 16, a descender of -230 becomes 293 >> 6 =
    // 4.
    return {static_cast<int>((m.ascender + 63) >> 6), static_cast<int>((-m.descender + 63) >> 6)};
}

const GlyphImage& FontGlyphs::glyph(char32_t ch, const Font& font, int pixelHeight) {
    const GlyphKey key{font.family, font.bold, pixelHeight, ch};
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
    // Stored before drawing: each early return below leaves a default image in the cache, and
    // later requests get that one without a new attempt.
    GlyphImage& g = impl_->glyphs[key];
    Chain& c = impl_->chain(font);
    if (c.faces.empty()) return g;
    const int which = impl_->faceFor(c, ch);
    Face& f = c.faces[which < 0 ? 0 : which];
    FT_Face face = impl_->open(f);
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return g;
    // Glyph 0 is the face's missing-glyph shape, taken from the first face when none holds the
    // character.
    const FT_UInt index = which < 0 ? 0 : FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    // Emboldening works on the outline, so it comes before rendering; FT_LOAD_NO_BITMAP above
    // keeps embedded bitmaps from being loaded instead. It also widens the advance, which is read
    // afterwards.
    if (f.embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& b = slot->bitmap;
    // Rounds to the nearest pixel: 620 units become 652 >> 6 = 10.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.height = static_cast<int>(b.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    // The slot is overwritten by the face's next load, so the pixels are copied. Rows are packed
    // without padding: with a width of 9 and a pitch of 12, row 2 goes from byte 24 to byte 18.
    for (int y = 0; y < g.height; ++y) {
        std::memcpy(g.coverage.data() + static_cast<size_t>(y) * g.width,
                    b.buffer + static_cast<ptrdiff_t>(y) * b.pitch, static_cast<size_t>(g.width));
    }
    return g;
}

std::optional<std::string> FontGlyphs::faceFileFor(char32_t ch, const Font& font) {
    Chain& c = impl_->chain(font);
    const int which = impl_->faceFor(c, ch);
    if (which < 0) return std::nullopt;
    return c.faces[which].file;
}

std::vector<std::string> FontGlyphs::chainFiles(const Font& font) {
    std::vector<std::string> files;
    for (const Face& f : impl_->chain(font).faces) files.push_back(f.file);
    return files;
}

}  // namespace veltrum::ui
