// The area selection on every layout of monitors (left of, above or below the primary one, of
// different heights): the window and its snapshot cover the whole virtual screen, and a drawn
// rectangle is in desktop pixels 1:1.
#include <gtest/gtest.h>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

struct AreaRig : ProgramRig {
    // Select and lock from the tray, the user dragging from a to b (points of the image).
    void drag(Point a, Point b, std::function<void()> meanwhile) {
        headless.backend.onModal(grab(), [=, this](ui::Form&) {
            meanwhile();
            grab().ImageGrab.userMouseDown(ui::MouseButton::Left, a);
            grab().ImageGrab.userMouseMove(b);
            grab().ImageGrab.userMouseUp(ui::MouseButton::Left, b);
        });
        pick(tray().SelectareaLock1);
    }
};

struct VirtualScreenArea : ::testing::Test, AreaRig {};

TEST_F(VirtualScreenArea, ADrawingOnAnyMonitorLocksToItsDesktopRectangle) {
    const struct {
        std::vector<Rect> monitors;
        Rect window;         // where the selection window lies
        Point from, to;      // the drag, in image points
        Rect locked;         // the clip, in desktop pixels
        std::string readout; // the readout at the end of the drag
    } cases[] = {
        {{{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}},
         {-1280, 0, 1920, 1080},
         {100, 100},
         {600, 500},
         {-1180, 100, -680, 500},
         "-1180 , 100  :  -680 , 500"},
        {{{0, 0, 1920, 1080}, {0, -1024, 1280, 0}},
         {0, -1024, 1920, 1080},
         {200, 24},
         {700, 1224},
         {200, -1000, 700, 200},
         "200 , -1000  :  700 , 200"},
        // A taller monitor on the left: its lower part can be drawn on too.
        {{{0, 0, 1920, 1080}, {-1080, -420, 0, 1500}},
         {-1080, -420, 1920, 1500},
         {50, 1800},
         {1500, 1900},
         {-1030, 1380, 420, 1480},
         "-1030 , 1380  :  420 , 1480"},
        // Below the primary one: its whole height can be drawn on.
        {{{0, 0, 1920, 1080}, {0, 1080, 1280, 2104}},
         {0, 0, 1920, 2104},
         {100, 1500},
         {600, 2000},
         {100, 1500, 600, 2000},
         "100 , 1500  :  600 , 2000"},
        // A taller monitor on the right: its part below the primary one's height too.
        {{{0, 0, 1920, 1080}, {1920, 0, 3360, 2560}},
         {0, 0, 3360, 2560},
         {2000, 2300},
         {3000, 2500},
         {2000, 2300, 3000, 2500},
         "2000 , 2300  :  3000 , 2500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window);
        AreaRig rig;
        rig.desk.setMonitors(c.monitors);
        rig.start();
        std::string readout;
        rig.drag(c.from, c.to, [&] {
            EXPECT_EQ(rig.grab().bounds(), c.window);
            const ui::Bitmap& picture = rig.grab().ImageGrab.picture();
            EXPECT_EQ(picture.width(), c.window.width());
            EXPECT_EQ(picture.height(), c.window.height());
            // Each image pixel shows the desktop pixel under it, the second monitor's corner too.
            const Rect& m = c.monitors[1];
            EXPECT_EQ(picture.row(m.top - c.window.top)[m.left - c.window.left],
                      FakeDesktop::coordinatePixel({m.left, m.top}));
            EXPECT_EQ(picture.row(m.bottom - 1 - c.window.top)[m.right - 1 - c.window.left],
                      FakeDesktop::coordinatePixel({m.right - 1, m.bottom - 1}));
        });
        readout = rig.grab().label2.caption();
        EXPECT_EQ(readout, c.readout);
        EXPECT_EQ(rig.desk.captureOrigins.back(), (Point{c.window.left, c.window.top}));
        EXPECT_TRUE(rig.engine().locked());
        EXPECT_EQ(rig.desk.clip(), c.locked);
    }
}

}  // namespace
}  // namespace veltrum::test
