// The shortcuts dialog in the whole program, headless: the shortcuts it registers from
// Veltrum.set at start-up, what a press of each does to the lock, the dialog's editing (OK,
// Cancel, reload on activation), the note beside a refused shortcut and the tray menu's texts.
#include <gtest/gtest.h>

#include "support/program_rig.h"

namespace veltrum::test {
namespace {

using ui::test::click;

constexpr const char* kSet = kSetPath;
constexpr Combination kCtrlAltI{kModControl | kModAlt, 'I'};
constexpr Combination kCtrlAltK{kModControl | kModAlt, 'K'};
constexpr Combination kCtrlAltL{kModControl | kModAlt, 'L'};
constexpr Combination kCtrlAltU{kModControl | kModAlt, 'U'};
constexpr Combination kCtrlAltS{kModControl | kModAlt, 'S'};

struct ShortcutsDialog : ::testing::Test, ProgramRig {
    // Two monitors, so that a lock on the first one is a confinement.
    ShortcutsDialog() { desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}); }
    void start(const char* set = nullptr) {
        if (set) desk.files.files[kSet] = set;
        ProgramRig::start();
    }
    std::vector<TShortCut> editors() {
        TFHOT& d = shortcuts();
        return {d.HotKey1.hotKey(), d.HotKey2.hotKey(), d.HotKey3.hotKey(), d.HotKey4.hotKey()};
    }
    std::vector<TShortCut> keys() {
        TFHOT& d = shortcuts();
        return {d.fisHotKey1.Key(), d.fisHotKey2.Key(), d.fisHotKey3.Key(), d.fisHotKey4.Key()};
    }
    std::vector<bool> notes() {
        TFHOT& d = shortcuts();
        return {d.HotKey1Taken.visible(), d.HotKey2Taken.visible(), d.HotKey3Taken.visible(),
                d.HotKey4Taken.visible()};
    }
    // Opens the dialog from the tray menu; the user does what the script says while it shows.
    int openDialog(std::function<void(TFHOT&)> user) {
        int result = -1;
        headless.backend.onModal(shortcuts(),
                                 [user](ui::Form& f) { user(static_cast<TFHOT&>(f)); });
        shortcuts().onClose = nullptr;
        pick(tray().Shortcuts1);
        result = shortcuts().modalResult();
        return result;
    }
    // The tray menu's shortcut texts, as it shows them when it opens.
    std::pair<std::string, std::string> menuTexts() {
        pick(tray().N1);
        return {tray().LockKurzor.shortcutText, tray().SelectareaLock1.shortcutText};
    }
};

TEST_F(ShortcutsDialog, FirstStartRegistersTheToggleShortcutOnly) {
    start();
    EXPECT_EQ(keys(), (std::vector<TShortCut>{0xC049, 0, 0, 0}));
    EXPECT_EQ(editors(), keys());
    EXPECT_TRUE(shortcuts().fisHotKey1.registered());
    EXPECT_TRUE(desk.hotKeys.held().count(kCtrlAltI));
    EXPECT_FALSE(shortcuts().visible());
    EXPECT_EQ(menuTexts(), (std::pair<std::string, std::string>{"Ctrl+Alt+I", ""}));
    EXPECT_FALSE(desk.files.exists(kSet)) << "loading writes nothing";

    // Ctrl+Alt+I toggles the lock from anywhere, as the tray menu's item does.
    ASSERT_TRUE(desk.hotKeys.press(kCtrlAltI));
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Locked]");
    tick();
    EXPECT_EQ(desk.clip(), (Rect{0, 0, 1920, 1080}));
    ASSERT_TRUE(desk.hotKeys.press(kCtrlAltI));
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Unlocked]");
    EXPECT_FALSE(desk.cursorConfined());
}

TEST_F(ShortcutsDialog, CreatedFourthAtStartUp) {
    // The first-run notice, which waits modally during its creation, finds the shortcuts working.
    onNotice([this](Tfmessage& m) {
        EXPECT_TRUE(desk.hotKeys.press(kCtrlAltI));
        m.userClose();
    });
    start();
    std::vector<std::string> order;
    for (const ui::Form* f : headless.app.forms()) order.push_back(f->name());
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"StartForm", "fmain", "fGrab", "FHOT"}));
    EXPECT_TRUE(engine().locked()) << "toggled during the notice";
}

