// The notices' pictures, pixel by pixel.
#include <gtest/gtest.h>

#include "notices/pictures.h"

namespace veltrum::test {
namespace {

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

}  // namespace
}  // namespace veltrum::test
