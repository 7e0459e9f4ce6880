// The fake desktop keeps the contract of Screens that the Win32 and X11 services keep on their
// systems (tests/win/screens_test.cpp, tests/x11/screens_test.cpp run the same cases).
#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/screens_contract.h"

namespace veltrum::test {
namespace {

class FakeSide : public ScreensSide {
public:
    Screens& screens() override { return desk; }
    // The fake is the desktop itself: its pointer is the one the service reports.
    void warpTo(Point p) override { desk.moveMouse(p); }
    Point pointer() override { return desk.cursorPos(); }
    bool setMonitors(const std::vector<Rect>& heads) override {
        desk.setMonitors(heads);
        return true;
    }
    FakeDesktop desk;
};

TEST(ScreensContract, TheFakeDesktop) {
    FakeSide side;
    runScreensContract(side);
}

TEST(ScreensContract, TheFakeDesktopWithTwoMonitors) {
    FakeSide side;
    side.desk.setMonitors(layouts::kTwoHeadsLeft);
    runScreensContract(side);
}

}  // namespace
}  // namespace veltrum::test
