// The notices' pictures and the frame overlay, pixel by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app/program.h"
#include "notices/frame_overlay.h"
#include "notices/pictures.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

using ui::test::click;
using ui::test::HeadlessApp;

constexpr ui::Color kWhite = ui::colors::kWhite;

// --- pictures ---

TEST(NoticePictures, OpenPadlockIsRedOnWhiteWithTheShackleOpen) {
    const ui::Bitmap b = openPadlock();
    ASSERT_EQ(b.width(), 18);
    ASSERT_EQ(b.height(), 24);
    const struct {
        Point at;
        ui::Color color;
        const char* what;
    } pixels[] = {
        {{0, 0}, kWhite, "corner"},
        {{17, 23}, kWhite, "corner"},
        {{9, 6}, kWhite, "inside the shackle"},
        {{9, 0}, picture::kPadlockRed, "top of the shackle"},
        {{4, 8}, picture::kPadlockRed, "left leg"},
        {{13, 5}, picture::kPadlockRed, "right leg"},
        {{13, 9}, kWhite, "gap under the right leg"},
        {{4, 18}, picture::kPadlockRed, "body"},
        {{1, 23}, picture::kPadlockDark, "edge of the body"},
        {{9, 15}, picture::kPadlockDark, "keyhole"},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(b.colorAt(p.at.x, p.at.y), p.color) << p.what << " at " << p.at;
    }
    // The left leg reaches the body; the right one stops short of it.
    for (int y = 3; y < 11; ++y) EXPECT_EQ(b.colorAt(4, y), picture::kPadlockRed) << y;
    for (int y = 7; y < 11; ++y) EXPECT_EQ(b.colorAt(13, y), kWhite) << y;
}

TEST(NoticePictures, InformationSignAndTrayPicture) {
    const ui::Bitmap info = informationSign();
    EXPECT_EQ(info.colorAt(0, 31), ui::colors::kFuchsia);  // the transparent colour
    EXPECT_EQ(info.colorAt(4, 16), picture::kInfoBlue);
    EXPECT_EQ(info.colorAt(16, 8), kWhite);   // the dot
    EXPECT_EQ(info.colorAt(16, 20), kWhite);  // the stem
    EXPECT_EQ(info.colorAt(16, 11), picture::kInfoBlue);

    const ui::Bitmap tray = trayOverflowPicture();
    ASSERT_EQ(tray.width(), 421);
    ASSERT_EQ(tray.height(), 211);
    const Rect icon = kProgramIconInPicture;
    EXPECT_EQ(tray.colorAt(icon.left + 5, icon.top + 2), ui::rgb(0x9c, 0xa5, 0xae)) << "shackle";
    EXPECT_EQ(tray.colorAt(icon.left + 7, icon.top + 11), ui::rgb(0x1b, 0x1f, 0x24)) << "keyhole";
    EXPECT_EQ(tray.colorAt(200, 92), ui::rgb(240, 240, 240)) << "the flyout";
    EXPECT_EQ(tray.colorAt(200, 205), ui::rgb(30, 32, 38)) << "the taskbar";
    // The arrow runs from the upper right and its tip ends just beside our icon.
    EXPECT_EQ(tray.colorAt(388, 25), picture::kArrowRed);
    EXPECT_EQ(tray.colorAt(340, 60), picture::kArrowRed);
    EXPECT_EQ(tray.colorAt(292, 94), picture::kArrowRed);
    EXPECT_NE(tray.colorAt(icon.right + 1, icon.top + 1), picture::kArrowRed);
}

// The overlay needs only the program's desktop: it is made on its own.
struct OverlayRig {
    FakeDesktop desk;
    HeadlessApp headless;
    Program program{desk.desktop(), headless.app, ProgramOptions{}};
};

// --- the frame overlay ---

TEST(FrameOverlay, CoversTheVirtualDesktopFromTheOrigin) {
    OverlayRig rig;
    rig.desk.setMonitors({{0, 0, 1920, 1080}, {-1280, -200, 0, 824}});
    const TfRisiOkno o(rig.program);
    EXPECT_FALSE(o.visible());
    EXPECT_EQ(o.caption(), "Nardeko工具");
    EXPECT_EQ(o.borderStyle, ui::BorderStyle::None);
    EXPECT_EQ(o.color(), ui::colors::kBlack);
    EXPECT_FALSE(o.scaled);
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
    TfRisiOkno o(rig.program);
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
