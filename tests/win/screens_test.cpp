// The Win32 screens service against the real system (run under Wine): the cursor's confinement
// as the system reports it afterwards, the monitors and the screen sizes.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/win32_screens.h"
#include "support/screens_contract.h"

namespace veltrum::win32 {
namespace {

Rect systemClip() {
    RECT r{};
    GetClipCursor(&r);
    return Rect{r.left, r.top, r.right, r.bottom};
}

Point systemCursor() {
    POINT p{};
    GetCursorPos(&p);
    return Point{p.x, p.y};
}

Rect systemVirtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// ---- Cursor confinement

class CursorTest : public testing::Test {
protected:
    void TearDown() override { ClipCursor(nullptr); }
    Win32Screens screens;
};

TEST_F(CursorTest, ConfineClampsTheCursorToTheRectangle) {
    const Rect area{100, 100, 500, 400};
    screens.confineCursor(area);
    ASSERT_EQ(systemClip(), area);

    const struct {
        Point moveTo;
        Point expected;
    } cases[] = {
        {{10, 10}, {100, 100}},
        {{900, 900}, {499, 399}},  // right and bottom are exclusive
        {{300, 250}, {300, 250}},
        {{700, 200}, {499, 200}},
    };
    for (const auto& c : cases) {
        SetCursorPos(c.moveTo.x, c.moveTo.y);
        EXPECT_EQ(systemCursor(), c.expected) << "moved to " << c.moveTo << " inside " << area;
        EXPECT_EQ(screens.cursorPos(), c.expected) << "moved to " << c.moveTo;
    }
}

TEST_F(CursorTest, ReleaseFreesTheWholeVirtualScreen) {
    screens.confineCursor(Rect{100, 100, 500, 400});
    screens.releaseCursor();
    const Rect screen = systemVirtualScreen();
    EXPECT_EQ(systemClip(), screen);

    const Point corner{screen.right - 1, screen.bottom - 1};
    SetCursorPos(corner.x, corner.y);
    EXPECT_EQ(systemCursor(), corner);
}

TEST_F(CursorTest, AnIntactClipIsNotSetAgain) {
    const Rect area{100, 100, 500, 400};
    const uint64_t before = screens.clipCallCount();
    for (int i = 0; i < 50; ++i) screens.confineCursor(area);
    EXPECT_EQ(screens.clipCallCount(), before + 1);
    EXPECT_EQ(systemClip(), area);

    // Another program frees the cursor: the next confine puts the clip back.
    ClipCursor(nullptr);
    screens.confineCursor(area);
    EXPECT_EQ(screens.clipCallCount(), before + 2);
    EXPECT_EQ(systemClip(), area);

    const Rect other{200, 150, 600, 450};
    screens.confineCursor(other);
    screens.confineCursor(other);
    EXPECT_EQ(screens.clipCallCount(), before + 3);
    EXPECT_EQ(systemClip(), other);

    screens.releaseCursor();
    EXPECT_EQ(screens.clipCallCount(), before + 4);
}

TEST_F(CursorTest, AClipTrimmedToTheScreensIsStillRecognisedAsIntact) {
    const Rect screen = systemVirtualScreen();
    const Rect beyond{screen.right - 300, screen.bottom - 200, screen.right + 100,
                      screen.bottom + 100};
    const Rect trimmed{screen.right - 300, screen.bottom - 200, screen.right, screen.bottom};
    const uint64_t before = screens.clipCallCount();
    for (int i = 0; i < 10; ++i) screens.confineCursor(beyond);
    ASSERT_EQ(systemClip(), trimmed) << "asked for " << beyond;
    EXPECT_EQ(screens.clipCallCount(), before + 1);
}

// Another program confines the cursor after us (here the test itself, which the screens do not
// know as theirs): the screens tell its clip apart from their own and from none.
TEST_F(CursorTest, AnotherProgramsClipIsToldApartFromOurOwn) {
    const Rect area{100, 100, 500, 400};
    screens.confineCursor(area);
    EXPECT_EQ(screens.otherProgramsClip(), std::nullopt) << "our own";
    const uint64_t before = screens.clipCallCount();
    screens.confineCursor(area);
    EXPECT_EQ(screens.clipCallCount(), before) << "still intact after the look";

    const RECT tighter{200, 150, 300, 250};
    ClipCursor(&tighter);
    EXPECT_EQ(screens.otherProgramsClip(), (Rect{200, 150, 300, 250}));

    ClipCursor(nullptr);
    EXPECT_EQ(screens.otherProgramsClip(), std::nullopt) << "no clip at all";
}

// ---- Screens

TEST(Screens, MonitorsAndScreenSizesAreTheSystemMetrics) {
    Win32Screens screens;
    const Size primary{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(screens.primaryScreenSize(), primary);
    EXPECT_EQ(screens.virtualScreen(), systemVirtualScreen());

    const int count = screens.monitorCount();
    ASSERT_GE(count, 1);
    EXPECT_EQ(screens.monitorBounds(0), (Rect{0, 0, primary.width, primary.height}));
    EXPECT_EQ(screens.monitorBounds(count), std::nullopt);
    EXPECT_EQ(screens.monitorBounds(-1), std::nullopt);

    // Together the monitors span the virtual screen.
    Rect span = *screens.monitorBounds(0);
    for (int i = 1; i < count; ++i) {
        const Rect m = screens.monitorBounds(i).value();
        span = Rect{std::min(span.left, m.left), std::min(span.top, m.top),
                    std::max(span.right, m.right), std::max(span.bottom, m.bottom)};
    }
    EXPECT_EQ(span, systemVirtualScreen());
}

// ---- The contract every Screens keeps (the fake desktop and the X11 service run it too)

class Win32Side : public test::ScreensSide {
public:
    ~Win32Side() override { ClipCursor(nullptr); }
    Screens& screens() override { return screens_; }
    void warpTo(Point p) override { SetCursorPos(p.x, p.y); }
    Point pointer() override { return systemCursor(); }

private:
    Win32Screens screens_;
};

TEST(ScreensContract, TheWin32Service) {
    Win32Side side;
    test::runScreensContract(side);
}

}  // namespace
}  // namespace veltrum::win32
