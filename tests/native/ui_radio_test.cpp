// Radio buttons of the form toolkit: a group of choices that exclude each other, one tab stop
// per group, the arrow keys moving the choice through the group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_backend.h"

namespace veltrum::ui::test {
namespace {

// Two groups on one panel, a check box between them, and a group of one on the form.
struct ChoicesForm : Form {
    // Places the six radio buttons in rows of three and logs each click by name. For i = 4,
    // cursorOver, the position is 10 + 1 * 100 = 110 across and 10 + 1 * 30 = 40 down.
    ChoicesForm() : Form("ChoicesForm") {
        setClientSize({400, 200});
        panel.setBounds(0, 0, 400, 150);
        RadioButton* const all[] = {&window, &client, &monitor, &inFront, &cursorOver, &alone};
        for (int i = 0; i < 6; ++i) {
            all[i]->setBounds(10 + (i % 3) * 100, 10 + (i / 3) * 30, 90, 20);
            // b copies the pointer out of the array, which is local to the constructor and gone by
            // the time a click arrives.
            all[i]->onClick = [this, b = all[i]] { clicks.push_back(b->name()); };
        }
        box.setBounds(10, 120, 90, 20);
    }
    Panel panel{this, "panel"};
    // Declaration order is the order in which the buttons join their parent, and so the order of
    // the group. The tests for the first tab stop and for the arrow keys depend on it.
    RadioButton window{&panel, "window", 1};
    RadioButton client{&panel, "client", 1};
    CheckBox box{&panel, "box"};
    RadioButton monitor{&panel, "monitor", 1};
    RadioButton inFront{&panel, "inFront", 2};
    RadioButton cursorOver{&panel, "cursorOver", 2};
    RadioButton alone{this, "alone", 1};  // another parent: a group of its own
    std::vector<std::string> clicks;

