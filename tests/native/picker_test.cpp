// The window picker inside the whole program: the rows it shows, choosing a row from the options
// dialog, the rebuild at every opening, the locate display, the folder button, Esc and the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picker/picker_form.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

using Info = FakePrograms::Info;
using Row = TFselectWindow::Row;
constexpr uint32_t kBlue = 0xFF0000FFu;

struct PickerRig : ProgramRig {
    TFselectWindow& picker() { return *program->FselectWindow; }
    FakePrograms& programs() { return desk.programs; }

    // A window of another program with an icon; its executable is C:\Apps\<name>.exe.
    WindowHandle app(const std::string& title, Rect r = {100, 100, 900, 700}, uint32_t pid = 50,
                     ShowState state = ShowState::Normal) {
        programs().processPaths[pid] = "C:\\Apps\\app" + std::to_string(pid) + ".exe";
        return programs().addWindow(
            r, {.title = title, .pid = pid, .state = state, .icon = solidIcon({32, 32}, kBlue)});
    }

    // The options dialog opened from the tray, as the user opens it.
    void openOptions() {
        pick(tray().Setcursorarea1);
        fmain().userActivate();
    }
    // What the user does while the picker is open; the test's checks run in there too.
    void inPicker(std::function<void(TFselectWindow&)> user) {
        headless.backend.onModal(picker(), [user](ui::Form& f) {
            user(static_cast<TFselectWindow&>(f));
        });
    }
    // The rows the user sees, by their title's hint (the title as the window has it).
    static std::vector<std::string> shownTitles(const TFselectWindow& p) {
        std::vector<std::string> titles;
        for (const auto& r : p.rows()) {
            if (r->panel->showing()) titles.push_back(r->title->hint());
        }
        return titles;
    }
    static Row& shownRow(const TFselectWindow& p, const std::string& title) {
        for (const auto& r : p.rows()) {
            if (r->panel->showing() && r->title->hint() == title) return *r;
        }
        ADD_FAILURE() << "no row for " << title;
        return *p.rows().front();
    }
};

struct Picker : ::testing::Test, PickerRig {};

TEST_F(Picker, RowsOfferTheApplicationWindowsWithIconTitlePathAndState) {
    start();
    app("my editor", {10, 20, 810, 620}, 77);
    app("Big Viewer", {-8, -8, 1928, 1048}, 78, ShowState::Maximized);
    app("Tiny", {0, 0, 10, 10});
    app("Program Manager", {0, 0, 1920, 1080});
    programs().addWindow({0, 0, 400, 300}, {.title = "No icon anywhere", .pid = 79});
    // The options dialog of this very program, open while the picker builds.
    programs().addWindow({0, 0, 577, 533}, {.title = "Nardeko工具",
                                            .pid = programs().ownPid,
                                            .icon = solidIcon({32, 32}, kBlue)});
    programs().addWindow({0, 0, 300, 300}, {.title = "Hidden", .icon = solidIcon({32, 32}, kBlue)},
                         false);
    // Visible to the system, kept from the user's sight: another virtual desktop's window.
    programs().addWindow({0, 0, 800, 600}, {.title = "Elsewhere",
                                            .pid = 80,
                                            .icon = solidIcon({32, 32}, kBlue),
                                            .cloaked = true});
    openOptions();
    bool looked = false;
    inPicker([&](TFselectWindow& p) {
        looked = true;
        EXPECT_EQ(shownTitles(p), (std::vector<std::string>{"Big Viewer", "my editor"}));
        EXPECT_TRUE(p.Panel2.showing()) << "the footer with its close button";
        EXPECT_TRUE(p.scrollBox()->showing());
        const Row& r = shownRow(p, "my editor");
        EXPECT_EQ(r.title->caption(), "MY EDITOR");
        EXPECT_EQ(r.title->bounds(), (Rect{60, 13, 660, 26}));
        EXPECT_EQ(r.path->caption(), "C:\\Apps\\app77.exe");
        EXPECT_EQ(r.state->caption(), "Normal ( 10, 20, 810, 620 )");
        EXPECT_EQ(shownRow(p, "Big Viewer").state->caption(), "Maximized ( -8, -8, 1928, 1048 )");
        EXPECT_EQ(r.icon->picture().width(), 32);
        EXPECT_EQ(r.icon->picture().row(0)[0], kBlue);
        EXPECT_EQ(r.panel->height(), 70);
        EXPECT_EQ(r.panel->name(), "panel106" + std::to_string(r.index));
        EXPECT_EQ(r.locate->name(), "ZapriOknol110" + std::to_string(r.index));
        EXPECT_EQ(r.locate->bounds(), (Rect{645, 12, 675, 36}));
        EXPECT_EQ(r.folder->bounds(), (Rect{680, 12, 710, 36}));
        EXPECT_EQ(r.folder->glyph, p.Image2.picture());
        EXPECT_EQ(r.locate->glyph, p.Image3.picture());
        // An accepted window without any icon keeps an invisible row.
        const auto hidden = std::count_if(p.rows().begin(), p.rows().end(), [](const auto& x) {
            return !x->panel->visible() && x->title->hint() == "No icon anywhere";
        });
        EXPECT_EQ(hidden, 1);
        p.XiButton1.userClick();
    });
    ui::test::click(fmain().XiButton5);
    EXPECT_TRUE(looked);
    EXPECT_FALSE(picker().visible());
    EXPECT_EQ(config().targetWindow, 0u) << "closed without a choice";
    EXPECT_EQ(fmain().Label1.caption(), "");
}

