// The unlock button, the unlock hint and the first-run notice in the started program, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "app/program.h"
#include "app/start_form.h"
#include "area/options_dialog.h"
#include "notices/first_run_notice.h"
#include "notices/pictures.h"
#include "notices/unlock_button.h"
#include "notices/unlock_hint.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

using ui::test::click;
using ui::test::HeadlessApp;
using ui::test::pressKey;

constexpr const char* kSet = "C:\\Prog\\Veltrum.set";
constexpr const char* kCfg = "C:\\Prog\\Veltrum.cfg";
constexpr const char* kAg = "C:\\Prog\\Veltrumag.cfg";
constexpr ui::Color kWhite = ui::colors::kWhite;

// The program on a fake desktop. Both start-up notices, when they show, are closed by their
// title bar unless the test says what the user does.
struct Rig {
    Rig() {
        onHint([](TUnlockHint& h) { h.userClose(); });
        onNotice([](Tfmessage& m) { m.userClose(); });
    }
    void start() {
        program = std::make_unique<Program>(desk.desktop(), headless.app, ProgramOptions{});
        ASSERT_TRUE(program->start());
    }
    void onHint(std::function<void(TUnlockHint&)> user) {
        headless.backend.onModal("UnlockHint",
                                 [user](ui::Form& f) { user(static_cast<TUnlockHint&>(f)); });
    }
    void onNotice(std::function<void(Tfmessage&)> user) {
        headless.backend.onModal("fmessage",
                                 [user](ui::Form& f) { user(static_cast<Tfmessage&>(f)); });
    }
    // The tray form, also while it is still being created.
    TStartForm& tray() { return static_cast<TStartForm&>(*headless.app.mainForm()); }
    std::optional<std::string> file(const char* path) { return desk.files.read(path); }

    FakeDesktop desk;
    HeadlessApp headless;
    std::unique_ptr<Program> program;
};

// --- the unlock button ---

TEST(UnlockButton, LooksLikeAPadlockOnNothing) {
    Rig rig;
    rig.start();
    const TfClose& f = *rig.program->fClose;
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.borderStyle, ui::BorderStyle::None);
    EXPECT_TRUE(f.topMost);
    EXPECT_EQ(f.transparentColor, std::optional<ui::Color>(kWhite));
    EXPECT_EQ(f.color(), kWhite);
    EXPECT_EQ(f.clientSize(), (Size{23, 26}));
    EXPECT_EQ(f.SpeedButton1.bounds(), (Rect{0, 0, 23, 26}));
    EXPECT_EQ(f.SpeedButton1.hint(), "解锁");
    EXPECT_EQ(f.SpeedButton1.glyph, openPadlock());
    EXPECT_EQ(f.SpeedButton1.normal.face, kWhite);
    EXPECT_EQ(f.SpeedButton1.normal.border, kWhite);
}

TEST(UnlockButton, ShowsAtTheCornerEndsTheLockAndComesBackAtTheNextLock) {
    Rig rig;
    rig.desk.files.files[kCfg] =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=200\r\ny2=400\r\n";
    rig.start();
    TfClose& button = *rig.program->fClose;
    TStartForm& tray = rig.tray();
    auto tick = [&] { rig.headless.backend.advance(kLockTickMs); };

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(::testing::Message() << "lock " << round + 1);
        rig.desk.moveMouse({300, 300});
        tray.LockKurzorClick();
        tick();
        ASSERT_TRUE(rig.desk.cursorConfined());
        EXPECT_FALSE(button.visible()) << "away from the corner";

        rig.desk.moveMouse({0, 0});  // stops at the area's corner
        tick();
        EXPECT_TRUE(button.visible());
        EXPECT_EQ(button.bounds(), (Rect{99, 199, 122, 225}));
        if (round == 0) {
            // Leaving the corner hides it; coming back shows it again.
            rig.desk.moveMouse({300, 300});
            tick();
            EXPECT_FALSE(button.visible());
            rig.desk.moveMouse({105, 210});
            tick();
            ASSERT_TRUE(button.visible());
        }

        click(button.SpeedButton1);
        EXPECT_FALSE(button.visible());
        EXPECT_FALSE(tray.engine.locked());
        EXPECT_FALSE(rig.desk.cursorConfined());
        EXPECT_FALSE(tray.Timer1.enabled());
        EXPECT_EQ(tray.cti.hint(), "User defined [Unlocked]");
    }
}

// --- start-up: which notices show ---

