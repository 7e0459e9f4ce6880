// Select area and lock, headless: the desktop snapshot it takes, then the user draws on it inside
// the modal showing, and the test looks at the clip, the tray hint, Veltrum.cfg, the message box
// and the options dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "shared/grab_screen.h"
#include "picker/picker_snapshot.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

constexpr const char* kCfg = kCfgPath;
constexpr const char* kTooSmall = "The selected area is too small.";

// ---- the snapshot

TEST(DesktopSpan, MonitorsSideBySideAtTheTallestHeight) {
    const struct {
        std::vector<Rect> monitors;
        Size span;
    } cases[] = {
        {{{0, 0, 1920, 1080}}, {1920, 1080}},
        {{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}, {3200, 1080}},
        {{{0, 0, 1920, 1080}, {-2560, -300, 0, 1140}}, {4480, 1440}},
        {{{0, 0, 1280, 1024}, {0, 1024, 1920, 2104}}, {3200, 1080}},  // stacked: still summed
        {{{0, 0, 3840, 2160}, {3840, 0, 7680, 2160}, {-1080, 0, 0, 1920}}, {8760, 2160}},
    };
    for (const auto& c : cases) {
        FakeDesktop desk;
        desk.setMonitors(c.monitors);
        EXPECT_EQ(desktopSpan(desk), c.span) << c.monitors.size() << " monitors";
    }
}

TEST(GrabScreen, BothVariantsCopyFromThePrimaryMonitorsCorner) {
    FakeDesktop desk;
    desk.setMonitors({{0, 0, 1920, 1080}, {-1280, 0, 0, 1200}});
    const ui::Bitmap area = grabScreen(desk, desk, desktopSpan(desk));
    EXPECT_EQ(area.width(), 3200);
    EXPECT_EQ(area.height(), 1080) << "the primary screen's height";
    const ui::Bitmap picker = grabScreenForPicker(desk, desk);
    EXPECT_EQ(picker.width(), 3200);
    EXPECT_EQ(picker.height(), 1200) << "the virtual screen's height";
    EXPECT_EQ(desk.captures, (std::vector<Size>{{3200, 1080}, {3200, 1200}}));
    for (const ui::Bitmap* b : {&area, &picker}) {
        EXPECT_EQ(b->row(0)[0], FakeDesktop::coordinatePixel({0, 0}));
        EXPECT_EQ(b->row(1079)[1919], FakeDesktop::coordinatePixel({1919, 1079}));
        EXPECT_EQ(b->colorAt(1920, 0), ui::colors::kBlack) << "beyond the screens";
    }
}

TEST(GrabScreen, FailedCopyGivesABlackPicture) {
    FakeDesktop desk;
    desk.captureFails = true;
    const ui::Bitmap b = grabScreen(desk, desk, {1920, 1080});
    EXPECT_EQ(b.width(), 1920);
    EXPECT_EQ(b.colorAt(960, 540), ui::colors::kBlack);
}

struct SelectAreaLock : ::testing::Test, ProgramRig {
    // Two monitors, so that a lock on the first one is a confinement.
    SelectAreaLock() { twoMonitors(); }
    void twoMonitors() { desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}); }
    void start(const char* cfg = nullptr) {
        if (cfg) desk.files.files[kCfg] = cfg;
        ProgramRig::start();
    }
    std::string file() { return ProgramRig::file(kCfg); }
    std::vector<bool> boxes() {
        return {fmain().RB0.checked(), fmain().RB1.checked(), fmain().RB2.checked(),
                fmain().RB3.checked()};
    }

    // Select area and lock, with the user dragging from a to b on the snapshot (Esc when
    // cancel is set); then what happened inside the showing runs too.
    void selectArea(Point a, Point b, bool cancel = false, std::function<void()> meanwhile = {}) {
        headless.backend.onModal(grab(), [=, this](ui::Form&) {
            if (meanwhile) meanwhile();
            grab().ImageGrab.userMouseDown(ui::MouseButton::Left, a);
            grab().ImageGrab.userMouseMove(b);
            if (cancel) {
                ui::test::pressKey(grab(), ui::keys::kEscape);
            } else {
                grab().ImageGrab.userMouseUp(ui::MouseButton::Left, b);
            }
        });
        // The tray menu's item, as the user picks it.
        headless.backend.onPopupMenu = [this](ui::PopupMenu&) { return &tray().SelectareaLock1; };
        tray().cti.userContextMenu({1900, 1060});
    }
    // A lock on monitor 1 (the engine's own start-up mode), confined at once and held by a tick.
    void lockNow() {
        pick(tray().LockKurzor);
        tick();
        ASSERT_EQ(desk.clip(), (Rect{0, 0, 1920, 1080}));
    }
};

