// Event dispatch of the form toolkit: what raises events and what does not.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/headless_backend.h"

namespace veltrum::ui::test {
namespace {

// Checks which actions raise events in the form toolkit and which stay silent. The sample form
// gives its controls handlers that append to one log, clicks, and the fixture shows a fresh form
// before each test. Tests then change state from code or play the user, and compare the log, or a
// local one, with the exact sequence expected. Some tests replace the logging handlers with their
// own, for press and release, for a throwing handler and for a control freed during its click. The
// last test works without a form and drives a tray icon and its menu.
struct SampleForm : Form {
    SampleForm() : Form("SampleForm") {
        setClientSize({400, 300});
        panel.setBounds(0, 0, 400, 100);
        label.setBounds(10, 10, 100, 20);
        box.setBounds(10, 40, 120, 20);
        button.setBounds(10, 70, 75, 25);
        hotKey.setBounds(200, 10, 120, 20);
        // The lambda copies the pointer c, not the loop variable by reference, so each handler
        // still names its own control after the loop.
        for (Control* c : std::initializer_list<Control*>{&panel, &label, &box, &button, &hotKey}) {
            c->onClick = [this, c] { clicks.push_back(c->name()); };
        }
        // A change is logged under its own text, so it can't be mistaken for a click on the same
        // control, which would log "hotKey".
        hotKey.onChange = [this] { clicks.push_back("hotKey changed"); };
    }
    // Must stay ahead of label, box and button: members are built in declaration order, and those
    // three take the panel as their parent.
    Panel panel{this, "panel"};
    Label label{&panel, "label"};
    CheckBox box{&panel, "box"};
    Button button{&panel, "button"};
    HotKeyEdit hotKey{this, "hotKey"};
    std::vector<std::string> clicks;
};

// headless is declared before form, so the application exists when the form is built and is
// destroyed after it.
struct Dispatch : ::testing::Test {
    void SetUp() override { form.show(); }
    HeadlessApp headless;
    SampleForm form;
};

TEST_F(Dispatch, StateSetFromCodeRaisesNothing) {
    form.box.setChecked(true);
    form.box.setCaption("显示器 1");
    form.label.setCaption("选择: 0,0");
    form.hotKey.setHotKey(0x6049);  // Ctrl+Alt+I
    form.button.setVisible(false);
    form.button.setVisible(true);
    form.panel.setBounds(0, 0, 400, 120);
    // The log covers clicks and the hot key's change, so one empty check rules out both. The two
    // checks after it show that the silent setters did take effect.
    EXPECT_TRUE(form.clicks.empty());
    EXPECT_TRUE(form.box.checked());
    EXPECT_EQ(form.hotKey.hotKey(), 0x6049);
}

TEST_F(Dispatch, UserActionsRaiseOneEventEach) {
    click(form.box);
    EXPECT_TRUE(form.box.checked());
    click(form.box);
    EXPECT_FALSE(form.box.checked());
    click(form.label);
    click(form.button);
    form.hotKey.userSetHotKey(0x2041);
    form.hotKey.userSetHotKey(0x2041);  // the same shortcut again is no change
    // Six user actions give five entries, because the repeated shortcut adds none.
    EXPECT_EQ(form.clicks,
              (std::vector<std::string>{"box", "box", "label", "button", "hotKey changed"}));
}

TEST_F(Dispatch, HiddenOrDisabledControlsIgnoreClicks) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"box hidden", [&] { form.box.setVisible(false); }},
        {"box disabled", [&] { form.box.setEnabled(false); }},
        {"parent hidden", [&] { form.panel.setVisible(false); }},
        {"parent disabled", [&] { form.panel.setEnabled(false); }},
    };
    // All cases share one form, so each pass first undoes what the previous case hid or disabled,
    // then clears the log before preparing its own state.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        form.box.setVisible(true);
        form.box.setEnabled(true);
        form.panel.setVisible(true);
        form.panel.setEnabled(true);
        form.box.setChecked(false);
        form.clicks.clear();
        k.prepare();
        form.box.userClick();
        form.button.userClick();
        form.hotKey.userSetHotKey(0x41);
        EXPECT_FALSE(form.box.checked());
        // The log need not be empty. With only the box blocked its sibling button may still
        // answer, and the hot key sits on the form, so blocking the panel does not concern it.
        for (const std::string& c : form.clicks) {
            EXPECT_NE(c, "box");
            if (std::string(k.what).starts_with("parent")) {
                EXPECT_NE(c, "button");
            }
        }
    }
}