TEST_F(Picker, AClickOnAnyChoosingElementChoosesTheRowsWindow) {
    const std::vector<std::pair<const char*, std::function<ui::Control&(Row&)>>> elements = {
        {"row body", [](Row& r) -> ui::Control& { return *r.body; }},
        {"icon", [](Row& r) -> ui::Control& { return *r.icon; }},
        {"title", [](Row& r) -> ui::Control& { return *r.title; }},
        {"path", [](Row& r) -> ui::Control& { return *r.path; }},
        {"state", [](Row& r) -> ui::Control& { return *r.state; }},
    };
    for (const auto& [what, element] : elements) {
        SCOPED_TRACE(what);
        PickerRig rig;
        rig.start();
        rig.app("Alpha", {0, 0, 500, 500}, 60);
        const WindowHandle beta = rig.app("Beta", {50, 60, 850, 660}, 61);
        rig.programs().executableIcons["C:\\Apps\\app61.exe"] = solidIcon({32, 32}, 0xFF00FF00u);
        rig.openOptions();
        rig.inPicker([&](TFselectWindow& p) { ui::test::click(element(shownRow(p, "Beta"))); });
        ui::test::click(rig.fmain().XiButton5);
        EXPECT_FALSE(rig.picker().visible());
        EXPECT_EQ(rig.picker().WindowChosen, 1);
        EXPECT_EQ(rig.config().targetWindow, beta);
        EXPECT_EQ(rig.fmain().Label1.caption(), "C:\\Apps\\app61.exe");
        EXPECT_EQ(rig.fmain().Label1.hint(), "C:\\Apps\\app61.exe");
        ASSERT_EQ(rig.fmain().Image100.picture().width(), 32);
        EXPECT_EQ(rig.fmain().Image100.picture().colorAt(16, 16), ui::rgb(0, 255, 0))
            << "the executable's icon";
        EXPECT_FALSE(rig.fmain().RB3.checked()) << "choosing does not check the box";
    }
}

TEST_F(Picker, TheButtonsOfARowDoNotChoose) {
    start();
    app("Alpha", {0, 0, 500, 500}, 60);
    openOptions();
    inPicker([&](TFselectWindow& p) {
        ui::test::click(*shownRow(p, "Alpha").folder);
        EXPECT_TRUE(p.visible());
        EXPECT_EQ(programs().shownInFolder, (std::vector<std::string>{"C:\\Apps\\app60.exe"}));
        ui::test::click(*shownRow(p, "Alpha").locate);
        EXPECT_TRUE(p.visible());
        ui::test::typeChar(p, 27);
    });
    ui::test::click(fmain().XiButton5);
    EXPECT_EQ(picker().WindowChosen, 0);
    EXPECT_EQ(config().targetWindow, 0u);
}

