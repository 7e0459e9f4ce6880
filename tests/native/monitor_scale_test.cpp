// Monitors of another scale than 100 %: the padlock and the reach that shows it grow with the
// scale of the monitor under the locked area's corner, and a window sized in pixels is centred
// in pixels.
#include <gtest/gtest.h>

#include "info/our_apps_form.h"
#include "notices/pictures.h"
#include "support/fake_lock_host.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

// The area's corner is at (0, 0), so the padlock's corner is at (-1, -1).
TEST(MonitorScale, ThePadlocksReachGrowsWithTheScaleOfTheMonitorUnderTheCorner) {
    const struct {
        int dpi;
        Point mouse;
        bool shown;
    } cases[] = {
        {96, {18, 18}, true},   {96, {19, 5}, false},   {144, {28, 28}, true},
        {144, {29, 5}, false},  {192, {38, 38}, true},  {192, {39, 5}, false},
        {192, {5, 39}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, mouse " << c.mouse.x << ","
                                          << c.mouse.y);
        LockRig rig;
        rig.desk.monitorDpi[0] = c.dpi;
        rig.desk.monitorDpi[1] = 96;  // monitor 2 is not under the corner
        rig.lockInMode(kMonitor1);
        rig.desk.moveMouse(c.mouse);
        rig.advance(125);
        EXPECT_EQ(rig.button.visible, c.shown);
        if (c.shown) {
            EXPECT_EQ(rig.button.dpi, c.dpi);
        }
    }
}

TEST(MonitorScale, TheScaleIsAskedOncePerCornerAndAgainAtTheNextLock) {
    LockRig rig;
    rig.desk.monitorDpi[1] = 192;
    rig.lockInMode(kMonitor2);  // its corner is on the monitor at 200 %
    rig.desk.moveMouse({1930, 10});
    rig.advance(5 * 125);
    EXPECT_TRUE(rig.button.visible);
    EXPECT_EQ(rig.button.dpi, 192);
    EXPECT_EQ(rig.desk.dpiReads, 1);

    rig.engine.toggle();
    rig.desk.monitorDpi[1] = 144;  // the user changed the scale meanwhile
    rig.engine.toggle();
    rig.desk.moveMouse({1930, 10});
    rig.advance(125);
    EXPECT_EQ(rig.desk.dpiReads, 2);
    EXPECT_EQ(rig.button.dpi, 144);
}

TEST(MonitorScale, ThePadlockWindowAndItsPictureTakeTheMonitorsScale) {
    ProgramRig rig;
    rig.start();
    TfClose& padlock = rig.padlock();
    const struct {
        int dpi;
        Size client;
        Size picture;
    } cases[] = {
        {192, {46, 52}, {36, 48}},
        {144, {35, 39}, {27, 36}},
        {96, {23, 26}, {18, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        padlock.moveButton({99, 199}, c.dpi);
        EXPECT_EQ(padlock.bounds(), (Rect{99, 199, 99 + c.client.width, 199 + c.client.height}));
        EXPECT_EQ(padlock.SpeedButton1.bounds(), (Rect{0, 0, c.client.width, c.client.height}));
        EXPECT_EQ(padlock.SpeedButton1.glyph.width(), c.picture.width);
        EXPECT_EQ(padlock.SpeedButton1.glyph.height(), c.picture.height);
    }
    EXPECT_EQ(padlock.SpeedButton1.glyph, openPadlock());

    // Every pixel of the large padlock is the small one's pixel under it.
    const ui::Bitmap small = openPadlock(), large = openPadlock(192);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            ASSERT_EQ(large.colorAt(x, y), small.colorAt(x / 2, y / 2)) << x << "," << y;
        }
    }
}

// The product list is sized in pixels, so it is centred in the work area's pixels: at 200 %
// the work area's 96-DPI units are half as many.
TEST(MonitorScale, TheProductListIsCentredInPixels) {
    ProgramRig rig;
    rig.headless.backend.workArea = {0, 0, 960, 520};
    rig.headless.backend.workAreaPixels = {0, 0, 1920, 1040};
    rig.desk.files.files["C:\\Prog\\oaps.dat"] = "[img]\r\ns1=1\r\n[title]\r\nN1=Alpha\r\n";
    rig.start();
    rig.pick(rig.tray().OurApps1);
    const TfOurApps& list = *rig.program->fOurApps;
    ASSERT_TRUE(list.visible());
    EXPECT_EQ(list.left(), (1920 - list.width()) / 2);
    EXPECT_EQ(list.top(), (1040 - list.height()) / 2);
}

}  // namespace
}  // namespace veltrum::test