TEST_F(Dispatch, WindowlessClickNeedsPressAndReleaseOnTheSameControl) {
    std::vector<std::string> events;
    form.label.onMouseUp = [&](MouseButton, Point) { events.push_back("up"); };
    form.label.onClick = [&] { events.push_back("click"); };
    form.panel.onClick = [&] { events.push_back("panel click"); };

    form.label.userMouseDown(MouseButton::Left, {5, 5});
    form.label.userMouseUp(MouseButton::Left, {5, 5});
    // On a completed click the label's click handler runs before its mouse-up handler.
    EXPECT_EQ(events, (std::vector<std::string>{"click", "up"}));

    events.clear();
    form.panel.userMouseDown(MouseButton::Left, {300, 50});
    form.label.userMouseUp(MouseButton::Left, {5, 5});  // released over another control
    form.label.userMouseDown(MouseButton::Left, {5, 5});
    form.label.userMouseUp(MouseButton::Left, {500, 5});  // dragged off before release
    form.label.userMouseDown(MouseButton::Right, {5, 5});
    form.label.userMouseUp(MouseButton::Right, {5, 5});
    // Each release still reaches the label as "up", but none makes a click: the first press was on
    // the panel, the second release at x 500 lies outside the 100-wide label, and the third used
    // the right button. The panel's press makes no click either.
    EXPECT_EQ(events, (std::vector<std::string>{"up", "up", "up"}));

    events.clear();
    // Here the form finds the target from a point. x 300 is right of the panel's children, which
    // end at 130 or less, while (15, 15) falls in the label's area from (10, 10) to (110, 30).
    clickAt(form, {300, 50});  // the panel, around its children
    clickAt(form, {15, 15});   // the label, on top of the panel
    EXPECT_EQ(events, (std::vector<std::string>{"panel click", "click", "up"}));
}

TEST_F(Dispatch, ExceptionInAHandlerGoesToTheErrorBoxAndTheProgramGoesOn) {
    bool restRan = false;
    form.button.onClick = [&] {
        throw std::runtime_error("Unable to write to C:\\Prog\\Veltrum.cfg");
        restRan = true;
    };
    form.box.onClick = [&] { form.clicks.push_back("box after"); };

    form.button.userClick();
    EXPECT_FALSE(restRan);
    // An assertion that stops the test, since the next line indexes the first box.
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    const auto& box = headless.backend.messageBoxes[0];
    EXPECT_EQ(box.text, "Unable to write to C:\\Prog\\Veltrum.cfg");
    EXPECT_EQ(box.caption, "Veltrum Tools");
    EXPECT_EQ(box.flags & mb::kIconError, mb::kIconError);

    form.box.userClick();
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"box after"}));
}

// Resetting the pointer destroys the button, and the handler stored in it, while its click is
// still being dispatched. Dispatch must therefore not touch the control once the handler has
// returned.
TEST_F(Dispatch, AHandlerMayFreeItsOwnControl) {
    auto transient = std::make_unique<Button>(&form, "transient");
    transient->onClick = [&] { transient.reset(); };
    transient->userClick();
    EXPECT_EQ(transient, nullptr);
    EXPECT_EQ(form.children().size(), 2u);  // panel and hotKey remain
}

TEST(TrayIconDispatch, IgnoringTheMouseSwallowsClicksAndTheMenu) {
    HeadlessApp headless;
    PopupMenu menu("popupA");
    std::vector<std::string> events;
    menu.onPopup = [&] { events.push_back("popup"); };
    MenuItem& lock = menu.add("LockKurzor", "锁定/解锁光标", [&] { events.push_back("lock"); });
    MenuItem& hidden = menu.add("OurApps1", "我们的应用程序", [&] { events.push_back("apps"); });
    hidden.visible = false;
    TrayIcon tray;
    tray.menu = &menu;
    tray.onClick = [&] { events.push_back("click"); };

    // The menu callback captures pick by reference, so reassigning it later changes what the
    // simulated user chooses on the next opening.
    MenuItem* pick = &lock;
    headless.backend.onPopupMenu = [&](PopupMenu& m) {
        events.push_back("open " + m.name());
        return pick;
    };
    tray.setIgnoreMouse(true);
    tray.userClick();
    tray.userContextMenu({10, 10});
    EXPECT_TRUE(events.empty());

    tray.setIgnoreMouse(false);
    tray.userClick();
    tray.userContextMenu({10, 10});
    // The third opening chooses the invisible item: the menu pops up and opens, but "apps" never
    // reaches the log.
    pick = &hidden;
    tray.userContextMenu({10, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"click", "popup", "open popupA", "lock", "popup",
                                                "open popupA"}));
}

}  // namespace
}  // namespace veltrum::ui::test