TEST_F(SelectAreaLock, TenPixelsLockAtOnce) {
    const struct {
        const char* cfg;
        const char* hint;  // the toggle names the highest mode flag still set at that moment
    } cases[] = {
        {"[Config]\r\nstart=0\r\n", "User defined [Locked]"},
        {nullptr, "Monitor 1 [Locked]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        desk = FakeDesktop();
        twoMonitors();
        headless.backend.messageBoxes.clear();
        program.reset();
        start(c.cfg);
        desk.clipCalls.clear();
        selectArea({110, 110}, {100, 100});

        EXPECT_EQ(desk.captures, (std::vector<Size>{{3200, 1080}}));
        EXPECT_TRUE(headless.backend.messageBoxes.empty());
        ASSERT_FALSE(desk.clipCalls.empty());
        EXPECT_EQ(desk.clipCalls.front(), (FakeDesktop::ClipCall{false, {100, 100, 110, 110}}))
            << "confined at once, before any tick";
        EXPECT_EQ(desk.clip(), (Rect{100, 100, 110, 110}));
        EXPECT_TRUE(engine().locked());
        EXPECT_TRUE(tray().Timer1.enabled());
        EXPECT_EQ(tray().cti.hint(), c.hint);
        EXPECT_EQ(config().lockArea, (Rect{100, 100, 110, 110}));
        EXPECT_EQ(boxes(), (std::vector<bool>{true, false, false, false}));
        EXPECT_NE(file().find("[Xy]\r\nx1=100\r\nx2=110\r\ny1=100\r\ny2=110\r\n"),
                  std::string::npos)
            << file();

        desk.moveMouse({500, 500});
        headless.backend.advance(125);
        EXPECT_EQ(desk.clip(), (Rect{100, 100, 110, 110})) << "the tick keeps the drawn area";
        EXPECT_EQ(desk.cursorPos(), (Point{109, 109}));
        EXPECT_TRUE(grab().ImageGrab.picture().empty()) << "the snapshot is released";
    }
}

TEST_F(SelectAreaLock, UnderTenPixelsIsKeptButRefused) {
    const struct {
        Point a, b;
        Rect area;
    } cases[] = {
        {{100, 100}, {109, 150}, {100, 100, 109, 150}},
        {{300, 209}, {200, 200}, {200, 200, 300, 209}},
        {{40, 40}, {40, 40}, {40, 40, 40, 40}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.area);
        headless.backend.messageBoxes.clear();
        desk.clipCalls.clear();
        selectArea(c.a, c.b);

        ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
        const auto& box = headless.backend.messageBoxes[0];
        EXPECT_EQ(box.text, kTooSmall);
        EXPECT_EQ(box.caption, "Veltrum Tools");
        EXPECT_EQ(box.flags, ui::mb::kTopMost | ui::mb::kIconError);
        EXPECT_EQ(box.owner, &tray());
        EXPECT_EQ(config().lockArea, c.area);
        const Rect& r = c.area;
        EXPECT_NE(file().find("[Xy]\r\nx1=" + std::to_string(r.left) + "\r\nx2=" +
                              std::to_string(r.right) + "\r\ny1=" + std::to_string(r.top) +
                              "\r\ny2=" + std::to_string(r.bottom) + "\r\n"),
                  std::string::npos)
            << file();
        EXPECT_FALSE(engine().locked());
        EXPECT_TRUE(desk.clipCalls.empty()) << "no confinement";
        EXPECT_FALSE(desk.cursorConfined());
        EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Unlocked]");
        EXPECT_EQ(boxes(), (std::vector<bool>{true, false, false, false}));
    }
}

TEST_F(SelectAreaLock, CancelChangesNothing) {
    const char* cfg = "[Xy]\r\nx1=1\r\nx2=500\r\ny1=2\r\ny2=400\r\n[Config]\r\nstart=1\r\n";
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        desk = FakeDesktop();
        twoMonitors();
        program.reset();
        start(cfg);
        if (locked) lockNow();
        const std::string before = file();
        const size_t writes = desk.files.writes.size();
        const LockConfiguration was = config();

        selectArea({10, 10}, {600, 600}, true);
        EXPECT_EQ(headless.backend.modalShown.back(), "fGrab");
        EXPECT_EQ(file(), before);
        EXPECT_EQ(desk.files.writes.size(), writes);
        EXPECT_EQ(config().modeFlags, was.modeFlags);
        EXPECT_EQ(config().lockArea, was.lockArea);
        EXPECT_EQ(engine().locked(), locked);
        EXPECT_EQ(desk.cursorConfined(), locked);
        EXPECT_EQ(boxes(), (std::vector<bool>{false, true, false, false}));
        EXPECT_TRUE(headless.backend.messageBoxes.empty());
    }
}

