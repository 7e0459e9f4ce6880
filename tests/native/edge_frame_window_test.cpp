// The edge indicator's window on its own: four strips along the inside of the rectangle it is
// given, in its colour, with nothing over the inside; shown and hidden together.
#include <gtest/gtest.h>

#include <array>

#include "notices/edge_frame_window.h"
#include "support/edge_frame_probe.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

std::array<Rect, 4> stripBounds(const EdgeFrameWindow& w) {
    std::array<Rect, 4> out;
    for (size_t i = 0; i < 4; ++i) out[i] = w.edges()[i].bounds();
    return out;
}

TEST(EdgeFrameWindow, FourStripsAlongTheInsideOfTheRectangle) {
    ui::test::HeadlessApp headless;
    EdgeFrameWindow w;
    const struct {
        const char* what;
        Rect framed;
        std::array<Rect, 4> strips;  // top, bottom, left, right
        int shown;
    } cases[] = {
        {"a monitor", {1920, 0, 3200, 1024},
         {Rect{1920, 0, 3200, 3}, {1920, 1021, 3200, 1024}, {1920, 3, 1923, 1021},
          {3197, 3, 3200, 1021}}, 4},
        {"left of the primary one", {-1280, -20, 0, 1004},
         {Rect{-1280, -20, 0, -17}, {-1280, 1001, 0, 1004}, {-1280, -17, -1277, 1001},
          {-3, -17, 0, 1001}}, 4},
        // Thinner than two strips: the top and bottom ones meet, the sides have no room.
        {"five rows high", {10, 10, 110, 15},
         {Rect{10, 10, 110, 13}, {10, 12, 110, 15}, {10, 13, 13, 12}, {107, 13, 110, 12}}, 2},
        {"one pixel", {10, 10, 11, 11},
         {Rect{10, 10, 11, 11}, {10, 10, 11, 11}, {10, 11, 11, 10}, {10, 11, 11, 10}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.showFrame(c.framed, 0x00FF7F);
        int shown = 0;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(stripBounds(w)[i], c.strips[i]) << i;
            shown += w.edges()[i].visible();
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(frameOutline(w), c.framed);
        EXPECT_EQ(framePixel(w, {c.framed.left, c.framed.top}), 0x00FF7Fu);
        EXPECT_EQ(w.framed(), c.framed);
    }
}

TEST(EdgeFrameWindow, ShowsItsColourAndNothingInsideAndHidesEveryStrip) {
    ui::test::HeadlessApp headless;
    EdgeFrameWindow w;
    EXPECT_FALSE(frameShown(w));
    w.showFrame({100, 100, 900, 700}, 0x123456);
    EXPECT_EQ(framePixel(w, {100, 100}), 0x123456u);
    EXPECT_EQ(framePixel(w, {899, 699}), 0x123456u);
    EXPECT_EQ(framePixel(w, {102, 400}), 0x123456u);
    EXPECT_EQ(framePixel(w, {103, 400}), std::nullopt);
    EXPECT_EQ(framePixel(w, {500, 400}), std::nullopt);
    // Each strip is its colour: the form's own background, no picture.
    for (const ui::Form& f : w.edges()) EXPECT_TRUE(f.children().empty()) << f.name();

    w.showFrame({100, 100, 900, 700}, 0xFF0000);
    EXPECT_EQ(framePixel(w, {100, 100}), 0xFF0000u) << "a new colour at once";
    w.hideFrame();
    EXPECT_FALSE(frameShown(w));
    EXPECT_FALSE(w.shown());
    w.showFrame({0, 0, 1920, 1080}, 0xFF0000);
    EXPECT_EQ(frameOutline(w), (Rect{0, 0, 1920, 1080}));
}

}  // namespace
}  // namespace veltrum::test
