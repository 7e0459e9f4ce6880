// The unlock button, the unlock hint and the first-run notice in the started program, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "notices/pictures.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

using ui::test::click;
using ui::test::HeadlessApp;
using ui::test::pressKey;

constexpr const char* kSet = kSetPath;
constexpr const char* kCfg = kCfgPath;
constexpr const char* kAg = kAgPath;
constexpr ui::Color kWhite = ui::colors::kWhite;

using Rig = ProgramRig;

// --- the unlock button ---

TEST(UnlockButton, OnlyThePadlockShows) {
    Rig rig;
    rig.start();
    const TfClose& f = rig.padlock();
    EXPECT_FALSE(f.visible());
    // White is see-through, and the button's face and border are white: only the glyph shows.
    EXPECT_EQ(f.transparentColor, std::optional<ui::Color>(f.color()));
    EXPECT_EQ(f.SpeedButton1.normal.face, f.color());
    EXPECT_EQ(f.SpeedButton1.normal.border, f.color());
    EXPECT_EQ(f.SpeedButton1.glyph, openPadlock());
    EXPECT_EQ(f.clientSize(), (Size{f.SpeedButton1.width(), f.SpeedButton1.height()}))
        << "the whole button shows";
    EXPECT_EQ(f.SpeedButton1.hint(), "解锁");
}

TEST(UnlockButton, ShowsAtTheCornerEndsTheLockAndComesBackAtTheNextLock) {
    Rig rig;
    rig.desk.files.files[kCfg] =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=200\r\ny2=400\r\n";
    rig.start();
    TfClose& button = rig.padlock();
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
        EXPECT_FALSE(rig.engine().locked());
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
        EXPECT_NE(rig.program->fRisiOkno, nullptr) << "start-up went on to the end";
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
        std::string set;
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
         "<none>"},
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

TEST(UnlockHint, LineAndBoxArePlacedByTheButtonAndTheText) {
    MeasuringBackend backend;
    ui::Application app(backend);
    TUnlockHint h;
    EXPECT_EQ(h.Image.picture(), informationSign());
    EXPECT_TRUE(h.Message.wordWrap) << "the carriage return breaks the line";
    EXPECT_EQ(h.defaultButton(), &h.OK) << "Enter presses it";
    // A line across the whole dialog, 10 pixels above the button; the box beside the button, as
    // wide as its measured text plus 30.
    EXPECT_EQ(h.Line.top(), h.OK.top() - 10);
    EXPECT_LT(h.Line.left(), 0);
    EXPECT_EQ(h.Line.width(), h.width() + 100);
    EXPECT_EQ(h.DontShowAgain.top(), h.OK.top());
    EXPECT_EQ(h.DontShowAgain.width(), 7 * 20 + 30) << "its text's width plus 30";
    EXPECT_FALSE(h.DontShowAgain.checked());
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

TEST(FirstRunNotice, CentredWithItsButtonPanelAlongTheBottom) {
    Rig rig;
    bool shown = false;
    rig.onNotice([&](Tfmessage& m) {
        shown = true;
        // Centred in the 1920 x 1040 work area.
        EXPECT_EQ(m.bounds(), (Rect{741, 349, 741 + 437, 349 + 342}));
        EXPECT_EQ(m.Image1.picture(), trayOverflowPicture());
        EXPECT_EQ(m.Panel1.bounds(), (Rect{0, 342 - 41, 437, 342})) << "bottom-aligned";
        EXPECT_EQ(m.bb1.parent(), &m.Panel1);
        EXPECT_EQ(m.cancelButton(), &m.bb1) << "Esc presses it";
        EXPECT_FALSE(m.CheckBox1.checked());
        m.userClose();
    });
    rig.start();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace veltrum::test
