// The veltrum program on a real X server, driven from outside as a user drives it: its shortcuts
// pressed through XTest, the pointer moved and read, its settings files and its output read.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "x11/program_run.h"
#include "x11/x11_rig.h"

namespace veltrum::x11 {
namespace {

using namespace std::chrono_literals;

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user_.open()) << "no X display (run under tools/xvfbenv)";
        ASSERT_TRUE(home_.made());
        std::ofstream(dir_ + "Veltrum.set")
            << "[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey3=Ctrl+Alt+L\r\nHotKey4=Ctrl+Alt+U\r\n";
    }
    void TearDown() override { user_.clearMonitors(); }

    std::vector<std::string> environment() const {
        return {"DISPLAY=" + std::string(std::getenv("DISPLAY")), "XDG_CONFIG_HOME=" + home_.path(),
                "HOME=" + home_.path(), "PATH=/usr/bin:/bin"};
    }
    void press(KeySym key) {
        Display* d = user_.display();
        const KeySym chord[] = {XK_Control_L, XK_Alt_L, key};
        for (KeySym s : chord) XTestFakeKeyEvent(d, XKeysymToKeycode(d, s), True, CurrentTime);
        for (int i = 2; i >= 0; --i)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, chord[i]), False, CurrentTime);
        XSync(d, False);
    }
    // Polls the pointer, ticks' worth at a time, until it is inside `area` (root coordinates):
    // at most 16 of the lock's ticks.
    bool backInside(const Rect& area) {
        for (int i = 0; i < 16 * 5; ++i) {
            if (inside(user_.pointer(), area)) return true;
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }
    int escapes(const Rect& area, int moves) {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> move(-600, 600);
        int out = 0;
        for (int i = 0; i < moves; ++i) {
            user_.moveBy(move(random), move(random));
            out += !inside(user_.pointer(), area);
        }
        return out;
    }

    User user_;
    ScratchHome home_{"veltrum-program"};
    const std::string dir_ = home_.folder();
};

// The configured mode, on two monitors (the primary one right of the other).
struct ModeCase {
    const char* name;
    const char* cfg;
    const char* hint;  // the mode's name in the hints
    Rect area;         // root coordinates
    Point outside;     // a point on the screen outside it
};

class ProgramModeTest : public ProgramTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ProgramModeTest, ShortcutsToggleLockAndUnlockTheConfiguredArea) {
    const ModeCase& c = GetParam();
    user_.setMonitors({{1280, 0, 3200, 1080}, {0, 0, 1280, 1024}});
    user_.announceScreenChange();
    std::ofstream(dir_ + "Veltrum.cfg") << c.cfg;
    Program program(environment());
    const std::string mode = c.hint;
    ASSERT_TRUE(program.waitFor(mode + " [Unlocked]")) << program.output();

    press(XK_i);
    ASSERT_TRUE(program.waitFor(mode + " [Locked]")) << program.output();
    user_.warpTo(c.outside);
    EXPECT_TRUE(backInside(c.area)) << user_.pointer();
    EXPECT_EQ(escapes(c.area, 500), 0);

    press(XK_i);
    ASSERT_TRUE(program.waitFor(mode + " [Unlocked]")) << program.output();
    user_.warpTo(c.outside);
    std::this_thread::sleep_for(400ms);
    EXPECT_FALSE(inside(user_.pointer(), c.area)) << "released";

    press(XK_l);
    ASSERT_TRUE(program.waitFor(mode + " [ Lock ]")) << program.output();
    EXPECT_TRUE(backInside(c.area)) << user_.pointer();
    press(XK_u);
    ASSERT_TRUE(program.waitFor(mode + " [ Unlock ]")) << program.output();

    press(XK_l);
    ASSERT_TRUE(program.waitFor(mode + " [ Lock ]")) << program.output();
    EXPECT_TRUE(backInside(c.area));
    EXPECT_EQ(program.stop(), 0) << program.output();
    user_.warpTo(c.outside);
    EXPECT_FALSE(inside(user_.pointer(), c.area)) << "its end releases the pointer";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProgramModeTest,
    testing::Values(
        // The stored rectangle is in desktop coordinates: from the primary monitor's corner.
        ModeCase{"UserDefined", "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n",
                 "User defined", {1380, 100, 1780, 400}, {2500, 800}},
        ModeCase{"Monitor1", "[Config]\r\nstart=1\r\n", "Monitor 1", {1280, 0, 3200, 1080}, {100, 500}},
        ModeCase{"Monitor2", "[Config]\r\nstart=2\r\n", "Monitor 2", {0, 0, 1280, 1024}, {2500, 800}}),
    [](const testing::TestParamInfo<ModeCase>& mode) { return std::string(mode.param.name); });

TEST_F(ProgramTest, TheEndSavesTheStartModeAsTheTraysExitDoes) {
    std::ofstream(dir_ + "Veltrum.cfg") << "[Config]\r\nstart=0\r\n";
    Program program(environment());
    ASSERT_TRUE(program.waitFor("User defined [Unlocked]")) << program.output();
    EXPECT_EQ(program.stop(SIGINT), 0);
    EXPECT_EQ(fileBytes(dir_ + "Veltrum.cfg"), "[Config]\r\nstart=0\r\n\r\n[General]\r\nUnlock=1\r\n");
}

TEST_F(ProgramTest, ASecondStartHandsOverAndEnds) {
    Program first(environment());
    ASSERT_TRUE(first.waitFor("[Unlocked]")) << first.output();
    Program second(environment());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_NE(second.output().find("already running"), std::string::npos) << second.output();
    EXPECT_TRUE(first.waitFor("a second start was handed over")) << first.output();

    EXPECT_EQ(first.stop(), 0);
    Program third(environment());  // the claim ends with the first copy
    EXPECT_TRUE(third.waitFor("[Unlocked]")) << third.output();
}

TEST_F(ProgramTest, AWaylandSessionWithoutX11IsToldInOneLine) {
    Program program({"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "HOME=" + home_.path()});
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.output(),
              "veltrum: confining the cursor needs an X11 session; this Wayland session has no "
              "X11 display\n");
}

}  // namespace
}  // namespace veltrum::x11
