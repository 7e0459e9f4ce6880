// The maker's product list: reading the stored file, the panels, the links, and the fetch at
// start-up with what becomes of oaps.dat and the tray menu item in each outcome.
#include <gtest/gtest.h>

#include "info/our_apps_form.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

constexpr const char* kList = "C:\\Prog\\oaps.dat";
constexpr const char* kAddress = "https://pemberlo.example/oapps/oapps.dat";

// The products a list file shows: slot number and name, top to bottom.
using Shown = std::vector<std::pair<int, std::string>>;

// The visible panels in the order they stack, with the name each shows.
Shown shownBy(TfOurApps& w) {
    std::vector<std::tuple<int, int, std::string>> rows;  // top, slot, name
    for (int n = 1; n <= kProductSlots; ++n) {
        auto& s = w.slot(n);
        if (s.panel.visible()) rows.emplace_back(s.panel.top(), n, s.name.caption());
    }
    std::sort(rows.begin(), rows.end());
    Shown out;
    int expectedTop = 0;
    for (auto& [top, n, name] : rows) {
        EXPECT_EQ(top, expectedTop) << "slot " << n << " stacks without a gap";
        expectedTop = top + 209;
        out.emplace_back(n, name);
    }
    return out;
}

struct OurApps : ::testing::Test, ProgramRig {
    TfOurApps& apps() { return *program->fOurApps; }
    Shown shown() { return shownBy(apps()); }
    // The tray menu shows the item (the menu computes it each time it opens).
    bool menuOffersTheList() {
        tray().popupAPopup();
        return tray().OurApps1.visible;
    }
    // Lets the loop run what a worker handed back.
    void dispatch() { settle(); }
};

const std::string kStoredList =
    "[img]\r\ns1=1\r\ns2=1\r\n[title]\r\nN1=Alpha\r\nN2=Beta\r\n[txt]\r\nT1=First\r\nT2=Second\r\n"
    "[link]\r\nL1=https://a.example/\r\nL2=http://b.example/\r\n";

TEST(OurAppsList, SlotsFromTheStoredFile) {
    const struct {
        const char* what;
        std::string file;
        Shown expected;
    } cases[] = {
        {"only s3 set: the third product, at the top",
         "[img]\ns3=1\n[title]\nN3=Gamma\nN1=Alpha\n", {{3, "Gamma"}}},
        {"s1 = 2 stays hidden: only 1 shows a slot",
         "[img]\ns1=2\ns2=1\n[title]\nN1=Alpha\nN2=Beta\n", {{2, "Beta"}}},
        {"a tenth product is ignored",
         "[img]\ns9=1\ns10=1\n[title]\nN9=Ninth\nN10=Tenth\n", {{9, "Ninth"}}},
        {"not a whole number counts as 0", "[img]\ns1=one\ns2= 1 \n[title]\nN2=B\n", {{2, "B"}}},
        {"all nine stack in slot order",
         "[img]\ns1=1\ns2=1\ns3=1\ns4=1\ns5=1\ns6=1\ns7=1\ns8=1\ns9=1\n",
         {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}}},
        {"an empty file shows nothing", "", {}},
    };
    for (const auto& c : cases) {
        ProgramRig rig;
        rig.desk.files.files[kList] = c.file;
        rig.start();
        EXPECT_EQ(shownBy(*rig.program->fOurApps), c.expected) << c.what;
    }
}

TEST_F(OurApps, ShownSlotWithEmptyTitleStillOpensItsLink) {
    desk.files.files[kList] = "[img]\r\ns4=1\r\n[link]\r\nL4=https://d.example/page\r\n";
    start();
    EXPECT_EQ(shown(), (Shown{{4, ""}}));
    EXPECT_EQ(apps().slot(4).text.caption(), "");
    pick(tray().OurApps1);
    EXPECT_TRUE(apps().visible());
    EXPECT_FALSE(apps().isModal());
    ui::test::click(apps().slot(4).button);
    EXPECT_EQ(desk.opened, (std::vector<std::string>{"https://d.example/page"}));
    EXPECT_TRUE(apps().visible()) << "the window stays open";
}

TEST_F(OurApps, LearnMoreOpensOnlyWebAddresses) {
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://a.example/x", true},     {"http://a.example", true},
        {"HTTPS://A.EXAMPLE/", true},      {"", false},
        {"C:\\Windows\\notepad.exe", false}, {"file:///C:/Windows/notepad.exe", false},
        {"cmd.exe", false},                {"javascript:alert(1)", false},
        {"https://", false},               {"http:///etc", false},
        {"\\\\server\\share\\x.exe", false}, {"https://a.example/ x.exe", false},
        {"ftp://a.example/", false},       {"https:a.example", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWebLink(c.link), c.opens) << c.link;
    }
    desk.files.files[kList] = "[img]\r\ns1=1\r\ns2=1\r\n[link]\r\nL1=C:\\Windows\\notepad.exe\r\n"
                              "L2=https://b.example/\r\n";
    start();
    pick(tray().OurApps1);
    ui::test::click(apps().slot(1).button);
    ui::test::click(apps().slot(2).button);
    EXPECT_EQ(desk.opened, (std::vector<std::string>{"https://b.example/"}));
}

