// The lock on a real X server: barriers hold back every relative move, and the pointer check
// brings back what passes them (absolute moves, warps). Each check counts what the user sees:
// where the pointer ends up.
#include <gtest/gtest.h>

#include <random>

#include "platform/x11/x11_screens.h"
#include "support/screens_contract.h"
#include "x11/x11_rig.h"

namespace veltrum::x11 {
namespace {

class X11Side;

class ScreensTest : public testing::Test {
    friend class X11Side;

protected:
    void SetUp() override {
        ASSERT_TRUE(program_.open()) << "no X display (run under tools/xvfbenv)";
        ASSERT_TRUE(user_.open());
        ASSERT_TRUE(program_.hasBarriers());
        ASSERT_TRUE(program_.hasMonitors());
        screens_.emplace(program_);
    }
    void TearDown() override {
        screens_.reset();
        user_.clearMonitors();
    }

    // What the program does, done by the time the user acts next (the program flushes its
    // requests; a test waits for the server to have run them).
    void confine(const Rect& r) {
        screens_->confineCursor(r);
        XSync(program_.display(), False);
    }
    void release() {
        screens_->releaseCursor();
        XSync(program_.display(), False);
    }

    // Takes the RandR notifications that reached the program, as its loop does.
    void takeScreenChanges() {
        XSync(program_.display(), False);
        while (XPending(program_.display())) {
            XEvent e;
            XNextEvent(program_.display(), &e);
            if (screens_->isScreenChange(e)) {
                XRRUpdateConfiguration(&e);
                ++screenChanges_;
            }
        }
        if (screenChanges_) screens_->screenChanged();
        XSync(program_.display(), False);
    }

    // `count` relative moves of up to `reach` pixels each way, aimed through the area's corners
    // and edges: a point on its outline, overshot outwards. Returns how many ended outside
    // `area` (root coordinates); `onEdge` counts those that ended on its outline.
    int escapes(const Rect& area, int count, int reach, int* onEdge = nullptr) {
        std::mt19937 random(23);
        std::uniform_int_distribution<int> pick(0, 7), overshoot(1, reach);
        int out = 0, edge = 0;
        for (int i = 0; i < count; ++i) {
            const Point p = user_.pointer();
            Point aim;
            const int kind = pick(random);
            if (kind < 4) {  // a corner
                aim = {kind & 1 ? area.right - 1 : area.left, kind & 2 ? area.bottom - 1 : area.top};
            } else {  // a point on an edge
                std::uniform_int_distribution<int> along(0, 999);
                const int t = along(random);
                aim = kind == 4 ? Point{area.left, area.top + t * area.height() / 1000}
                    : kind == 5 ? Point{area.right - 1, area.top + t * area.height() / 1000}
                    : kind == 6 ? Point{area.left + t * area.width() / 1000, area.top}
                                : Point{area.left + t * area.width() / 1000, area.bottom - 1};
            }
            int dx = aim.x - p.x, dy = aim.y - p.y;
            const int more = overshoot(random);
            dx += (dx >= 0 ? 1 : -1) * more;
            dy += (dy >= 0 ? 1 : -1) * more;
            dx = std::clamp(dx, -reach, reach);
            dy = std::clamp(dy, -reach, reach);
            user_.moveBy(dx, dy);
            const Point now = user_.pointer();
            if (!inside(now, area)) {
                ++out;
                user_.warpTo({area.left + area.width() / 2, area.top + area.height() / 2});
            } else if (now.x == area.left || now.x == area.right - 1 || now.y == area.top ||
                       now.y == area.bottom - 1) {
                ++edge;
            }
        }
        if (onEdge) *onEdge = edge;
        return out;
    }