    // The checked ones and the tab stops, as "name" lists.
    std::vector<std::string> checked() const {
        // The cast holds because names passes nothing but radio buttons. Taking a Control lets the
        // predicate use the same form as the one in tabStops.
        return names([](const Control& c) { return static_cast<const RadioButton&>(c).checked(); });
    }
    std::vector<std::string> tabStops() const {
        return names([](const Control& c) { return c.tabStop(); });
    }

private:
    // Collects names in the fixed order of the array, not in the order of clicks, so expected
    // lists must follow that order too.
    template <class Pred>
    std::vector<std::string> names(Pred pred) const {
        std::vector<std::string> out;
        const RadioButton* const all[] = {&window,  &client,     &monitor,
                                          &inFront, &cursorOver, &alone};
        for (const RadioButton* b : all) {
            if (pred(*b)) out.push_back(b->name());
        }
        return out;
    }
};

using Names = std::vector<std::string>;

// headless comes before form so that the application outlives the controls built on it.
struct Radio : ::testing::Test {
    void SetUp() override { form.show(); }
    HeadlessApp headless;
    ChoicesForm form;
};

TEST_F(Radio, AGroupIsTheButtonsOfOneParentWithOneNumber) {
    // The check box declared between client and monitor has the same parent but does not count as
    // a member.
    EXPECT_EQ(form.window.groupMembers(),
              (std::vector<RadioButton*>{&form.window, &form.client, &form.monitor}));
    EXPECT_EQ(form.cursorOver.groupMembers(),
              (std::vector<RadioButton*>{&form.inFront, &form.cursorOver}));
    EXPECT_EQ(form.alone.groupMembers(), (std::vector<RadioButton*>{&form.alone}));
    EXPECT_TRUE(form.checked().empty());
    EXPECT_EQ(form.tabStops(), (Names{"window", "inFront", "alone"}))
        << "nothing chosen: the first of each group is its tab stop";
    EXPECT_TRUE(form.box.tabStop());
}

TEST_F(Radio, AClickChoosesTheButtonAndClearsTheRestOfItsGroupOnly) {
    click(form.client);
    click(form.cursorOver);
    EXPECT_EQ(form.checked(), (Names{"client", "cursorOver"}));
    // monitor takes over from client in group 1, while cursorOver in group 2 keeps its mark.
    click(form.monitor);
    EXPECT_EQ(form.checked(), (Names{"monitor", "cursorOver"}));
    click(form.alone);
    EXPECT_EQ(form.checked(), (Names{"monitor", "cursorOver", "alone"}))
        << "the same number under another parent is another group";
    click(form.monitor);  // the chosen one again: still chosen, and told
    EXPECT_EQ(form.checked(), (Names{"monitor", "cursorOver", "alone"}));
    EXPECT_EQ(form.clicks, (Names{"client", "cursorOver", "monitor", "alone", "monitor"}));
    EXPECT_EQ(form.tabStops(), (Names{"monitor", "cursorOver", "alone"}))
        << "the chosen button is its group's one tab stop";
}

TEST_F(Radio, SetFromCodeClearsTheGroupAndRaisesNothing) {
    form.window.setChecked(true);
    form.client.setChecked(true);
    EXPECT_EQ(form.checked(), (Names{"client"}));
    EXPECT_EQ(form.tabStops(), (Names{"client", "inFront", "alone"}));
    // Unchecking from code may leave a group with no choice at all. Its tab stop then returns to
    // the first button, window, rather than staying on client.
    form.client.setChecked(false);
    EXPECT_TRUE(form.checked().empty());
    EXPECT_EQ(form.tabStops(), (Names{"window", "inFront", "alone"}));
    EXPECT_TRUE(form.clicks.empty());
}

TEST_F(Radio, ArrowsMoveTheChoiceAndTheFocusThroughTheGroupRoundItsEnds) {
    click(form.window);
    form.setFocus(form.window);
    // Drops the entry from the click that set up the start, so the count at the end covers the key
    // presses alone.
    form.clicks.clear();
    const struct {
        int key;
        const char* chosen;
    } steps[] = {
        {keys::kDown, "client"},  // the check box between is not of the group
        {keys::kRight, "monitor"}, {keys::kDown, "window"},  // round from the last to the first
        {keys::kUp, "monitor"},    {keys::kLeft, "client"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.chosen);
        pressKey(form, s.key);
        EXPECT_EQ(form.focusedControl()->name(), s.chosen);
        EXPECT_EQ(form.checked(), (Names{s.chosen}));
        // Moving the choice by key raises the same onClick as a mouse click, unlike setChecked
        // from code.
        EXPECT_EQ(form.clicks.back(), s.chosen);
        EXPECT_EQ(form.tabStops(), (Names{s.chosen, "inFront", "alone"}));
    }
    // Five key presses, five entries: the button that loses the choice raises nothing.
    EXPECT_EQ(form.clicks.size(), 5u);
}

TEST_F(Radio, ArrowsPassOverHiddenAndDisabledButtonsAndAGroupOfOneStays) {
    click(form.window);
    form.setFocus(form.window);
    // With client disabled, Down from window has to skip it and land on monitor.
    form.client.setEnabled(false);
    pressKey(form, keys::kDown);
    EXPECT_EQ(form.checked(), (Names{"monitor"}));
    // Now window is hidden and client still disabled, so the search comes all the way round to
    // monitor, which keeps both choice and focus.
    form.window.setVisible(false);
    pressKey(form, keys::kDown);
    EXPECT_EQ(form.checked(), (Names{"monitor"})) << "no other button to move to";
    EXPECT_EQ(form.focusedControl(), &form.monitor);

    // alone has the focus but was never checked. An arrow key with nowhere to go must not raise a
    // click on the focused button either.
    form.setFocus(form.alone);
    form.clicks.clear();
    pressKey(form, keys::kDown);
    EXPECT_TRUE(form.clicks.empty());
}

TEST_F(Radio, ArrowsOnOtherControlsChooseNothing) {
    click(form.window);
    // The box shares the panel with both groups, so this shows that the arrows act on the focused
    // control's group and not on neighbours under the same parent.
    form.setFocus(form.box);
    form.clicks.clear();
    pressKey(form, keys::kDown);
    pressKey(form, keys::kUp);
    EXPECT_EQ(form.checked(), (Names{"window"}));
    EXPECT_TRUE(form.clicks.empty());
}

TEST_F(Radio, TheTabStopStaysInTheGroupWhenItsButtonGoes) {
    // Held by a pointer so that it can be destroyed while the form lives on. It joins group 2
    // after inFront and cursorOver.
    auto extra = std::make_unique<RadioButton>(&form.panel, "extra", 2);
    extra->setChecked(true);
    EXPECT_FALSE(form.inFront.tabStop());
    EXPECT_TRUE(extra->tabStop());
    extra.reset();
    // Destroying the checked button took the group's only tab stop with it. inFront must take
    // over, or the Tab key could no longer reach the group.
    EXPECT_EQ(form.tabStops(), (Names{"window", "inFront", "alone"}));
}

}  // namespace
}  // namespace veltrum::ui::test