TEST_F(OurApps, CloseButtonAndEscHideTheWindow) {
    desk.files.files[kList] = kStoredList;
    start();
    const struct {
        const char* what;
        std::function<void(TfOurApps&)> user;
    } cases[] = {
        {"关闭", [](TfOurApps& w) { ui::test::click(w.XiButton9); }},
        {"Esc", [](TfOurApps& w) { ui::test::pressKey(w, ui::keys::kEscape); }},
    };
    for (const auto& c : cases) {
        pick(tray().OurApps1);
        ASSERT_TRUE(apps().visible());
        c.user(apps());
        EXPECT_FALSE(apps().visible()) << c.what;
        EXPECT_FALSE(headless.app.terminated()) << c.what;
    }
    EXPECT_EQ(apps().XiButton9.caption(), "关闭");
    EXPECT_EQ(apps().caption(), "Pemberlo软件");
}

TEST_F(OurApps, EachWheelStepScrollsEightPixels) {
    desk.files.files[kList] = "[img]\ns1=1\ns2=1\ns3=1\ns4=1\ns5=1\n";  // 1045 pixels of panels
    start();
    pick(tray().OurApps1);
    apps().userMouseWheel(-120);  // one step towards the user: down
    EXPECT_EQ(apps().scb.scrollY(), 8);
    apps().userMouseWheel(-360);
    EXPECT_EQ(apps().scb.scrollY(), 32);
    apps().userMouseWheel(120);
    EXPECT_EQ(apps().scb.scrollY(), 24);
    apps().userMouseWheel(1200);
    EXPECT_EQ(apps().scb.scrollY(), 0) << "within the scroll range";
}

TEST_F(OurApps, ANarrowWindowScrollsThePanelsSideways) {
    desk.files.files[kList] = "[img]\ns1=1\ns2=1\n[link]\nL1=https://a.example/one\n";
    start();
    pick(tray().OurApps1);
    ui::ScrollBox& box = apps().scb;
    EXPECT_FALSE(box.horizontalBar()) << "the window's own size shows the panels whole";
    EXPECT_EQ(box.scrollX(), 0);

    apps().setClientSize({400, 300});  // the user makes it smaller
    EXPECT_TRUE(box.horizontalBar());
    EXPECT_TRUE(box.verticalBar());
    // The panels keep the width of their text (16 + 657, and 16 again at the right).
    EXPECT_EQ(apps().slot(1).panel.width(), 689);
    EXPECT_EQ(apps().slot(1).separator.width(), 689);
    box.scrollXTo(1000);
    EXPECT_EQ(box.scrollX(), 689 - 400) << "up to the right edge";
    box.scrollXTo(100);
    const Rect button = apps().slot(1).button.rectInForm();
    EXPECT_EQ(button.left, 16 - 100);
    // A click where the button shows now opens its link; where it showed before, nothing.
    const int y = button.top + 10;
    ui::test::clickAt(apps(), {100, y});
    EXPECT_TRUE(desk.opened.empty());
    ui::test::clickAt(apps(), {30, y});
    EXPECT_EQ(desk.opened, (std::vector<std::string>{"https://a.example/one"}));

    apps().setClientSize({800, 606});  // wide again: no sideways scrolling left
    EXPECT_FALSE(box.horizontalBar());
    EXPECT_EQ(box.scrollX(), 0);
    EXPECT_EQ(apps().slot(1).panel.width(), 800);
}

TEST_F(OurApps, StartUpShowsTheStoredListAndDoesNotWaitForTheNetwork) {
    desk.files.files[kList] = kStoredList;
    start();
    // The program is up with the fetch still under way.
    ASSERT_EQ(desk.internet.requests.size(), 1u);
    EXPECT_EQ(desk.internet.requests[0]->address, kAddress);
    EXPECT_TRUE(desk.internet.waiting());
    EXPECT_TRUE(tray().cti.visible());
    EXPECT_EQ(shown(), (Shown{{1, "Alpha"}, {2, "Beta"}}));
    EXPECT_EQ(apps().slot(1).text.caption(), "First");
    EXPECT_TRUE(menuOffersTheList());
    // The menu works meanwhile.
    pick(tray().OurApps1);
    EXPECT_TRUE(apps().visible());
}

