// What every implementation of Screens promises, as one table of cases run against each: the fake
// desktop (native), the Win32 service (under Wine) and the X11 service (under Xvfb). A case reads
// the desktop through the side's own means (the system's pointer), never through the service
// alone, so the fake cannot drift from the systems it stands for.
//
// Not in the contract, because the systems differ: a move or a warp out of a confinement is held
// at its edge at once by Windows (and the fake), and only at the next confinement by X11.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "support/monitor_layouts.h"

namespace veltrum::test {

// One implementation of Screens and the desktop around it.
class ScreensSide {
public:
    virtual ~ScreensSide() = default;
    virtual Screens& screens() = 0;
    // What the program does, done by the time the side reads the desktop next.
    virtual void confine(const Rect& r) { screens().confineCursor(r); }
    virtual void release() { screens().releaseCursor(); }
    // Another program puts the pointer at p; where the pointer is, read without the service.
    // Both in desktop coordinates.
    virtual void warpTo(Point p) = 0;
    virtual Point pointer() = 0;
    // The monitors become these, as a desktop change makes them and the program hears of it;
    // false where the monitors cannot change while the test runs.
    virtual bool setMonitors(const std::vector<Rect>& heads) {
        (void)heads;
        return false;
    }
};

namespace contract {

inline std::vector<Rect> monitorsOf(Screens& s) {
    std::vector<Rect> heads;
    for (int i = 0; i < s.monitorCount(); ++i) heads.push_back(s.monitorBounds(i).value_or(Rect{}));
    return heads;
}

inline Point clampInto(Point p, const Rect& r) {
    return {std::clamp(p.x, r.left, r.right - 1), std::clamp(p.y, r.top, r.bottom - 1)};
}

inline void monitorsSpanTheVirtualScreen(ScreensSide& side) {
    Screens& s = side.screens();
    const int count = s.monitorCount();
    ASSERT_GE(count, 1);
    EXPECT_EQ(s.monitorBounds(count), std::nullopt);
    EXPECT_EQ(s.monitorBounds(-1), std::nullopt);
    const std::vector<Rect> heads = monitorsOf(s);
    EXPECT_EQ(s.virtualScreen(), layouts::spanOf(heads));
    // The primary one first, its corner at the origin, its size the primary screen's.
    EXPECT_EQ(heads[0].left, 0);
    EXPECT_EQ(heads[0].top, 0);
    EXPECT_EQ(s.primaryScreenSize(), (Size{heads[0].width(), heads[0].height()}));
}

// Confined, the pointer is inside at once: where it was when inside, else the nearest point.
inline void aConfinementBringsThePointerInside(ScreensSide& side) {
    const Rect v = side.screens().virtualScreen();
    const Rect area{v.left + 100, v.top + 100, v.left + 500, v.top + 400};
    for (const Point from : {Point{v.left + 10, v.top + 10}, Point{v.left + 900, v.top + 900},
                             Point{v.left + 300, v.top + 250}, Point{v.left + 700, v.top + 200}}) {
        side.release();
        side.warpTo(from);
        ASSERT_EQ(side.pointer(), from) << "free, the pointer goes where it is put";
        side.confine(area);
        EXPECT_EQ(side.pointer(), clampInto(from, area)) << "from " << from << " into " << area;
        EXPECT_EQ(side.screens().cursorPos(), side.pointer()) << "from " << from;
    }
}

// Released, the pointer goes anywhere on the screens again, to each monitor's far corner.
inline void releasedThePointerGoesAnywhere(ScreensSide& side) {
    Screens& s = side.screens();
    side.confine({100, 100, 500, 400});
    side.release();
    for (const Rect& m : monitorsOf(s)) {
        for (const Point p : {Point{m.left, m.top}, Point{m.right - 1, m.bottom - 1}}) {
            side.warpTo(p);
            EXPECT_EQ(side.pointer(), p);
            EXPECT_EQ(s.cursorPos(), p);
        }
    }
}

// The program's own clip is never taken for another program's.
inline void theProgramsOwnClipIsNotAnotherPrograms(ScreensSide& side) {
    Screens& s = side.screens();
    side.confine({100, 100, 500, 400});
    EXPECT_EQ(s.otherProgramsClip(), std::nullopt) << "confined by the program";
    side.confine({200, 150, 300, 250});
    EXPECT_EQ(s.otherProgramsClip(), std::nullopt) << "confined again elsewhere";
    side.release();
    EXPECT_EQ(s.otherProgramsClip(), std::nullopt) << "released";
}

// Off every monitor, the scale is the nearest monitor's.
inline void theScaleOffTheScreensIsTheNearestMonitors(ScreensSide& side) {
    Screens& s = side.screens();
    for (const Rect& m : monitorsOf(s)) {
        const int on = s.dpiAt({m.left + m.width() / 2, m.top + m.height() / 2});
        EXPECT_GE(on, 96) << m;
        const Rect v = s.virtualScreen();
        // Beyond the virtual screen's edge next to this monitor, level with its middle.
        if (m.right == v.right) {
            EXPECT_EQ(s.dpiAt({v.right + 500, m.top + m.height() / 2}), on) << m;
        }
        if (m.left == v.left) {
            EXPECT_EQ(s.dpiAt({v.left - 500, m.top + m.height() / 2}), on) << m;
        }
    }
}

// The monitors a desktop change brings: reported in the system's order, and each one can hold
// the pointer.
inline void theMonitorsFollowADesktopChange(ScreensSide& side) {
    for (const std::vector<Rect>* layout :
         {&layouts::kTwoHeads, &layouts::kTwoHeadsLeft, &layouts::kThreeHeads, &layouts::kOneHead}) {
        // Where the monitors cannot change while a test runs (Wine reads them at its start) or
        // the layout does not fit the screen, the other cases hold for the monitors there are.
        if (!side.setMonitors(*layout)) continue;
        Screens& s = side.screens();
        EXPECT_EQ(monitorsOf(s), *layout);
        EXPECT_EQ(s.virtualScreen(), layouts::spanOf(*layout));
        EXPECT_EQ(s.primaryScreenSize(), (Size{(*layout)[0].width(), (*layout)[0].height()}));
        const Rect last = layout->back();
        side.release();
        side.warpTo({(*layout)[0].left + 10, (*layout)[0].top + 10});
        side.confine(last);
        EXPECT_EQ(clampInto(side.pointer(), last), side.pointer()) << "inside " << last;
        side.release();
    }
}

struct Case {
    const char* what;
    void (*run)(ScreensSide&);
};

inline const Case kCases[] = {
    {"the monitors span the virtual screen", monitorsSpanTheVirtualScreen},
    {"a confinement brings the pointer inside", aConfinementBringsThePointerInside},
    {"released, the pointer goes anywhere", releasedThePointerGoesAnywhere},
    {"the program's own clip is not another program's", theProgramsOwnClipIsNotAnotherPrograms},
    {"the scale off the screens is the nearest monitor's", theScaleOffTheScreensIsTheNearestMonitors},
    {"the monitors follow a desktop change", theMonitorsFollowADesktopChange},
};

}  // namespace contract

// Runs every case of the contract on one side, released after each.
inline void runScreensContract(ScreensSide& side) {
    for (const contract::Case& c : contract::kCases) {
        SCOPED_TRACE(c.what);
        c.run(side);
        side.release();
    }
}

}  // namespace veltrum::test
