// Glyphs from FreeType, faces chosen by fontconfig: for each font, the faces fontconfig sorts for
// its family with the language set for Simplified Chinese, and each character drawn by the first
// face that holds it, so a Chinese caption in a Latin family shows real glyphs. The pixel size is
// the font's character height; a bold font of a face without bold is emboldened.
// fontconfig's configuration is the system's, or the file FONTCONFIG_FILE names.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "ui/text_layout.h"

namespace veltrum::ui {

class FontGlyphs final : public GlyphSource {
public:
    FontGlyphs();
    ~FontGlyphs() override;
    FontGlyphs(const FontGlyphs&) = delete;
    FontGlyphs& operator=(const FontGlyphs&) = delete;

    FontMetrics metrics(const Font& font, int pixelHeight) override;
    const GlyphImage& glyph(char32_t c, const Font& font, int pixelHeight) override;

    // The file of the face that draws c in this font, or nothing when no face holds it (it is
    // then drawn as the first face's missing-glyph box).
    std::optional<std::string> faceFileFor(char32_t c, const Font& font);
    // The faces of the font's chain, first to last.
    std::vector<std::string> chainFiles(const Font& font);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltrum::ui