TEST(OurAppsFetch, OutcomesOfTheFetch) {
    const std::string fresh = "[img]\r\ns3=1\r\n[title]\r\nN3=Gamma\r\n";
    const struct {
        const char* what;
        bool stored;                       // an earlier run left kStoredList
        std::function<void(FakeInternet&)> server;
        std::string file;                  // oaps.dat afterwards, "<none>" when missing
        Shown shown;
        bool menuItem;
    } cases[] = {
        {"200 with a list replaces the stored one", true,
         [&](FakeInternet& n) { n.answer(200, fresh); }, fresh, {{3, "Gamma"}}, true},
        {"200 with a list, nothing stored before", false,
         [&](FakeInternet& n) { n.answer(200, fresh); }, fresh, {{3, "Gamma"}}, true},
        {"404 with a page keeps the stored list", true,
         [](FakeInternet& n) { n.answer(404, "<html>Not Found</html>"); }, kStoredList,
         {{1, "Alpha"}, {2, "Beta"}}, true},
        {"404 with nothing stored stores nothing", false,
         [](FakeInternet& n) { n.answer(404, "<html>Not Found</html>"); }, "<none>", {}, false},
        {"200 with an empty body empties the list", true,
         [](FakeInternet& n) { n.answer(200, ""); }, "", {}, true},
        {"refused keeps the stored list", true, [](FakeInternet& n) { n.refuse(); }, kStoredList,
         {{1, "Alpha"}, {2, "Beta"}}, true},
        {"refused with nothing stored", false, [](FakeInternet& n) { n.refuse(); }, "<none>", {},
         false},
        {"never answers: the stored list stays", true, [](FakeInternet&) {}, kStoredList,
         {{1, "Alpha"}, {2, "Beta"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig rig;
        if (c.stored) rig.desk.files.files[kList] = kStoredList;
        rig.start();
        c.server(rig.desk.internet);
        rig.settle();
        EXPECT_EQ(rig.file(kList), c.file);
        EXPECT_EQ(shownBy(*rig.program->fOurApps), c.shown);
        rig.tray().popupAPopup();
        EXPECT_EQ(rig.tray().OurApps1.visible, c.menuItem);
        EXPECT_TRUE(rig.headless.backend.messageBoxes.empty());
    }
}

TEST_F(OurApps, SuccessfulListReplacesTheFileAtomically) {
    desk.files.files[kList] = kStoredList;
    start();
    const std::string fresh = "[img]\r\ns2=1\r\n[title]\r\nN2=Beta 2\r\n";
    desk.internet.answer(200, fresh);
    EXPECT_EQ(file(kList), kStoredList) << "handed to the user-interface thread, not written yet";
    dispatch();
    EXPECT_EQ(file(kList), fresh);
    EXPECT_EQ(std::count(desk.files.writes.begin(), desk.files.writes.end(), kList), 1);
    // A panel shown from the stored list hides when the fresh one no longer lists it.
    EXPECT_EQ(shown(), (Shown{{2, "Beta 2"}}));
}

TEST_F(OurApps, RefusedWriteKeepsTheOldFileAndShowsTheErrorOnce) {
    desk.files.files[kList] = kStoredList;
    desk.files.readOnly.insert(kList);
    start();
    desk.internet.answer(200, "[img]\r\ns3=1\r\n");
    dispatch();
    dispatch();
    EXPECT_EQ(file(kList), kStoredList);
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, "Unable to write to C:\\Prog\\oaps.dat");
    EXPECT_EQ(shown(), (Shown{{1, "Alpha"}, {2, "Beta"}}));
}

TEST_F(OurApps, ExitWhileTheFetchWaitsCancelsIt) {
    start();
    ASSERT_TRUE(desk.internet.waiting());
    pick(tray().Close1);
    EXPECT_TRUE(headless.app.terminated());
    program.reset();  // the windows go at the end of the program
    EXPECT_TRUE(desk.internet.requests[0]->cancelled);
    EXPECT_FALSE(desk.files.exists(kList));
}

TEST_F(OurApps, ResultArrivingAfterTheWindowIsGoneIsDropped) {
    start();
    desk.internet.answer(200, "[img]\r\ns1=1\r\n");  // handed back, not yet run
    program.reset();
    settle();
    EXPECT_FALSE(desk.files.exists(kList));
}

TEST_F(OurApps, HiddenGoButtonFetchesAgain) {
    start();
    desk.internet.refuse();
    dispatch();
    apps().Button1Click();
    ASSERT_EQ(desk.internet.requests.size(), 2u);
    desk.internet.answer(200, "[img]\r\ns5=1\r\n[title]\r\nN5=Epsilon\r\n");
    dispatch();
    EXPECT_EQ(shown(), (Shown{{5, "Epsilon"}}));
    EXPECT_TRUE(menuOffersTheList());
}

TEST_F(OurApps, ResultOfAReplacedFetchIsIgnored) {
    start();
    desk.internet.answer(200, "[img]\r\ns1=1\r\n[title]\r\nN1=Old\r\n");  // handed back
    apps().Button1Click();  // a new fetch before the loop ran the old result
    dispatch();
    EXPECT_FALSE(desk.files.exists(kList)) << "the old result is not stored";
    EXPECT_TRUE(desk.internet.waiting()) << "the new fetch goes on";
    desk.internet.answer(200, "[img]\r\ns2=1\r\n[title]\r\nN2=New\r\n");
    dispatch();
    EXPECT_EQ(shown(), (Shown{{2, "New"}}));
}

TEST(ProductListAddress, WebSiteFollowedByThePath) {
    EXPECT_EQ(productListAddress("https://pemberlo.example"), kAddress);
    EXPECT_EQ(productListAddress("http://127.0.0.1:8080/"), "http://127.0.0.1:8080/oapps/oapps.dat");
}

}  // namespace
}  // namespace veltrum::test