TEST_F(Picker, EveryOpeningListsTheWindowsOpenNow) {
    start();
    const WindowHandle alpha = app("Alpha", {0, 0, 500, 500}, 60);
    const WindowHandle gone = app("Gone soon", {0, 0, 500, 500}, 62);
    openOptions();
    inPicker([&](TFselectWindow& p) { ui::test::click(*shownRow(p, "Alpha").body); });
    ui::test::click(fmain().XiButton5);
    ASSERT_EQ(config().targetWindow, alpha);

    // An application started and one closed since the first opening.
    const WindowHandle later = app("Later", {0, 0, 500, 500}, 63);
    desk.closeWindow(gone);
    inPicker([&](TFselectWindow& p) {
        EXPECT_EQ(shownTitles(p), (std::vector<std::string>{"Alpha", "Later"}));
        EXPECT_EQ(p.WindowChosen, 0);
        p.XiButton1.userClick();
    });
    ui::test::click(fmain().XiButton5);
    EXPECT_EQ(config().targetWindow, alpha) << "closing without a choice keeps the target";
    EXPECT_EQ(fmain().Label1.caption(), "C:\\Apps\\app60.exe");

    inPicker([&](TFselectWindow& p) { ui::test::click(*shownRow(p, "Later").title); });
    ui::test::click(fmain().XiButton5);
    EXPECT_EQ(config().targetWindow, later);
}

TEST_F(Picker, ClosedWithoutAChoiceAfterTheTargetClosedEmptiesTheLabel) {
    start();
    const WindowHandle alpha = app("Alpha", {0, 0, 500, 500}, 60);
    app("Beta", {0, 0, 500, 500}, 61);
    openOptions();
    inPicker([&](TFselectWindow& p) { ui::test::click(*shownRow(p, "Alpha").body); });
    ui::test::click(fmain().XiButton5);
    ASSERT_EQ(fmain().Label1.caption(), "C:\\Apps\\app60.exe");
    desk.closeWindow(alpha);
    inPicker([&](TFselectWindow& p) { ui::test::typeChar(p, 27); });
    ui::test::click(fmain().XiButton5);
    EXPECT_EQ(fmain().Label1.caption(), "");
    EXPECT_EQ(fmain().Image100.picture().width(), 32) << "a stand-in picture";
}

// The build lets pending messages run (every few rows); the picker's activation among them does
// not build again.
TEST_F(Picker, AnActivationDuringTheBuildLeavesOneWholeList) {
    start();
    std::vector<std::string> titles;
    for (int i = 0; i < kRowsBetweenMessages; ++i) {
        titles.push_back("Alpha " + std::to_string(i));
        app(titles.back(), {0, 0, 500, 500}, 50 + i);
    }
    titles.push_back("Beta");
    app("Beta", {0, 0, 500, 500}, 61);
    titles.push_back("Gamma");
    app("Gamma", {0, 0, 500, 500}, 62);
    openOptions();
    int activations = 0;
    bool duringBuild = false;
    headless.backend.post([&] {
        ++activations;
        duringBuild = !picker().Panel2.visible();
        picker().userActivate();
    });
    inPicker([&](TFselectWindow& p) {
        EXPECT_EQ(activations, 1);
        EXPECT_TRUE(duringBuild) << "the activation came while the list was being built";
        EXPECT_EQ(shownTitles(p), titles);
        EXPECT_EQ(p.rows().size(), titles.size());
        EXPECT_TRUE(p.scrollBox()->showing());
        EXPECT_TRUE(p.Panel2.showing());
        ui::test::click(*shownRow(p, "Alpha 2").state);  // a row in view
    });
    ui::test::click(fmain().XiButton5);
    EXPECT_EQ(fmain().Label1.caption(), "C:\\Apps\\app52.exe");
}