TEST_F(ShortcutsDialog, TheHiddenConfirmButtonsApplyOneRowWithoutSaving) {
    start();
    const struct {
        const char* button;
        std::function<void(TFHOT&)> confirm;
        std::vector<TShortCut> keys;
    } cases[] = {
        {"XiButton10", [](TFHOT& d) { d.XiButton10Click(); }, {0xC04B, 0, 0, 0}},
        {"xb3", [](TFHOT& d) { d.xb3Click(); }, {0xC049, 0xC04B, 0, 0}},
        {"XiButton2", [](TFHOT& d) { d.XiButton2Click(); }, {0xC049, 0, 0xC04B, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        desk.files.writes.clear();
        TFHOT& d = shortcuts();
        d.loadSettings();
        for (ui::HotKeyEdit* e : {&d.HotKey1, &d.HotKey2, &d.HotKey3, &d.HotKey4}) {
            e->setHotKey(0xC04B);
        }
        c.confirm(d);
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(desk.hotKeys.held().count(kCtrlAltK), 1u);
        EXPECT_TRUE(desk.files.writes.empty());
    }
}

TEST_F(ShortcutsDialog, StartUpLoadsTheFourShortcutsFromTheSettingsFile) {
    const struct {
        const char* set;
        std::vector<TShortCut> keys;
    } cases[] = {
        {"[Options]\r\nHotKey1=alt+ctrl+k\r\nHotKey2=Shift+F5\r\nHotKey3=^L\r\nHotKey4=Ctrl+Alt+"
         "U\r\n",
         {0xC04B, 0x2074, 0x404C, 0xC055}},
        {"[Options]\r\nHotKey1=None\r\n", {0, 0, 0, 0}},
        {"[Options]\r\nHotKey1=\r\n", {0, 0, 0, 0}},  // an empty value: no shortcut
        {"[Options]\r\nHotKey1=Ctrl+Alt+Nothing\r\nHotKey2=Alt+左边\r\n", {0, 0x8025, 0, 0}},
        {"[Config]\r\nload=1\r\n", {0xC049, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        program.reset();
        desk = FakeDesktop();
        start(c.set);
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(editors(), c.keys);
        EXPECT_EQ(desk.hotKeys.press(kCtrlAltI), c.keys[0] == 0xC049);
    }
}

TEST_F(ShortcutsDialog, Layout) {
    start();
    TFHOT& d = shortcuts();
    EXPECT_EQ(d.caption(), "Nardeko工具");
    EXPECT_EQ(d.clientSize(), (Size{466, 276}));
    EXPECT_EQ(d.color(), 6118749u);
    EXPECT_EQ(d.position, ui::FormPosition::ScreenCenter);
    EXPECT_EQ(d.Panel4.caption(), "   快捷方式");
    EXPECT_EQ(d.Panel4.height(), 41);
    EXPECT_TRUE(d.Panel4.font().bold);
    EXPECT_EQ(d.Panel4.font().color, ui::colors::kWhite);

    // Top to bottom: toggle, lock, unlock, select area and lock; each label right-aligned at the
    // left of its editor.
    const struct {
        ui::Label& label;
        const char* caption;
        ui::HotKeyEdit& editor;
    } rows[] = {{d.Label11, "锁定/解锁光标", d.HotKey1},
                {d.Label1, "锁定光标", d.HotKey3},
                {d.Label3, "解锁光标", d.HotKey4},
                {d.Label2, "选择区域并锁定", d.HotKey2}};
    int above = d.Panel4.bounds().bottom;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.label.caption(), r.caption);
        EXPECT_EQ(r.label.alignment, ui::TextAlign::Right);
        EXPECT_EQ(r.label.font().color, ui::colors::kWhite);
        EXPECT_LE(r.label.bounds().right, r.editor.left());
        EXPECT_LT(r.editor.top(), r.label.bounds().bottom);
        EXPECT_LT(r.label.top(), r.editor.bounds().bottom);
        EXPECT_EQ(r.editor.width(), 210);
        EXPECT_EQ(r.editor.height(), 19);
        EXPECT_GT(r.editor.top(), above);
        above = r.editor.bounds().bottom;
        EXPECT_TRUE(r.editor.visible());
    }

    // OK and Cancel at the bottom right, the print button at the bottom left.
    EXPECT_EQ(d.xig1.caption(), "确定");
    EXPECT_EQ(d.xig1.modalResult, ui::kModalOk);
    EXPECT_EQ(d.XiButton4.caption(), "取消");
    EXPECT_EQ(d.XiButton8.caption(), "打印快捷键");
    EXPECT_LT(d.xig1.bounds().right, d.XiButton4.left() + 1);
    EXPECT_GT(d.xig1.left(), d.clientSize().width / 2);
    EXPECT_LT(d.XiButton8.bounds().right, d.clientSize().width / 2);
    for (ui::Button* b : {&d.xig1, &d.XiButton4, &d.XiButton8}) {
        EXPECT_TRUE(b->visible()) << b->name();
        EXPECT_GT(b->top(), above) << b->name();
        EXPECT_LE(b->bounds().bottom, 276) << b->name();
    }
    for (ui::Control* hidden :
         std::initializer_list<ui::Control*>{&d.XiButton7, &d.xcancel, &d.XiButton10, &d.XiButton2,
                                             &d.xb3, &d.XiButton3, &d.XiButton5, &d.Memo1}) {
        EXPECT_FALSE(hidden->visible()) << hidden->name();
    }
    EXPECT_EQ(notes(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(ShortcutsDialog, OkAppliesAndSavesInTheRowsOrder) {
    start("[Options]\r\nHotKey2=Ctrl+Alt+S\r\n");
    const int result = openDialog([](TFHOT& d) {
        d.HotKey3.userSetHotKey(0xC04C);  // lock: Ctrl+Alt+L
        d.HotKey1.userSetHotKey(0x207B);  // toggle: Shift+F12
        d.HotKey2.userSetHotKey(0);       // select area: cleared
        click(d.xig1);
    });
    EXPECT_EQ(result, ui::kModalOk);
    EXPECT_FALSE(shortcuts().visible());
    EXPECT_EQ(file(kSet),
              "[Options]\r\nHotKey2=\r\nHotKey1=Shift+F12\r\nHotKey3=Ctrl+Alt+L\r\nHotKey4=\r\n");
    EXPECT_EQ(keys(), (std::vector<TShortCut>{0x207B, 0, 0xC04C, 0}));
    EXPECT_EQ(desk.hotKeys.held().count(kCtrlAltI), 0u) << "the old toggle is released";
    EXPECT_EQ(desk.hotKeys.held().count(kCtrlAltS), 0u);

    // They work at once.
    ASSERT_TRUE(desk.hotKeys.press({kModShift, 0x7B}));
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Locked]");
    ASSERT_TRUE(desk.hotKeys.press(kCtrlAltL));
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [ Lock ]");
    EXPECT_EQ(menuTexts(), (std::pair<std::string, std::string>{"Shift+F12", ""}));

    // And after a restart.
    program.reset();
    EXPECT_TRUE(desk.hotKeys.held().empty()) << "the exit releases every shortcut";
    desk.runningCopies.clear();
    start();
    EXPECT_EQ(keys(), (std::vector<TShortCut>{0x207B, 0, 0xC04C, 0}));
    EXPECT_TRUE(desk.hotKeys.press(kCtrlAltL));
}

TEST_F(ShortcutsDialog, CancelAndTheCloseBoxDiscardTheEdits) {
    const struct {
        const char* how;
        std::function<void(TFHOT&)> leave;
    } cases[] = {
        {"Cancel", [](TFHOT& d) { click(d.XiButton4); }},
        {"close box", [](TFHOT& d) { d.userClose(); }},
        {"Esc", [](TFHOT& d) { ui::test::pressKey(d, ui::keys::kEscape); }},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        desk.files.writes.clear();
        const int result = openDialog([&](TFHOT& d) {
            d.HotKey1.userSetHotKey(0xC04B);
            d.HotKey4.userSetHotKey(0xC055);
            c.leave(d);
        });
        EXPECT_EQ(result, ui::kModalCancel);
        EXPECT_TRUE(desk.files.writes.empty());
        EXPECT_EQ(keys(), (std::vector<TShortCut>{0xC049, 0, 0, 0}));
        EXPECT_TRUE(desk.hotKeys.press(kCtrlAltI));
        EXPECT_FALSE(desk.hotKeys.press(kCtrlAltK));
        // The next showing starts from the saved values: its activation loads the file.
        openDialog([](TFHOT& d) {
            d.userActivate();
            EXPECT_EQ(d.HotKey1.hotKey(), 0xC049);
            EXPECT_EQ(d.HotKey4.hotKey(), 0);
            click(d.XiButton4);
        });
    }
}

TEST_F(ShortcutsDialog, ActivationReloadsTheFile) {
    start();
    openDialog([this](TFHOT& d) {
        d.HotKey1.userSetHotKey(0xC04B);
        // The user switches to another window and back; meanwhile the file changed.
        desk.files.files[kSet] = "[Options]\r\nHotKey3=Ctrl+Alt+L\r\n";
        d.userActivate();
        EXPECT_EQ(d.HotKey1.hotKey(), 0xC049) << "the edit is lost";
        EXPECT_EQ(d.HotKey3.hotKey(), 0xC04C);
        click(d.XiButton4);
    });
    EXPECT_EQ(keys(), (std::vector<TShortCut>{0xC049, 0, 0xC04C, 0}))
        << "the load applies to the components";
    EXPECT_TRUE(desk.hotKeys.press(kCtrlAltL));
}

TEST_F(ShortcutsDialog, TheFourShortcutsAndTheirHints) {
    const struct {
        const char* what;
        bool lockedBefore;
        Combination press;
        const char* hint;
        bool locked;
    } cases[] = {
        {"toggle, unlocked", false, kCtrlAltI, "Monitor 1 [Locked]", true},
        {"toggle, locked", true, kCtrlAltI, "Monitor 1 [Unlocked]", false},
        {"lock, unlocked", false, kCtrlAltL, "Monitor 1 [ Lock ]", true},
        {"lock, locked", true, kCtrlAltL, "Monitor 1 [ Lock ]", true},
        {"unlock, locked", true, kCtrlAltU, "Monitor 1 [ Unlock ]", false},
        {"unlock, unlocked", false, kCtrlAltU, "Monitor 1 [ Unlock ]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        desk = FakeDesktop();
        desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
        start("[Options]\r\nHotKey3=Ctrl+Alt+L\r\nHotKey4=Ctrl+Alt+U\r\n");
        if (c.lockedBefore) {
            pick(tray().LockKurzor);
            tick();
        }
        ASSERT_TRUE(desk.hotKeys.press(c.press));
        EXPECT_EQ(tray().cti.hint(), c.hint);
        EXPECT_EQ(engine().locked(), c.locked);
        EXPECT_EQ(tray().Timer1.enabled(), c.locked);
        tick(2);
        EXPECT_EQ(desk.clip(), c.locked ? (Rect{0, 0, 1920, 1080}) : (Rect{0, 0, 3200, 1080}));
        EXPECT_FALSE(padlock().visible() && !c.locked);
    }
}

TEST_F(ShortcutsDialog, SelectAreaShortcutIsTheTrayItemAndWaitsForAnOpenSelection) {
    start("[Options]\r\nHotKey2=Ctrl+Alt+S\r\n");
    EXPECT_EQ(menuTexts(), (std::pair<std::string, std::string>{"Ctrl+Alt+I", "Ctrl+Alt+S"}));
    int showings = 0;
    headless.backend.onModal(grab(), [&](ui::Form&) {
        ++showings;
        const ui::Bitmap before = grab().ImageGrab.picture();
        // A second request by every road while the selection is open: each does nothing.
        EXPECT_TRUE(desk.hotKeys.press(kCtrlAltS));
        tray().cti.userClick();
        pick(tray().SelectareaLock1);
        EXPECT_EQ(grab().ImageGrab.picture(), before) << "the picture is not replaced";
        grab().ImageGrab.userMouseDown(ui::MouseButton::Left, {100, 100});
        grab().ImageGrab.userMouseMove({400, 300});
        grab().ImageGrab.userMouseUp(ui::MouseButton::Left, {400, 300});
    });
    ASSERT_TRUE(desk.hotKeys.press(kCtrlAltS));
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(desk.captures.size(), 1u) << "one snapshot";
    EXPECT_EQ(desk.clip(), (Rect{100, 100, 400, 300}));
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Locked]");
    EXPECT_TRUE(fmain().RB0.checked());

    // Once the selection has closed, the shortcut starts another.
    ASSERT_TRUE(desk.hotKeys.press(kCtrlAltS));
    EXPECT_EQ(showings, 2);
}

TEST_F(ShortcutsDialog, AShortcutWorksWhileTheDialogIsOpen) {
    start();
    openDialog([this](TFHOT& d) {
        EXPECT_TRUE(desk.hotKeys.press(kCtrlAltI));
        EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Locked]");
        click(d.XiButton4);
    });
    EXPECT_TRUE(engine().locked());
}

TEST_F(ShortcutsDialog, TheSameCombinationForTheToggleAndTheLock) {
    start();
    openDialog([](TFHOT& d) {
        d.HotKey1.userSetHotKey(0xC04B);
        d.HotKey3.userSetHotKey(0xC04B);
        click(d.xig1);
    });
    EXPECT_TRUE(shortcuts().fisHotKey1.registered()) << "applied first";
    EXPECT_FALSE(shortcuts().fisHotKey3.registered());
    EXPECT_EQ(file(kSet),
              "[Options]\r\nHotKey1=Ctrl+Alt+K\r\nHotKey2=\r\nHotKey3=Ctrl+Alt+K\r\nHotKey4=\r\n");
    ASSERT_TRUE(desk.hotKeys.press(kCtrlAltK));
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Locked]") << "the toggle's";
    // The dialog says which one did not take.
    openDialog([this](TFHOT& d) {
        d.userActivate();
        EXPECT_EQ(notes(), (std::vector<bool>{false, false, true, false}));
        click(d.XiButton4);
    });
}

TEST_F(ShortcutsDialog, ACombinationAnotherProgramHoldsShowsANoteAndNoMenuText) {
    desk.hotKeys.heldElsewhere().insert(kCtrlAltI);
    start();
    EXPECT_FALSE(shortcuts().fisHotKey1.registered());
    EXPECT_EQ(menuTexts(), (std::pair<std::string, std::string>{"", ""}))
        << "no text for a shortcut that does not work";
    const size_t callsBefore = desk.hotKeys.calls().size();
    openDialog([this](TFHOT& d) {
        d.userActivate();
        EXPECT_EQ(notes(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(d.HotKey1Taken.caption(), "已被占用");
        EXPECT_EQ(d.HotKey1Taken.font().color, 0x5050FFu) << "red";
        EXPECT_EQ(d.HotKey1.hotKey(), 0xC049) << "the editor still shows the saved combination";
        // Editing the row: the note is about the combination that was refused.
        d.HotKey1.userSetHotKey(0xC04A);
        EXPECT_FALSE(d.HotKey1Taken.visible());
        d.HotKey1.userSetHotKey(0xC049);
        EXPECT_TRUE(d.HotKey1Taken.visible());
        click(d.xig1);
    });
    EXPECT_EQ(desk.hotKeys.calls().size(), callsBefore) << "an unchanged value is not tried again";
    EXPECT_FALSE(desk.hotKeys.press(kCtrlAltI));

    // Once the other program lets it go, a new value takes.
    desk.hotKeys.heldElsewhere().clear();
    openDialog([](TFHOT& d) {
        d.HotKey1.userSetHotKey(0xC04B);
        click(d.xig1);
    });
    EXPECT_TRUE(shortcuts().fisHotKey1.registered());
    EXPECT_EQ(notes(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(menuTexts().first, "Ctrl+Alt+K");
}

TEST_F(ShortcutsDialog, ARefusedSaveIsShownAndTheDialogStillCloses) {
    start();
    desk.files.readOnly.insert(kSet);
    const int result = openDialog([](TFHOT& d) {
        d.HotKey1.userSetHotKey(0xC04B);
        click(d.xig1);
    });
    EXPECT_EQ(result, ui::kModalOk);
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, "Unable to write to C:\\Prog\\Veltrum.set");
    EXPECT_EQ(shortcuts().fisHotKey1.Key(), 0xC04B) << "applied before the save";
    EXPECT_TRUE(desk.hotKeys.press(kCtrlAltK));
}

TEST_F(ShortcutsDialog, F12AloneShowsTheTakenNoteAndNoMenuText) {
    start();
    openDialog([](TFHOT& d) {
        d.HotKey1.userSetHotKey(0x007B);  // F12
        d.HotKey2.userSetHotKey(0x207B);  // Shift+F12
        click(d.xig1);
    });
    EXPECT_FALSE(shortcuts().fisHotKey1.registered());
    EXPECT_EQ(menuTexts(), (std::pair<std::string, std::string>{"", "Shift+F12"}));
    EXPECT_FALSE(desk.hotKeys.press({0, 0x7B}));
    openDialog([this](TFHOT& d) {
        d.userActivate();
        EXPECT_EQ(notes(), (std::vector<bool>{true, false, false, false}));
        click(d.XiButton4);
    });
}

}  // namespace
}  // namespace veltrum::test
