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
    EXPECT_EQ(config().lockArea, (Rect{100, 200, 400, 500}));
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
    EXPECT_FALSE(config().drawnAreaFresh);
    EXPECT_EQ(dialogTopMeanwhile, -1500);
    EXPECT_EQ(fmain().top(), top) << "back on the screen";
}

TEST_F(SetArea, AClickWithoutMovementIsAcceptedAsAZeroSizeRectangle) {
    start();
    openOptions();
    drawWith({640, 480}, {640, 480});
    EXPECT_EQ(fmain().Label6.caption(), "Selection: 640, 480 ;  0 x 0");
    EXPECT_TRUE(config().drawnAreaFresh);
}

// Each activation: monitor 2 offered only with two monitors, the confirmation withdrawn, the
// cursor free while the dialog shows.
TEST(OptionsDialog, ActivationShowsTheMonitorBoxesAndFreesTheCursor) {
    const struct {
        std::vector<Rect> monitors;
        bool rb2;
    } cases[] = {
        {{{0, 0, 1920, 1080}}, false},
        {{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}, true},
        {{{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}, {1920, 0, 3840, 1080}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.monitors.size());
        ProgramRig rig;
        rig.desk.setMonitors(c.monitors);
        rig.start();
        rig.pick(rig.tray().Setcursorarea1);
        rig.fmain().userActivate();
        EXPECT_TRUE(rig.fmain().RB1.visible());
        EXPECT_EQ(rig.fmain().RB2.visible(), c.rb2);
        EXPECT_FALSE(rig.config().modeConfirmed);
        EXPECT_FALSE(rig.config().enforceAllowed);
        EXPECT_TRUE(rig.fmain().Timer1.enabled());
        // Another program confines the cursor: the dialog's timer frees it again.
        rig.desk.confineCursor({0, 0, 10, 10});
        rig.headless.backend.advance(250);
        EXPECT_FALSE(rig.desk.cursorConfined());
        // The close box: not confirmed, the dialog's timer stops.
        rig.fmain().userClose();
        EXPECT_FALSE(rig.fmain().visible());
        EXPECT_FALSE(rig.config().modeConfirmed);
        EXPECT_TRUE(rig.config().enforceAllowed);
        EXPECT_FALSE(rig.fmain().Timer1.enabled());
    }
}

TEST(OptionsDialog, ClickingTheCheckedBoxKeepsItCheckedAndUnconfirmed) {
    ProgramRig rig;
    rig.start();
    rig.pick(rig.tray().Setcursorarea1);
    rig.fmain().userActivate();
    ASSERT_TRUE(rig.fmain().RB1.checked());
    ui::test::click(rig.fmain().XiButton4);
    ASSERT_TRUE(rig.config().modeConfirmed);
    rig.pick(rig.tray().Setcursorarea1);
    ui::test::click(rig.fmain().RB1);
    EXPECT_TRUE(rig.fmain().RB1.checked());
    EXPECT_FALSE(rig.fmain().RB0.checked() || rig.fmain().RB2.checked() ||
                 rig.fmain().RB3.checked());
    EXPECT_FALSE(rig.config().modeConfirmed);
}

}  // namespace
}  // namespace veltrum::test