// Twenty windows, each with an icon of its own colour, and one at the seventh place of the order
// with no icon anywhere: six rows fit in view (70 pixels each, 414 pixels of list).
struct PickerIcons : ::testing::Test, PickerRig {
    std::map<std::string, uint32_t> colours;  // by title
    std::map<WindowHandle, std::string> titles;

    void SetUp() override {
        start();
        for (int i = 0; i < 20; ++i) {
            char title[16];
            std::snprintf(title, sizeof title, "Window %02d", i);
            const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(0x0A1020 * (i + 1));
            colours[title] = colour;
            programs().processPaths[60 + i] = "C:\\Apps\\app" + std::to_string(60 + i) + ".exe";
            titles[programs().addWindow({0, 0, 500, 500}, {.title = title,
                                                           .pid = static_cast<uint32_t>(60 + i),
                                                           .icon = solidIcon({32, 32}, colour)})] =
                title;
        }
        programs().processPaths[90] = "C:\\Apps\\bare.exe";
        titles[programs().addWindow({0, 0, 500, 500}, {.title = "Window 06 bare", .pid = 90})] =
            "Window 06 bare";
        openOptions();
    }
    static const ui::ScrollBox& box(const TFselectWindow& p) { return *p.scrollBox(); }
    static bool inView(const TFselectWindow& p, const Row& r) {
        const Rect b = r.panel->bounds();
        return r.panel->showing() && b.top < box(p).scrollY() + box(p).viewHeight() &&
               b.bottom > box(p).scrollY();
    }
    // The row's icon as it would be painted: its window's colour, or 0 for a blank picture.
    static uint32_t iconShown(const Row& r) {
        const ui::Bitmap& pic = r.icon->picture();
        return pic.width() == 32 ? pic.row(16)[16] : 0;
    }
    // Every row in view shows its own window's icon; the titles of the rows in view.
    std::vector<std::string> checkRowsInView(const TFselectWindow& p) {
        std::vector<std::string> seen;
        for (const auto& r : p.rows()) {
            if (!inView(p, *r)) continue;
            seen.push_back(r->title->hint());
            EXPECT_EQ(iconShown(*r), colours[r->title->hint()]) << r->title->hint();
        }
        return seen;
    }
    std::vector<std::string> asked() const {
        std::vector<std::string> out;
        for (const WindowHandle w : desk.programs.windowIconsAsked) out.push_back(titles.at(w));
        return out;
    }
};

TEST_F(PickerIcons, RowsBelowTheFoldGetTheirIconsAfterThePickerShows) {
    inPicker([&](TFselectWindow& p) {
        EXPECT_TRUE(p.Panel2.showing()) << "the picker shows with its list";
        EXPECT_EQ(checkRowsInView(p), (std::vector<std::string>{"Window 00", "Window 01", "Window 02",
                                                                "Window 03", "Window 04", "Window 05"}));
        EXPECT_EQ(asked().size(), 6u) << "only the rows in view were read before the showing";
        EXPECT_EQ(p.rows().size(), 21u) << "every row has its place and its texts";
        EXPECT_EQ(p.rows()[15]->title->caption(), "WINDOW 14");
        EXPECT_TRUE(p.fillingIcons());

        headless.backend.advance(kIconStepMs * 10);
        EXPECT_FALSE(p.fillingIcons());
        EXPECT_EQ(asked().size(), 21u);
        std::vector<std::string> shown;
        for (const auto& r : p.rows()) {
            if (!r->panel->showing()) continue;
            shown.push_back(r->title->hint());
            EXPECT_EQ(iconShown(*r), colours[r->title->hint()]) << r->title->hint();
        }
        EXPECT_EQ(shown.size(), 20u) << "the window without any icon keeps an invisible row";
        EXPECT_EQ(box(p).contentHeight(), 20 * 70);
        EXPECT_EQ(checkRowsInView(p).front(), "Window 00") << "the view did not move";
        p.XiButton1.userClick();
    });
    ui::test::click(fmain().XiButton5);
}

