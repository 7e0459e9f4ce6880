// The about window: the version text, the centring at every activation, the social-page button.
#include <gtest/gtest.h>

#include <vector>

#include "info/about_form.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

TEST(AboutVersionText, PlainDecimalsAndAClearTextWithoutAVersionBlock) {
    const struct {
        std::optional<FileVersion> version;
        const char* expected;
    } cases[] = {
        {FileVersion{6, 1, 0, 0}, "6.1.0.0 - Freeware"},
        {FileVersion{10, 0, 12, 345}, "10.0.12.345 - Freeware"},
        {FileVersion{65535, 0, 7, 65535}, "65535.0.7.65535 - Freeware"},
        {std::nullopt, "Version unknown - Freeware"},
    };
    for (const auto& c : cases) EXPECT_EQ(versionText(c.version), c.expected);
}

struct About : ::testing::Test, ProgramRig {
    Tfabout& about() { return *program->fabout; }
    // What the user does while the about window shows modally; the window's activation by the
    // system comes first.
    void whileShown(std::function<void(Tfabout&)> user) {
        headless.backend.onModal("fabout", [user](ui::Form& f) {
            f.userActivate();
            user(static_cast<Tfabout&>(f));
        });
    }
};

TEST_F(About, MenuShowsItModallyWithTheVersionOfTheProgramsOwnFile) {
    desk.versions.versions[desk.exePath] = {10, 0, 12, 345};
    desk.versions.versions["C:\\Other\\Veltrum.exe"] = {1, 2, 3, 4};
    start();
    EXPECT_FALSE(about().visible());
    EXPECT_EQ(about().Label3.caption(), "5.xxx") << "filled at activation";

    std::string seen;
    Rect placed;
    whileShown([&](Tfabout& a) {
        seen = a.Label3.caption();
        placed = a.bounds();
        ui::test::click(a.xig1);
    });
    pick(tray().aBOUT1);
    EXPECT_EQ(seen, "10.0.12.345 - Freeware");
    EXPECT_EQ(headless.backend.modalShown.back(), "fabout");
    EXPECT_EQ(about().modalResult(), ui::kModalOk);
    EXPECT_FALSE(about().visible());
    // The middle of the 1920 x 1080 primary screen, by its outer size (541 + 6 by 340 + 29).
    EXPECT_EQ(placed, (Rect{687, 356, 1228, 696}));
    EXPECT_EQ(about().caption(), "关于");
    EXPECT_EQ(about().LTISk1.caption(), "Nardeko工具");
    EXPECT_EQ(about().Image1.picture(), productPicture());
}

TEST_F(About, NoVersionBlockShowsAClearText) {
    start();
    std::string seen;
    whileShown([&](Tfabout& a) {
        seen = a.Label3.caption();
        a.userClose();
    });
    pick(tray().aBOUT1);
    EXPECT_EQ(seen, "Version unknown - Freeware");
}

// The window sits in the middle of the primary screen by its outer size (its 541 x 340 client
// area with a dialog frame of 3 pixels a side and a 23-pixel caption: 547 x 369), where it
// shows and again at every activation, also after the user moved it.
TEST(AboutPlace, CentredByItsOuterSizeOnThePrimaryScreen) {
    enum class When { Shown, Activated, ActivatedAfterAMove };
    const struct {
        const char* what;
        std::vector<Rect> monitors;  // the primary one at (0, 0)
        When when;
        Rect expected;
    } cases[] = {
        {"shown, before its activation", {}, When::Shown, {687, 356, 1228, 696}},
        {"activated", {}, When::Activated, {687, 356, 1228, 696}},
        {"activated after the user moved it", {}, When::ActivatedAfterAMove, {687, 356, 1228, 696}},
        {"a primary screen between two others",
         {{-1280, 0, 0, 1024}, {0, 0, 2560, 1440}, {2560, 0, 4480, 1080}},
         When::Activated,
         {1007, 536, 1548, 876}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig rig;
        if (!c.monitors.empty()) rig.desk.setMonitors(c.monitors);
        rig.start();
        Rect placed;
        rig.headless.backend.onModal("fabout", [&](ui::Form& f) {
            if (c.when != When::Shown) f.userActivate();  // the system activates it
            if (c.when == When::ActivatedAfterAMove) {
                f.setBounds(5, 7, f.width(), f.height());  // the user moves it
                f.userActivate();                          // and comes back to it
            }
            placed = f.bounds();
            f.userClose();
        });
        rig.pick(rig.tray().aBOUT1);
        EXPECT_EQ(placed, c.expected);
    }
}

TEST_F(About, PictureButtonOpensTheSocialPageThenCloses) {
    start();
    whileShown([](Tfabout& a) { ui::test::click(a.XiButton1); });
    pick(tray().aBOUT1);
    EXPECT_EQ(desk.opened, (std::vector<std::string>{ProgramOptions{}.socialPage}));
    EXPECT_FALSE(about().visible());
    EXPECT_NE(ProgramOptions{}.socialPage.find(".example/"), std::string::npos);
}

TEST_F(About, MenuDoesNothingWhileItShows) {
    start();
    int shown = 0;
    whileShown([&](Tfabout& a) {
        ++shown;
        pick(tray().aBOUT1);  // the tray menu still works during the modal loop
        a.userClose();
    });
    pick(tray().aBOUT1);
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace veltrum::test
