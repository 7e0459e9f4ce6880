// The pictures of the picker's rows: which icon a row shows, how it is placed on its 32 x 32
// picture, and the stretch.
#include <gtest/gtest.h>

#include "shared/row_icon.h"
#include "support/fake_desktop.h"

namespace veltrum::test {
namespace {

constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// How many pixels of the picture have the colour.
int count(const ui::Bitmap& b, uint32_t argb) {
    int n = 0;
    for (const uint32_t p : b.pixels()) n += p == argb;
    return n;
}

TEST(ResizeBitmap, StretchesToExactlyTheSizeWithoutKeepingTheAspect) {
    ui::Bitmap b(40, 10, ui::colors::kWhite);
    b.fill({0, 0, 20, 10}, ui::colors::kBlack);  // the left half black
    ASSERT_TRUE(resizeBitmap(b, 32, 32));
    EXPECT_EQ(b.width(), 32);
    EXPECT_EQ(b.height(), 32);
    // Still the left half, now 16 of 32 columns, all rows.
    for (const int y : {0, 15, 31}) {
        EXPECT_EQ(b.colorAt(15, y), ui::colors::kBlack);
        EXPECT_EQ(b.colorAt(16, y), ui::colors::kWhite);
    }
    ui::Bitmap same = b;
    EXPECT_FALSE(resizeBitmap(b, 0, 32));
    EXPECT_EQ(b, same) << "a refused size leaves the picture as it was";
}

TEST(RowIcon, TheIconOnAStandardSizedPictureStretchedTo32) {
    const struct {
        Size icon;
        Size standard;
        int blue;  // pixels of the icon's colour on the 32 x 32 row picture
    } cases[] = {
        {{32, 32}, {32, 32}, 32 * 32},
        {{16, 16}, {32, 32}, 16 * 16},  // the top-left quarter
        {{48, 48}, {32, 32}, 32 * 32},  // only its top-left 32 x 32 pixels
        {{48, 48}, {48, 48}, 32 * 32},  // a larger standard size is stretched down
        {{24, 24}, {48, 48}, 16 * 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.icon << " on " << c.standard);
        FakeDesktop desk;
        desk.programs.standardSize = c.standard;
        const WindowHandle w = desk.programs.addWindow(
            {0, 0, 100, 100}, {.title = "W", .icon = solidIcon(c.icon, kBlue)});
        const RowPicture r = rowIcon(w, desk.programs, desk.programs, desk);
        EXPECT_TRUE(r.hasIcon);
        ASSERT_EQ(r.picture.width(), 32);
        ASSERT_EQ(r.picture.height(), 32);
        EXPECT_EQ(count(r.picture, kBlue), c.blue);
        EXPECT_EQ(count(r.picture, kWhite), 32 * 32 - c.blue);
        EXPECT_EQ(r.picture.row(0)[0], kBlue) << "drawn from the top-left corner";
    }
}

TEST(RowIcon, WithoutAWindowIconTheExecutablesFirstIcon) {
    const struct {
        const char* what;
        bool windowIcon;
        bool hung;
        bool fileIcon;
        bool hasIcon;
        uint32_t colour;
    } cases[] = {
        {"window icon", true, false, true, true, kBlue},
        {"no window icon", false, false, true, true, kGreen},
        {"a window that does not answer", true, true, true, true, kGreen},
        {"no icon at all", false, false, false, false, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDesktop desk;
        auto& p = desk.programs;
        p.processPaths[9] = "C:\\Apps\\tool.exe";
        if (c.fileIcon) p.executableIcons["C:\\Apps\\tool.exe"] = solidIcon({32, 32}, kGreen);
        FakePrograms::Info info{.title = "W", .pid = 9, .hung = c.hung};
        if (c.windowIcon) info.icon = solidIcon({32, 32}, kBlue);
        const WindowHandle w = p.addWindow({0, 0, 100, 100}, info);
        const RowPicture r = rowIcon(w, p, p, desk);
        EXPECT_EQ(r.hasIcon, c.hasIcon);
        EXPECT_EQ(count(r.picture, c.colour), 32 * 32);
    }
}

}  // namespace
}  // namespace veltrum::test
