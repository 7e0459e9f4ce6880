// The options dialog's "设置区域": the dialog leaves the screen, the user draws on the snapshot,
// the dialog comes back, the rectangle is saved and shown, and OK in the user-defined mode takes
// it.
#include <gtest/gtest.h>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

struct SetArea : ::testing::Test, ProgramRig {
    void openOptions() {
        pick(tray().Setcursorarea1);
        fmain().userActivate();
    }
    // The user drags from a to b on the snapshot, or presses Esc.
    void drawWith(Point a, Point b, bool cancel = false) {
        headless.backend.onModal(grab(), [=, this](ui::Form&) {
            dialogTopMeanwhile = fmain().top();
            grab().ImageGrab.userMouseDown(ui::MouseButton::Left, a);
            grab().ImageGrab.userMouseMove(b);
            if (cancel) {
                ui::test::pressKey(grab(), ui::keys::kEscape);
            } else {
                grab().ImageGrab.userMouseUp(ui::MouseButton::Left, b);
            }
        });
        ui::test::click(fmain().XiButton6);
    }
    int dialogTopMeanwhile = 0;
};

TEST_F(SetArea, TheDrawnRectangleIsSavedShownAndTakenByOk) {
    start();
    openOptions();
    const int top = fmain().top();
    drawWith({400, 500}, {100, 200});
    EXPECT_EQ(dialogTopMeanwhile, -1500) << "off the screen during the drawing";
    EXPECT_EQ(fmain().top(), top);
    EXPECT_EQ(fmain().Label6.caption(), "Selection: 100, 200 ;  300 x 300");
    EXPECT_NE(file(kCfgPath).find("x1=100"), std::string::npos) << file(kCfgPath);
    EXPECT_NE(file(kCfgPath).find("y2=500"), std::string::npos) << file(kCfgPath);
    EXPECT_NE(file(kCfgPath).find("start=1"), std::string::npos) << "monitor 1 stays selected";
    EXPECT_TRUE(fmain().RB1.checked()) << "drawing does not change the mode";

    ui::test::click(fmain().RB0);
    ui::test::click(fmain().XiButton4);
    EXPECT_FALSE(fmain().visible());
    EXPECT_EQ(config().LockArea, (Rect{100, 200, 400, 500}));
    pick(tray().LockKurzor);
    tick();
    EXPECT_EQ(desk.clip(), (Rect{100, 200, 400, 500}));
}

TEST_F(SetArea, CancelledDrawingChangesNothing) {
    start();
    openOptions();
    const std::string before = file(kCfgPath);
    const std::string label = fmain().Label6.caption();
    const int top = fmain().top();
    drawWith({10, 10}, {300, 300}, true);
    EXPECT_EQ(file(kCfgPath), before);
    EXPECT_EQ(fmain().Label6.caption(), label);
    EXPECT_FALSE(config().DrawnAreaFresh);
    EXPECT_EQ(dialogTopMeanwhile, -1500);
    EXPECT_EQ(fmain().top(), top) << "back on the screen";
}

TEST_F(SetArea, AClickWithoutMovementIsAcceptedAsAZeroSizeRectangle) {
    start();
    openOptions();
    drawWith({640, 480}, {640, 480});
    EXPECT_EQ(fmain().Label6.caption(), "Selection: 640, 480 ;  0 x 0");
    EXPECT_TRUE(config().DrawnAreaFresh);
}

}  // namespace
}  // namespace veltrum::test