TEST(StartUpNotices, ShowByTheirSettingsHintFirst) {
    const struct {
        const char* set;  // Veltrum.set, nullptr for none
        const char* ag;   // Veltrumag.cfg
        std::vector<std::string> shown;
    } cases[] = {
        {nullptr, nullptr, {"UnlockHint", "fmessage"}},
        {"[Display]\r\nDisplayOptions=0\r\n",
         "[Options]\r\noptIkonAgain=0\r\n",
         {"UnlockHint", "fmessage"}},
        {"[Display]\r\nDisplayOptions=1\r\n", nullptr, {"fmessage"}},
        {"[Display]\r\nDisplayOptions=5\r\n", nullptr, {"fmessage"}},
        {nullptr, "[Options]\r\noptIkonAgain=1\r\n", {"UnlockHint"}},
        {nullptr, "[Options]\r\noptIkonAgain=2\r\n", {"UnlockHint", "fmessage"}},
        {"[Display]\r\nDisplayOptions=1\r\n", "[Options]\r\noptIkonAgain=1\r\n", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (k.set ? k.set : "no set") << " / " << (k.ag ? k.ag : "no ag"));
        Rig rig;
        if (k.set) rig.desk.files.files[kSet] = k.set;
        if (k.ag) rig.desk.files.files[kAg] = k.ag;
        // Start-up waits for each: the hint before the options dialog exists, the notice
        // before the unlock button does.
        rig.onHint([&](TUnlockHint& h) {
            EXPECT_EQ(rig.program->fmain, nullptr);
            h.userClose();
        });
        rig.onNotice([&](Tfmessage& m) {
            EXPECT_NE(rig.program->fmain, nullptr);
            EXPECT_EQ(rig.program->fClose, nullptr);
            m.userClose();
        });
        rig.start();
        EXPECT_EQ(rig.headless.backend.modalShown, k.shown);
        EXPECT_NE(rig.program->fRisiOkno, nullptr);
        for (const ui::Form* f : rig.headless.app.forms()) {
            EXPECT_NE(f->name(), "UnlockHint") << "freed when it closed";
        }
    }
}

// --- the unlock hint ---

