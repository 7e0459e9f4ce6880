#include "shared/picker_glyphs.h"

#include <cmath>

namespace veltrum {

namespace {

constexpr ui::Color kInk = ui::rgb(64, 64, 64);
constexpr ui::Color kPaper = ui::colors::kWhite;
constexpr ui::Color kLens = ui::rgb(0, 120, 215);

// A ring of the given radius and thickness around (cx, cy).
void ring(ui::Bitmap& b, double cx, double cy, double radius, double thickness, ui::Color c) {
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (std::fabs(d - radius) <= thickness / 2) b.setColor(x, y, c);
        }
    }
}

}  // namespace

ui::Bitmap folderGlyph() {
    ui::Bitmap b(28, 20, ui::colors::kFuchsia);
    // The document: a white sheet with a dark edge and three lines of text.
    b.fill({4, 1, 17, 18}, kPaper);
    b.frame({4, 1, 17, 18}, kInk);
    for (const int y : {5, 8, 11}) b.fill({7, y, 14, y + 1}, kInk);
    // The magnifying glass over its lower right corner: a lens and a handle.
    ring(b, 17.5, 11.5, 4.5, 2.0, kLens);
    for (int i = 0; i < 5; ++i) b.fill({21 + i, 15 + i, 23 + i, 16 + i}, kInk);
    return b;
}

ui::Bitmap locateGlyph() {
    ui::Bitmap b(20, 20, ui::colors::kFuchsia);
    // Corner brackets, 5 pixels long, 2 thick.
    const int n = 5, t = 2, s = 20;
    b.fill({0, 0, n, t}, kInk);
    b.fill({0, 0, t, n}, kInk);
    b.fill({s - n, 0, s, t}, kInk);
    b.fill({s - t, 0, s, n}, kInk);
    b.fill({0, s - t, n, s}, kInk);
    b.fill({0, s - n, t, s}, kInk);
    b.fill({s - n, s - t, s, s}, kInk);
    b.fill({s - t, s - n, s, s}, kInk);
    // The ring in the middle.
    ring(b, 10, 10, 4, 2.0, ui::colors::kRed);
    return b;
}

ui::Bitmap missingIconPicture() {
    ui::Bitmap b(32, 32, ui::colors::kWhite);
    b.fill({3, 5, 29, 27}, ui::colors::kSilver);
    b.frame({3, 5, 29, 27}, ui::colors::kGray);
    b.fill({4, 6, 28, 10}, ui::colors::kGray);  // the title bar
    return b;
}

}  // namespace veltrum
