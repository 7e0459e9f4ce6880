// The monitor details window: the listing of the display devices, and the window as the tray
// menu shows it.
#include <gtest/gtest.h>

#include "area/monitor_details.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kDots = listingSeparator();

DisplayDevice device(std::string name, std::string description, bool attached) {
    return {std::move(name), std::move(description), attached};
}

TEST(MonitorDetailsListing, SeparatorIsSeventyOneFullStopsWithBlanksBetween) {
    ASSERT_EQ(kDots.size(), 141u);
    for (size_t i = 0; i < kDots.size(); ++i) EXPECT_EQ(kDots[i], i % 2 ? ' ' : '.') << i;
}

TEST(MonitorDetailsListing, EachIndexFromZeroToTheMonitorCountThenEveryAttachedDevice) {
    const std::string full32(32, 'N');    // a name that fills its field
    const std::string full128(128, 'D');  // a description that fills its field
    const struct Case {
        const char* what;
        int monitors;
        std::vector<std::optional<DisplayDevice>> devices;
        std::map<std::string, DisplayMode> modes;
        Lines expected;
    } cases[] = {
        {"one monitor, no second output: index 1 adds its blank line only",
         1,
         {device("\\\\.\\DISPLAY1", "Wine Adapter", true)},
         {{"\\\\.\\DISPLAY1", {1920, 1080, 32}}},
         {" ", "Monitor 1", "\\\\.\\DISPLAY1", "Wine Adapter", "Resolution 1920 x 1080",
          "Bits per pixels 32", kDots, " "}},
        {"one monitor and an inactive output without current settings",
         1,
         {device("\\\\.\\DISPLAY1", "Adapter A", true), device("\\\\.\\DISPLAY2", "Adapter A", false)},
         {{"\\\\.\\DISPLAY1", {1280, 1024, 16}}},
         {" ", "Monitor 1", "\\\\.\\DISPLAY1", "Adapter A", "Resolution 1280 x 1024",
          "Bits per pixels 16", kDots, " ", "Monitor 2", "Monitor isn't active",
          "\\\\.\\DISPLAY2", "Adapter A", kDots}},
        {"an inactive output that still reports a mode lists it",
         1,
         {device("A", "B", false)},
         {{"A", {800, 600, 8}}},
         {" ", "Monitor 1", "Monitor isn't active", "A", "B", "Resolution 800 x 600",
          "Bits per pixels 8", kDots, " "}},
        {"an unreadable index is skipped, its number with it",
         2,
         {std::nullopt, device("\\\\.\\DISPLAY2", "X", true), device("\\\\.\\DISPLAY3", "Y", true)},
         {},
         {" ", " ", "Monitor 2", "\\\\.\\DISPLAY2", "X", kDots, " ", "Monitor 3", "\\\\.\\DISPLAY3",
          "Y", kDots}},
        {"names that fill their fields show in full",
         0,
         {device(full32, full128, true)},
         {{full32, {3840, 2160, 32}}},
         {" ", "Monitor 1", full32, full128, "Resolution 3840 x 2160", "Bits per pixels 32",
          kDots}},
        {"no monitors: index 0 only", 0, {}, {}, {" "}},
        {"a second screen on another adapter's output: listed past the count by its number",
         2,
         {device("\\\\.\\DISPLAY1", "Chip A", true), device("\\\\.\\DISPLAY2", "Chip A", false),
          device("\\\\.\\DISPLAY3", "Chip A", false), device("\\\\.\\DISPLAY4", "Chip A", false),
          device("\\\\.\\DISPLAY5", "Chip B", true), device("\\\\.\\DISPLAY6", "Chip B", false)},
         {{"\\\\.\\DISPLAY1", {1920, 1080, 32}}, {"\\\\.\\DISPLAY5", {2560, 1440, 32}}},
         {" ", "Monitor 1", "\\\\.\\DISPLAY1", "Chip A", "Resolution 1920 x 1080",
          "Bits per pixels 32", kDots, " ", "Monitor 2", "Monitor isn't active",
          "\\\\.\\DISPLAY2", "Chip A", kDots, " ", "Monitor 3", "Monitor isn't active",
          "\\\\.\\DISPLAY3", "Chip A", kDots, " ", "Monitor 5", "\\\\.\\DISPLAY5", "Chip B",
          "Resolution 2560 x 1440", "Bits per pixels 32", kDots}},
    };
    for (const Case& c : cases) {
        FakeDisplayDevices displays;
        displays.devices = c.devices;
        displays.modes = c.modes;
        EXPECT_EQ(displayListing(displays, c.monitors), c.expected) << c.what;
        // Every index to the count, then on to the first missing device.
        std::vector<int> indices;
        const int last = std::max(c.monitors + 1, static_cast<int>(c.devices.size()));
        for (int i = 0; i <= last; ++i) indices.push_back(i);
        EXPECT_EQ(displays.asked, indices) << c.what;
    }
}