TEST(UnlockHint, StoresTheBoxOnlyWhenClosedWithItsButton) {
    const struct {
        const char* what;
        std::function<void(TUnlockHint&)> user;
        std::optional<std::string> set;
    } cases[] = {
        {"OK, ticked",
         [](TUnlockHint& h) {
             click(h.DontShowAgain);
             click(h.OK);
         },
         "[Display]\r\nDisplayOptions=1\r\n"},
        {"OK, not ticked", [](TUnlockHint& h) { click(h.OK); },
         "[Display]\r\nDisplayOptions=0\r\n"},
        {"Enter, ticked",
         [](TUnlockHint& h) {
             click(h.DontShowAgain);
             pressKey(h, ui::keys::kReturn);
         },
         "[Display]\r\nDisplayOptions=1\r\n"},
        {"title bar, ticked",
         [](TUnlockHint& h) {
             click(h.DontShowAgain);
             h.userClose();
         },
         std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig rig;
        rig.onHint(k.user);
        rig.start();
        EXPECT_EQ(rig.file(kSet), k.set);
        EXPECT_EQ(rig.tray().displayOptions(), 0);
    }
}

TEST(UnlockHint, TrayIconIgnoresTheMouseWhileItIsOpen) {
    const struct {
        const char* what;
        bool readOnly;  // Veltrum.set refuses the write
    } cases[] = {{"written", false}, {"write refused", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig rig;
        if (k.readOnly) rig.desk.files.readOnly.insert(kSet);
        rig.onHint([&](TUnlockHint& h) {
            EXPECT_TRUE(rig.tray().cti.ignoreMouse());
            rig.tray().cti.userContextMenu({1900, 1060});
            EXPECT_EQ(rig.headless.backend.menusOpened, 0) << "the menu does not open";
            click(h.OK);
        });
        rig.start();
        EXPECT_FALSE(rig.tray().cti.ignoreMouse());
        rig.tray().cti.userContextMenu({1900, 1060});
        EXPECT_EQ(rig.headless.backend.menusOpened, 1) << "the menu opens again";
        const auto& boxes = rig.headless.backend.messageBoxes;
        if (k.readOnly) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Unable to write to C:\\Prog\\Veltrum.set");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// A backend that measures 7 pixels a byte, so that a control sized to its text shows it.
struct MeasuringBackend : ui::test::HeadlessBackend {
    Size textExtent(std::string_view utf8, const ui::Font&) override {
        return {7 * static_cast<int>(utf8.size()), 13};
    }
};

TEST(UnlockHint, Layout) {
    MeasuringBackend backend;
    ui::Application app(backend);
    TUnlockHint h;
    EXPECT_EQ(h.caption(), "Veltrum Tools");
    EXPECT_EQ(h.borderStyle, ui::BorderStyle::Dialog);
    EXPECT_EQ(h.clientSize(), (Size{580, 175}));
    EXPECT_EQ(h.Image.picture(), informationSign());
    EXPECT_EQ(h.Message.caption(),
              "To unlock, move the mouse cursor at the top left of the locked area\r"
              " and then click the button.");
    EXPECT_TRUE(h.Message.wordWrap) << "the carriage return breaks the line";
    EXPECT_EQ(h.OK.caption(), "OK");
    EXPECT_EQ(h.OK.bounds(), (Rect{460, 115, 535, 140}));
    EXPECT_TRUE(h.OK.isDefault);
    EXPECT_EQ(h.Line.shape, ui::Bevel::Shape::TopLine);
    EXPECT_EQ(h.Line.left(), -20);
    EXPECT_EQ(h.Line.top(), 105);
    EXPECT_EQ(h.Line.width(), 680);
    EXPECT_EQ(h.DontShowAgain.caption(), "Don't show me again.");
    EXPECT_FALSE(h.DontShowAgain.checked());
    EXPECT_EQ(h.DontShowAgain.left(), 25);
    EXPECT_EQ(h.DontShowAgain.top(), 115);
    EXPECT_EQ(h.DontShowAgain.width(), 7 * 20 + 30) << "its text's width plus 30";
    EXPECT_EQ(h.defaultButton(), &h.OK);
}

// --- the first-run notice ---

TEST(FirstRunNotice, EscRunsTheButtonAndStoresTheBoxTheTitleBarStoresNothing) {
    const std::string before = "[Other]\r\nkept=1\r\n[Options]\r\noptIkonAgain=0\r\n";
    const struct {
        const char* what;
        std::function<void(Tfmessage&)> user;
        std::string after;
    } cases[] = {
        {"Esc, ticked",
         [](Tfmessage& m) {
             click(m.CheckBox1);
             pressKey(m, ui::keys::kEscape);
         },
         "[Other]\r\nkept=1\r\n[Options]\r\noptIkonAgain=1\r\n"},
        {"Esc, not ticked", [](Tfmessage& m) { pressKey(m, ui::keys::kEscape); }, before},
        {"OK, ticked",
         [](Tfmessage& m) {
             click(m.CheckBox1);
             click(m.bb1);
         },
         "[Other]\r\nkept=1\r\n[Options]\r\noptIkonAgain=1\r\n"},
        {"title bar, ticked",
         [](Tfmessage& m) {
             click(m.CheckBox1);
             m.userClose();
         },
         before},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Rig rig;
        rig.desk.files.files[kAg] = before;
        rig.onNotice(k.user);
        rig.start();
        EXPECT_EQ(rig.file(kAg), k.after);
        const auto& writes = rig.desk.files.writes;
        const bool written = std::find(writes.begin(), writes.end(), kAg) != writes.end();
        EXPECT_EQ(written, std::string(k.what).rfind("title", 0) != 0);
        EXPECT_FALSE(rig.program->fmessage->visible());
    }
}

TEST(FirstRunNotice, ARefusedWriteIsShownAndTheNoticeStillCloses) {
    Rig rig;
    rig.desk.files.readOnly.insert(kAg);
    rig.onNotice([](Tfmessage& m) {
        click(m.CheckBox1);
        pressKey(m, ui::keys::kEscape);
    });
    rig.start();
    const auto& boxes = rig.headless.backend.messageBoxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to write to C:\\Prog\\Veltrumag.cfg");
    EXPECT_FALSE(rig.program->fmessage->visible());
    EXPECT_NE(rig.program->fClose, nullptr) << "start-up went on";
}

TEST(FirstRunNotice, LayoutAsShown) {
    Rig rig;
    bool shown = false;
    rig.onNotice([&](Tfmessage& m) {
        shown = true;
        EXPECT_EQ(m.caption(), "Nardeko工具");
        EXPECT_EQ(m.borderStyle, ui::BorderStyle::Dialog);
        EXPECT_TRUE(m.topMost);
        EXPECT_EQ(m.color(), kWhite);
        // Centred in the 1920 x 1040 work area.
        EXPECT_EQ(m.bounds(), (Rect{741, 349, 741 + 437, 349 + 342}));
        EXPECT_EQ(m.Image1.bounds(), (Rect{8, 16, 429, 227}));
        EXPECT_EQ(m.Image1.picture(), trayOverflowPicture());
        EXPECT_EQ(m.Label1.caption(), "Nardeko工具图标位于系统托盘中。点击图标开始。 ");
        EXPECT_EQ((Point{m.Label1.left(), m.Label1.top()}), (Point{11, 240}));
        EXPECT_TRUE(m.Label1.font().bold);
        EXPECT_EQ(m.CheckBox1.caption(), "不再提示！");
        EXPECT_EQ(m.CheckBox1.bounds(), (Rect{18, 280, 147, 297}));
        EXPECT_TRUE(m.CheckBox1.font().bold);
        EXPECT_FALSE(m.CheckBox1.checked());
        EXPECT_EQ(m.Panel1.bounds(), (Rect{0, 301, 437, 342}));
        EXPECT_EQ(m.Panel1.color(), kWhite);
        EXPECT_EQ(m.bb1.parent(), &m.Panel1);
        EXPECT_EQ(m.bb1.bounds(), (Rect{346, 8, 421, 33}));
        EXPECT_EQ(m.bb1.caption(), "确定");
        EXPECT_EQ(m.cancelButton(), &m.bb1);
        m.userClose();
    });
    rig.start();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace veltrum::test