// A row that comes into view before the timer reached it gets its icon as the list moves, before
// anything is painted: by the wheel, the scroll bar to the end, and back.
TEST_F(PickerIcons, ARowScrolledIntoViewGetsItsIconAtOnce) {
    inPicker([&](TFselectWindow& p) {
        ASSERT_TRUE(p.fillingIcons());
        p.userMouseWheel(-120 * 30);  // 240 pixels: rows 3 to 9 of the order in view
        auto seen = checkRowsInView(p);
        EXPECT_EQ(seen.front(), "Window 03");
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "Window 06 bare"), 0)
            << "the row without an icon is hidden as it comes into view";
        EXPECT_EQ(seen.back(), "Window 09");

        p.scrollBox()->scrollTo(100000);  // the scroll bar dragged to the end
        seen = checkRowsInView(p);
        EXPECT_EQ(seen.back(), "Window 19");
        const int atEnd = box(p).scrollY();
        const std::string firstInView = seen.front();
        // The timer fills the rows between; the rows in view stay where they are.
        headless.backend.advance(kIconStepMs * 10);
        EXPECT_FALSE(p.fillingIcons());
        EXPECT_EQ(checkRowsInView(p).front(), firstInView);
        EXPECT_EQ(box(p).scrollY(), atEnd);
        p.XiButton1.userClick();
    });
    ui::test::click(fmain().XiButton5);
}

// A row without any icon found above the view once the user went further down: the rows in view
// stay where the user sees them.
TEST_F(PickerIcons, AHiddenRowAboveTheViewLeavesTheRowsInViewInPlace) {
    inPicker([&](TFselectWindow& p) {
        // The rows at places 10 to 15 in view, the one without an icon at place 7 above them.
        p.scrollBox()->scrollTo(10 * 70);
        const auto before = checkRowsInView(p);
        ASSERT_EQ(before.front(), "Window 09");
        const int y = box(p).scrollY();
        headless.backend.advance(kIconStepMs * 10);
        EXPECT_EQ(checkRowsInView(p), before);
        EXPECT_EQ(box(p).scrollY(), y - 70);
        p.XiButton1.userClick();
    });
    ui::test::click(fmain().XiButton5);
}

TEST_F(PickerIcons, ClosingBeforeTheIconsAreDoneLeavesNothingRunning) {
    size_t askedAtClose = 0;
    inPicker([&](TFselectWindow& p) {
        headless.backend.advance(kIconStepMs);  // one step: six more
        askedAtClose = asked().size();
        EXPECT_EQ(askedAtClose, 12u);
        ui::test::typeChar(p, 27);
    });
    ui::test::click(fmain().XiButton5);
    EXPECT_FALSE(picker().visible());
    EXPECT_FALSE(picker().fillingIcons());
    headless.backend.advance(5000);
    EXPECT_EQ(asked().size(), askedAtClose) << "no icon is read once the picker closed";
    // The next opening builds its list again, its rows in view first.
    desk.programs.windowIconsAsked.clear();
    inPicker([&](TFselectWindow& p) {
        EXPECT_EQ(asked().size(), 6u);
        headless.backend.advance(kIconStepMs * 10);
        EXPECT_EQ(asked().size(), 21u);
        p.XiButton1.userClick();
    });
    ui::test::click(fmain().XiButton5);
}

TEST_F(Picker, OnlyEscapeClosesOtherKeysDoNothing) {
    start();
    app("Alpha", {0, 0, 500, 500}, 60);
    openOptions();
    inPicker([&](TFselectWindow& p) {
        for (const char32_t key : {U'a', U'\r', U' ', U'q'}) {
            ui::test::typeChar(p, key);
            EXPECT_TRUE(p.visible()) << static_cast<int>(key);
            EXPECT_EQ(p.modalResult(), ui::kModalNone);
        }
        ui::test::typeChar(p, 27);
    });
    ui::test::click(fmain().XiButton5);
    EXPECT_FALSE(picker().visible());
    EXPECT_EQ(headless.backend.modalShown.back(), "FselectWindow");
    // Esc as a key, where no character is made of it.
    inPicker([&](TFselectWindow& p) { ui::test::pressKey(p, ui::keys::kEscape); });
    ui::test::click(fmain().XiButton5);
    EXPECT_FALSE(picker().visible());
    EXPECT_EQ(picker().WindowChosen, 0);
}

