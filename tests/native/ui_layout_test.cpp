// Alignment and scrolling.
#include <gtest/gtest.h>

#include "support/headless_backend.h"

namespace veltrum::ui::test {
namespace {

// Checks how aligned controls divide their parent's area and how a scroll box stacks, scrolls and
// hit-tests its rows. Both tests change sizes, visibility or the set of children and read the
// bounds straight afterwards, so layout has to be up to date without a separate call.
TEST(Layout, TopBottomAndClientShareTheParent) {
    HeadlessApp headless;
    Form f("f");
    Panel header(&f, "header"), footer(&f, "footer"), body(&f, "body");
    f.setClientSize({745, 487});
    // Alignment replaces the width of 10 and keeps the height. The footer's top is thus 487 - 40 =
    // 447, and the body gets 33 to 447.
    header.setBounds(0, 0, 10, 33);
    header.setAlign(Align::Top);
    footer.setBounds(0, 0, 10, 40);
    footer.setAlign(Align::Bottom);
    body.setAlign(Align::Client);
    EXPECT_EQ(header.bounds(), (Rect{0, 0, 745, 33}));
    EXPECT_EQ(footer.bounds(), (Rect{0, 447, 745, 487}));
    EXPECT_EQ(body.bounds(), (Rect{0, 33, 745, 447}));

    f.setClientSize({600, 400});
    EXPECT_EQ(footer.bounds(), (Rect{0, 360, 600, 400}));
    EXPECT_EQ(body.bounds(), (Rect{0, 33, 600, 360}));

    header.setVisible(false);
    EXPECT_EQ(body.bounds(), (Rect{0, 0, 600, 360}));
    footer.setBounds(0, 0, 600, 60);  // a taller footer
    EXPECT_EQ(footer.bounds(), (Rect{0, 340, 600, 400}));
    EXPECT_EQ(body.bounds(), (Rect{0, 0, 600, 340}));
}

TEST(Layout, ScrollBoxStacksRowsAndScrolls) {
    HeadlessApp headless;
    Form f("f");
    f.setClientSize({743, 414});
    f.show();
    ScrollBox box(&f, "box");
    box.setAlign(Align::Client);
    std::vector<std::unique_ptr<Panel>> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(std::make_unique<Panel>(&box, "panel106" + std::to_string(i)));
        rows.back()->setBounds(0, 0, 100, 70);
        rows.back()->setAlign(Align::Top);
    }
    EXPECT_EQ(rows[3]->bounds(), (Rect{0, 210, 743, 280}));
    EXPECT_EQ(box.contentHeight(), 700);

    box.userWheel(-120);  // towards the user: down
    EXPECT_EQ(box.scrollY(), 40);
    EXPECT_EQ(rows[3]->rectInForm(), (Rect{0, 170, 743, 240}));
    box.scrollTo(10000);
    // Scrolling stops where the last row meets the bottom edge: 700 - 414 = 286. Three notches up
    // at 40 each then leave 166.
    EXPECT_EQ(box.scrollY(), 700 - 414);
    box.userWheel(3 * 120);
    EXPECT_EQ(box.scrollY(), 700 - 414 - 120);

    // A click lands on the row under the point, scrolled.
    int clicked = -1;
    for (int i = 0; i < 10; ++i) rows[i]->onClick = [&clicked, i] { clicked = i; };
    clickAt(f, {50, 10});
    // The point's y of 10 plus the scroll of 166 is 176 in the content, and 176 / 70 gives row 2.
    EXPECT_EQ(clicked, (700 - 414 - 120 + 10) / 70);

    rows.erase(rows.begin(), rows.begin() + 5);  // freed rows leave the stack
    EXPECT_EQ(rows[0]->bounds(), (Rect{0, 0, 743, 70}));
    // Five rows need 350 of the 414 available, so the old offset of 166 must fall back to 0.
    EXPECT_EQ(box.scrollY(), 0);
}

}  // namespace
}  // namespace veltrum::ui::test
