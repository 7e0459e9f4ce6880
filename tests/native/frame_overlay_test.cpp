// The frame overlay with which the window picker points a window out: where it lies, the outline
// it draws into its picture, and the click that closes it.
#include <gtest/gtest.h>

#include <vector>

#include "picker/frame_overlay.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

using ui::test::click;

// The overlay needs only the screens: it is made on its own.
struct OverlayRig {
    FakeDesktop desk;
    ui::test::HeadlessApp headless;
};

TEST(FrameOverlay, CoversTheVirtualDesktopFromTheOrigin) {
    OverlayRig rig;
    rig.desk.setMonitors({{0, 0, 1920, 1080}, {-1280, -200, 0, 824}});
    TfRisiOkno o(rig.desk);
    o.create();
    EXPECT_FALSE(o.visible());
    EXPECT_FALSE(o.scaled) << "one picture pixel is one screen pixel";
    EXPECT_EQ(o.bounds(), (Rect{0, 0, 3200, 1280}));
    EXPECT_EQ(o.imagegrab.bounds(), (Rect{0, 0, 3200, 1280}));
    EXPECT_TRUE(o.OverlayIdle);
}

// The pixels of the picture that are red.
std::vector<Point> redPixels(const ui::Bitmap& b) {
    std::vector<Point> red;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (b.colorAt(x, y) == ui::colors::kRed) red.push_back({x, y});
        }
    }
    return red;
}

TEST(FrameOverlay, ActivationOutlinesFrameRectAndAClickClosesIt) {
    OverlayRig rig;
    TfRisiOkno o(rig.desk);
    o.create();
    o.imagegrab.setPicture(ui::Bitmap(200, 150, ui::colors::kBlack));
    o.FrameRect = {50, 40, 120, 100};
    o.OverlayIdle = false;
    o.show();
    int messages = 0;
    rig.headless.backend.post([&] { ++messages; });
    o.userActivate();
    EXPECT_EQ(messages, 1) << "waiting messages ran";

    // A pen 4 pixels wide along the edges: two pixels each side of them.
    const ui::Bitmap& pic = o.imagegrab.picture();
    EXPECT_EQ(redPixels(pic).size(), 74u * 64u - 66u * 56u);
    for (const Point p : {Point{48, 38}, Point{51, 70}, Point{80, 41}, Point{118, 70},
                          Point{121, 101}, Point{80, 98}}) {
        EXPECT_EQ(pic.colorAt(p.x, p.y), ui::colors::kRed) << p;
    }
    for (const Point p : {Point{47, 70}, Point{52, 70}, Point{80, 37}, Point{80, 42},
                          Point{117, 70}, Point{122, 70}, Point{80, 102}}) {
        EXPECT_EQ(pic.colorAt(p.x, p.y), ui::colors::kBlack) << p;
    }

    rig.headless.backend.post([&] { ++messages; });
    click(o.imagegrab);
    EXPECT_FALSE(o.visible());
    EXPECT_TRUE(o.OverlayIdle);
    EXPECT_EQ(messages, 2) << "waiting messages ran";
}

TEST(FrameOverlay, OutlineAtTheEdgesAndBeyond) {
    const struct {
        Rect frame;
        size_t red;
    } cases[] = {
        {{0, 0, 20, 10}, 22u * 12u - 16u * 6u},  // cut at the picture's top and left
        {{20, 10, 0, 0}, 22u * 12u - 16u * 6u},  // the same corners, given the other way round
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0u},
        {{-100, -100, -50, -50}, 0u},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.frame);
        ui::Bitmap b(40, 30, ui::colors::kBlack);
        drawFrameOutline(b, k.frame, kFrameOutlineWidth);
        EXPECT_EQ(redPixels(b).size(), k.red);
    }
}

}  // namespace
}  // namespace veltrum::test