TEST_F(Picker, RB3WithNoApplicationChosenOpensThePicker) {
    start();
    const WindowHandle alpha = app("Alpha", {0, 0, 500, 500}, 60);
    openOptions();
    int shown = 0;
    inPicker([&](TFselectWindow& p) {
        ++shown;
        ui::test::click(*shownRow(p, "Alpha").icon);
    });
    ui::test::click(fmain().RB3);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(fmain().RB3.checked());
    EXPECT_EQ(config().targetWindow, alpha);
    // With an application chosen, a click on the box only selects the mode.
    ui::test::click(fmain().RB1);
    ui::test::click(fmain().RB3);
    EXPECT_EQ(shown, 1);
}

TEST_F(Picker, WheelMovesTheListEightPixelsAStep) {
    start();
    for (int i = 0; i < 10; ++i) app("Window " + std::to_string(i), {0, 0, 500, 500}, 60 + i);
    openOptions();
    inPicker([&](TFselectWindow& p) {
        ui::ScrollBox& box = *p.scrollBox();
        ASSERT_EQ(box.contentHeight(), 700);
        p.userMouseWheel(120);
        EXPECT_EQ(box.scrollY(), 0) << "a step up at the top stays at the top";
        p.userMouseWheel(-120);
        EXPECT_EQ(box.scrollY(), 8);
        p.userMouseWheel(-360);
        EXPECT_EQ(box.scrollY(), 32);
        p.userMouseWheel(120);
        EXPECT_EQ(box.scrollY(), 24);
        p.XiButton1.userClick();
    });
    ui::test::click(fmain().XiButton5);
}

TEST_F(Picker, LocateOutlinesTheWindowForOneSecond) {
    const struct {
        Rect window;
        Rect frame;
    } cases[] = {
        {{-8, -8, 1928, 1048}, {1, 1, 1928, 1048}},  // maximised: from (1, 1)
        {{0, 5, 600, 400}, {0, 5, 600, 400}},        // only a corner at most 1, 1 moves
        {{1, 1, 300, 300}, {1, 1, 300, 300}},
        {{200, 150, 700, 550}, {200, 150, 700, 550}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window);
        PickerRig rig;
        rig.start();
        rig.app("Alpha", c.window, 60);
        rig.openOptions();
        TfRisiOkno& overlay = *rig.program->fRisiOkno;
        rig.inPicker([&](TFselectWindow& p) {
            const size_t capturesBefore = rig.desk.captures.size();
            ui::test::click(*shownRow(p, "Alpha").locate);
            EXPECT_EQ(rig.desk.captures.size(), capturesBefore + 1);
            EXPECT_EQ(rig.desk.captures.back(), (Size{1920, 1080})) << "the whole virtual screen";
            EXPECT_TRUE(overlay.visible());
            EXPECT_FALSE(overlay.OverlayIdle);
            EXPECT_EQ(overlay.FrameRect, c.frame);
            EXPECT_EQ(overlay.imagegrab.picture().colorAt(c.frame.left, c.frame.top + 20),
                      ui::colors::kRed);
            rig.headless.backend.advance(999);
            EXPECT_TRUE(overlay.visible()) << "still shown before the second is over";
            rig.headless.backend.advance(1);
            EXPECT_FALSE(overlay.visible());
            EXPECT_TRUE(overlay.OverlayIdle);
            EXPECT_TRUE(p.visible());
            ui::test::typeChar(p, 27);
        });
        ui::test::click(rig.fmain().XiButton5);
        EXPECT_EQ(rig.picker().WindowChosen, 0);
    }
}