TEST_F(SelectAreaLock, WhileLockedALargeAreaEndsTheLock) {
    start();
    lockNow();
    selectArea({100, 100}, {800, 600});
    EXPECT_FALSE(engine().locked());
    EXPECT_FALSE(tray().Timer1.enabled());
    EXPECT_FALSE(desk.cursorConfined());
    EXPECT_EQ(tray().cti.hint(), "Monitor 1 [Unlocked]");
    EXPECT_EQ(config().lockArea, (Rect{100, 100, 800, 600}));
    EXPECT_EQ(boxes(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(SelectAreaLock, WhileLockedATooSmallAreaKeepsTheLockInTheUserDefinedMode) {
    start();
    lockNow();
    selectArea({100, 100}, {105, 300});
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, kTooSmall);
    EXPECT_TRUE(engine().locked());
    headless.backend.advance(125);
    EXPECT_EQ(desk.clip(), (Rect{100, 100, 105, 300}));
}

TEST_F(SelectAreaLock, LockGoesOnConfiningWhileTheUserDraws) {
    start();
    lockNow();
    selectArea({100, 100}, {105, 105}, true, [&] {
        desk.dropClip();
        headless.backend.advance(125);
        EXPECT_EQ(desk.clip(), (Rect{0, 0, 1920, 1080})) << "a tick ran inside the showing";
        // What the window shows is the desktop as it was when the command began.
        const ui::Bitmap& picture = grab().ImageGrab.picture();
        EXPECT_EQ(picture.width(), 3200);
        EXPECT_EQ(picture.height(), 1080);
        EXPECT_EQ(picture.row(700)[1234], FakeDesktop::coordinatePixel({1234, 700}));
    });
}

TEST_F(SelectAreaLock, SnapshotSpansTheWholeVirtualScreen) {
    desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1200}});
    start();
    selectArea({10, 10}, {20, 20}, true, [&] {
        EXPECT_EQ(grab().bounds(), (Rect{0, 0, 3200, 1200}));
        EXPECT_EQ(grab().ImageGrab.picture().width(), 3200);
        EXPECT_EQ(grab().ImageGrab.picture().height(), 1200);
    });
    EXPECT_EQ(desk.captures, (std::vector<Size>{{3200, 1200}}));
}

TEST_F(SelectAreaLock, TrayClickAndMenuItemRunIt) {
    start();
    headless.backend.onModal(grab(), [&](ui::Form&) { grab().bbCancel.userClick(); });
    tray().cti.userClick();
    headless.backend.onPopupMenu = [&](ui::PopupMenu&) { return &tray().SelectareaLock1; };
    tray().cti.userContextMenu({1900, 1060});
    EXPECT_EQ(
        std::count(headless.backend.modalShown.begin(), headless.backend.modalShown.end(), "fGrab"),
        2);
}

TEST_F(SelectAreaLock, UnwritableSettingsStopBeforeTheLock) {
    start("[Config]\r\nstart=1\r\n");
    desk.files.readOnly.insert(kCfg);
    selectArea({100, 100}, {800, 600});
    ASSERT_EQ(headless.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(headless.backend.messageBoxes[0].text, "Unable to write to C:\\Prog\\Veltrum.cfg");
    EXPECT_FALSE(engine().locked());
    EXPECT_FALSE(desk.cursorConfined());
    EXPECT_EQ(config().lockArea, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(boxes(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(SelectAreaLock, RestartBringsTheRectangleBack) {
    start();
    selectArea({200, 150}, {700, 650});
    ASSERT_TRUE(engine().locked());
    tray().Close1Click();  // the exit saves [Config] start=0 and releases the lock
    EXPECT_FALSE(desk.cursorConfined());
    program.reset();

    desk.runningCopies.clear();
    ProgramRig again;
    again.desk = desk;
    again.start();
    const LockConfiguration& c = again.config();
    EXPECT_EQ(c.startupRect(), (Rect{200, 150, 700, 650}));
    EXPECT_EQ(c.lockArea, (Rect{200, 150, 700, 650}));
    EXPECT_TRUE(again.fmain().RB0.checked());
    EXPECT_EQ(again.fmain().Label6.caption(), "Selection: 200, 150 ;  500 x 500");
    EXPECT_EQ(again.tray().cti.hint(), "User defined [Unlocked]");
}

}  // namespace
}  // namespace veltrum::test