    X11Connection program_;
    User user_;
    std::optional<X11Screens> screens_;
    int screenChanges_ = 0;
};

TEST_F(ScreensTest, RelativeMovesAtTheCornersAndEdgesNeverLeaveTheArea) {
    const Rect area{600, 400, 1000, 700};  // 400 x 300
    user_.warpTo({800, 550});
    // Unconfined, the same kind of moves leave the area: the count below can fail.
    EXPECT_GT(escapes(area, 200, 600), 50);

    confine(area);
    user_.warpTo({800, 550});
    int onEdge = 0;
    EXPECT_EQ(escapes(area, 40000, 600, &onEdge), 0);
    EXPECT_GT(onEdge, 20000) << "the moves should end on the area's outline, held there";
    EXPECT_EQ(screens_->warpsBack(), 0u);

    release();
    user_.warpTo({800, 550});
    EXPECT_GT(escapes(area, 200, 600), 50) << "released, the pointer goes anywhere again";
}

TEST_F(ScreensTest, AnAbsoluteMoveOrAWarpOutOfTheAreaIsBroughtBackByTheNextConfinement) {
    const Rect area{600, 400, 1000, 700};
    user_.warpTo({800, 550});
    confine(area);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 3199), y(0, 1079);
    int outside = 0, back = 0;
    for (int i = 0; i < 1000; ++i) {
        Point target{x(random), y(random)};
        if (inside(target, area)) target.x = area.left - 1 - target.x % area.left;
        if (i % 2) user_.moveTo(target); else user_.warpTo(target);
        outside += !inside(user_.pointer(), area);
        confine(area);  // the next tick
        const Point p = user_.pointer();
        if (inside(p, area)) ++back;
        // The nearest point inside: each coordinate clamped into the area.
        ASSERT_EQ(p, (Point{std::clamp(target.x, area.left, area.right - 1),
                            std::clamp(target.y, area.top, area.bottom - 1)}));
    }
    EXPECT_EQ(outside, 1000) << "barriers do not hold absolute moves and warps";
    EXPECT_EQ(back, 1000);
    EXPECT_EQ(screens_->warpsBack(), 1000u);
}

// Two RandR monitors on the one Xvfb screen, the primary one first in the list whichever side it
// is on; desktop coordinates start at the primary one's corner.
struct TwoMonitors {
    const char* name;
    Rect primary, second;         // root coordinates
    Rect primaryDesk, secondDesk;  // as the program reports them
};

class TwoMonitorsTest : public ScreensTest, public testing::WithParamInterface<TwoMonitors> {};

TEST_P(TwoMonitorsTest, MonitorTwoHoldsTwentyThousandRandomMoves) {
    const TwoMonitors& c = GetParam();
    user_.setMonitors({c.primary, c.second});
    user_.announceScreenChange();
    takeScreenChanges();
    ASSERT_GT(screenChanges_, 0) << "the program hears of the new monitors";
    ASSERT_EQ(screens_->monitorCount(), 2);
    EXPECT_EQ(screens_->monitorBounds(0), c.primaryDesk);
    EXPECT_EQ(screens_->monitorBounds(1), c.secondDesk);
    EXPECT_EQ(screens_->primaryScreenSize(), (Size{c.primary.width(), c.primary.height()}));

    confine(*screens_->monitorBounds(1));
    user_.warpTo({c.second.left + 100, c.second.top + 100});
    std::mt19937 random(2);
    std::uniform_int_distribution<int> move(-800, 800);
    int out = 0;
    for (int i = 0; i < 20000; ++i) {
        user_.moveBy(move(random), move(random));
        if (!inside(user_.pointer(), c.second)) {
            ++out;
            user_.warpTo({c.second.left + 100, c.second.top + 100});
        }
    }
    EXPECT_EQ(out, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TwoMonitorsTest,
    testing::Values(
        TwoMonitors{"PrimaryLeft", {0, 0, 1920, 1080}, {1920, 0, 3200, 1024},
                    {0, 0, 1920, 1080}, {1920, 0, 3200, 1024}},
        TwoMonitors{"PrimaryRight", {1280, 0, 3200, 1080}, {0, 56, 1280, 1080},
                    {0, 0, 1920, 1080}, {-1280, 56, 0, 1080}}),
    [](const testing::TestParamInfo<TwoMonitors>& layout) { return std::string(layout.param.name); });

TEST_F(ScreensTest, AScreenChangeDuringALockKeepsTheAreaConfined) {
    Rect area{600, 400, 1000, 700};
    confine(area);
    user_.warpTo({700, 450});
    // The primary monitor moves right: desktop coordinates follow it, and the area, held in them,
    // moves on the root with it.
    user_.setMonitors({{1000, 0, 2920, 1080}, {0, 0, 1000, 1080}});
    user_.announceScreenChange();
    takeScreenChanges();
    ASSERT_GT(screenChanges_, 0);
    EXPECT_EQ(screens_->confinement(), area);
    EXPECT_EQ(screens_->monitorBounds(1), (Rect{-1000, 0, 0, 1080}));
    area = {1600, 400, 2000, 700};  // on the root
    EXPECT_TRUE(inside(user_.pointer(), area)) << user_.pointer();
    user_.warpTo({1800, 550});
    EXPECT_EQ(escapes(area, 2000, 600), 0);
}

// The X11 service keeps the contract every Screens keeps (the fake desktop and the Win32 service
// run it too). Desktop coordinates start at the primary monitor's corner; a layout with monitors
// left of it lies on the root shifted right, so that all of it is on the screen.
class X11Side : public test::ScreensSide {
public:
    explicit X11Side(ScreensTest& t) : t_(t) {}
    Screens& screens() override { return *t_.screens_; }
    void confine(const Rect& r) override { t_.confine(r); }
    void release() override { t_.release(); }
    void warpTo(Point p) override { t_.user_.warpTo({p.x + shift_.x, p.y + shift_.y}); }
    Point pointer() override {
        const Point p = t_.user_.pointer();
        return {p.x - shift_.x, p.y - shift_.y};
    }
    bool setMonitors(const std::vector<Rect>& heads) override {
        const Rect span = test::layouts::spanOf(heads);
        Display* d = t_.user_.display();
        if (span.width() > DisplayWidth(d, DefaultScreen(d)) ||
            span.height() > DisplayHeight(d, DefaultScreen(d))) {
            return false;
        }
        shift_ = {-span.left, -span.top};
        std::vector<Rect> onRoot;
        for (const Rect& h : heads) {
            onRoot.push_back({h.left + shift_.x, h.top + shift_.y, h.right + shift_.x,
                              h.bottom + shift_.y});
        }
        t_.user_.setMonitors(onRoot);
        t_.user_.announceScreenChange();
        t_.takeScreenChanges();
        return true;
    }

private:
    ScreensTest& t_;
    Point shift_{};
};

TEST_F(ScreensTest, KeepsTheContractOfScreens) {
    X11Side side(*this);
    test::runScreensContract(side);
}

}  // namespace
}  // namespace veltrum::x11