TEST_F(Picker, LocateOnAWindowHiddenSinceTheBuildShowsNothing) {
    start();
    const WindowHandle alpha = app("Alpha", {100, 100, 600, 500}, 60);
    openOptions();
    TfRisiOkno& overlay = *program->fRisiOkno;
    inPicker([&](TFselectWindow& p) {
        desk.showWindow(alpha, false);
        ui::test::click(*shownRow(p, "Alpha").locate);
        EXPECT_FALSE(overlay.visible());
        EXPECT_TRUE(overlay.OverlayIdle);
        EXPECT_FALSE(p.locating());
        ui::test::typeChar(p, 27);
    });
    ui::test::click(fmain().XiButton5);
}

TEST_F(Picker, NoVisibleWindowLeavesTheFooterHiddenAndEscStillCloses) {
    start();
    openOptions();
    inPicker([&](TFselectWindow& p) {
        EXPECT_FALSE(p.Panel2.visible());
        EXPECT_TRUE(p.rows().empty());
        EXPECT_TRUE(p.ListPending);
        ui::test::typeChar(p, 27);
    });
    ui::test::click(fmain().XiButton5);
    EXPECT_FALSE(picker().visible());
    EXPECT_EQ(config().targetWindow, 0u);
}

// Lock to an application window: chosen through the picker, confirmed with OK, locked from the
// tray; the clip follows the window and the lock ends when the window goes.
TEST_F(Picker, ApplicationLockFollowsTheWindowAndEndsWhenItGoes) {
    const struct {
        const char* what;
        std::function<void(FakeDesktop&, WindowHandle)> loseIt;
    } endings[] = {
        {"closed", [](FakeDesktop& d, WindowHandle w) { d.closeWindow(w); }},
        {"hidden", [](FakeDesktop& d, WindowHandle w) { d.showWindow(w, false); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.what);
        PickerRig rig;
        rig.start();
        const WindowHandle w = rig.app("Editor", {200, 100, 1000, 700}, 60);
        rig.openOptions();
        rig.inPicker([&](TFselectWindow& p) { ui::test::click(*shownRow(p, "Editor").body); });
        ui::test::click(rig.fmain().RB3);
        ui::test::click(rig.fmain().XiButton4);
        ASSERT_EQ(rig.config().currentMode, kApplication);

        rig.pick(rig.tray().LockKurzor);
        rig.tick();
        EXPECT_EQ(rig.desk.clip(), (Rect{200, 100, 1000, 700}));
        rig.desk.moveWindow(w, {300, 150, 900, 650});
        rig.tick();
        EXPECT_EQ(rig.desk.clip(), (Rect{300, 150, 900, 650})) << "follows within one tick";

        ending.loseIt(rig.desk, w);
        rig.tick();
        EXPECT_FALSE(rig.engine().locked());
        EXPECT_FALSE(rig.desk.cursorConfined());
        EXPECT_EQ(rig.tray().cti.hint(), kNoSelectionHint);
        EXPECT_EQ(rig.fmain().Label1.caption(), "");
        EXPECT_FALSE(rig.fmain().RB3.checked());
    }
}

TEST_F(Picker, AMinimisedTargetFreesTheCursorUntilItIsRestored) {
    start();
    const WindowHandle w = app("Editor", {200, 100, 1000, 700}, 60);
    openOptions();
    inPicker([&](TFselectWindow& p) { ui::test::click(*shownRow(p, "Editor").body); });
    ui::test::click(fmain().RB3);
    ui::test::click(fmain().XiButton4);
    pick(tray().LockKurzor);
    tick();
    EXPECT_EQ(desk.clip(), (Rect{200, 100, 1000, 700}));
    // Minimised windows sit far off the screens: the lock waits with the cursor free.
    desk.minimizeWindow(w);
    tick();
    EXPECT_TRUE(engine().locked());
    EXPECT_FALSE(desk.cursorConfined());
    EXPECT_EQ(tray().cti.hint(), "Windows application [Locked]");
    desk.restoreWindow(w);
    tick();
    EXPECT_EQ(desk.clip(), (Rect{200, 100, 1000, 700}));
}

}  // namespace
}  // namespace veltrum::test