struct MonitorDetails : ::testing::Test, ProgramRig {
    MonitorDetails() {
        desk.displays.devices = {device("\\\\.\\DISPLAY1", "Wine Adapter", true),
                                 device("\\\\.\\DISPLAY2", "Wine Adapter", false)};
        desk.displays.modes = {{"\\\\.\\DISPLAY1", {1920, 1080, 32}}};
    }
    TfDetail& details() { return *program->fDetail; }
};

const Lines kOneListing = {" ",
                           "Monitor 1",
                           "\\\\.\\DISPLAY1",
                           "Wine Adapter",
                           "Resolution 1920 x 1080",
                           "Bits per pixels 32",
                           kDots,
                           " ",
                           "Monitor 2",
                           "Monitor isn't active",
                           "\\\\.\\DISPLAY2",
                           "Wine Adapter",
                           kDots};

Lines twice(const Lines& l) {
    Lines out = l;
    out.insert(out.end(), l.begin(), l.end());
    return out;
}

TEST_F(MonitorDetails, CreatedHiddenAndShownNotModalByTheMenu) {
    start();
    EXPECT_FALSE(details().visible());
    EXPECT_TRUE(details().lines().empty());
    EXPECT_EQ(details().caption(), "Nardeko工具");
    EXPECT_EQ(details().bounds(), (Rect{590, 285, 1190, 737}));

    const Lines modalBefore = headless.backend.modalShown;  // the start-up notices
    pick(tray().MonitorDetails1);
    EXPECT_TRUE(details().visible());
    EXPECT_FALSE(details().isModal());
    EXPECT_EQ(headless.backend.modalShown, modalBefore) << "no modal showing";
    EXPECT_EQ(details().bounds(), (Rect{590, 285, 1190, 737})) << "not centred";
    details().userActivate();  // the system activates the shown window
    EXPECT_EQ(details().lines(), kOneListing);
    EXPECT_EQ(details().Panel3.caption(), "  显示器详情");
    EXPECT_EQ(details().xig1.caption(), "关闭");
}

TEST_F(MonitorDetails, EveryActivationAppendsAListing) {
    start();
    pick(tray().MonitorDetails1);
    details().userActivate();
    details().userActivate();  // back from another window
    EXPECT_EQ(details().lines(), twice(kOneListing));
}

TEST_F(MonitorDetails, CloseHidesAndKeepsTheListingEscDoesNotClose) {
    start();
    pick(tray().MonitorDetails1);
    details().userActivate();
    ui::test::pressKey(details(), ui::keys::kEscape);
    EXPECT_TRUE(details().visible());

    ui::test::click(details().xig1);
    EXPECT_FALSE(details().visible());
    EXPECT_EQ(details().lines(), kOneListing);
    EXPECT_FALSE(headless.app.terminated()) << "the program runs on";

    pick(tray().MonitorDetails1);
    details().userActivate();
    EXPECT_EQ(details().lines(), twice(kOneListing));
}

}  // namespace
}  // namespace veltrum::test
