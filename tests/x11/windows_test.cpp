// Other programs' windows on a real X server: the outer rectangle with the frame and without
// client-side shadows, in desktop coordinates, followed as the window moves; existence and
// visibility.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include "platform/x11/x11_windows.h"
#include "x11/x11_rig.h"

namespace veltrum::x11 {
namespace {

class WindowsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program_.open()) << "no X display (run under tools/xvfbenv)";
        ASSERT_TRUE(user_.open());
    }
    // Another program's top-level window at (x, y) on the root, mapped.
    Window makeWindow(int x, int y, unsigned width, unsigned height) {
        Display* d = user_.display();
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, width, height, 0, 0, 0);
        XMapWindow(d, w);
        XSync(d, False);
        return w;
    }
    void setExtents(Window w, const char* name, long left, long right, long top, long bottom) {
        Display* d = user_.display();
        const long values[4] = {left, right, top, bottom};
        XChangeProperty(d, w, XInternAtom(d, name, False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values), 4);
        XSync(d, False);
    }

    X11Connection program_;
    User user_;
};

TEST_F(WindowsTest, TheOuterRectangleHasTheFrameAndNotTheShadowsAndFollowsAMove) {
    X11Screens screens(program_);
    X11Windows windows(program_, screens);
    const Window w = makeWindow(300, 200, 640, 480);

    EXPECT_EQ(windows.windowRect(w), (Rect{300, 200, 940, 680}));
    setExtents(w, "_NET_FRAME_EXTENTS", 4, 4, 30, 4);  // the window manager's frame
    EXPECT_EQ(windows.windowRect(w), (Rect{296, 170, 944, 684}));
    setExtents(w, "_GTK_FRAME_EXTENTS", 20, 20, 10, 30);  // shadows drawn inside the window
    EXPECT_EQ(windows.windowRect(w), (Rect{316, 180, 924, 654}));

    XMoveResizeWindow(user_.display(), w, 1000, 100, 400, 300);
    XSync(user_.display(), False);
    EXPECT_EQ(windows.windowRect(w), (Rect{1016, 80, 1384, 374})) << "the next ask sees the move";
    XDestroyWindow(user_.display(), w);
    XSync(user_.display(), False);
}

TEST_F(WindowsTest, RectanglesAreInDesktopCoordinates) {
    user_.setMonitors({{1280, 0, 3200, 1080}, {0, 0, 1280, 1024}});
    user_.announceScreenChange();
    X11Screens screens(program_);
    X11Windows windows(program_, screens);
    const Window w = makeWindow(100, 100, 200, 100);  // on the monitor left of the primary one
    EXPECT_EQ(windows.windowRect(w), (Rect{-1180, 100, -980, 200}));
    XDestroyWindow(user_.display(), w);
    XSync(user_.display(), False);
    user_.clearMonitors();
}

TEST_F(WindowsTest, ExistenceAndVisibilityFollowTheWindow) {
    X11Screens screens(program_);
    X11Windows windows(program_, screens);
    const Window w = makeWindow(10, 10, 50, 50);
    EXPECT_TRUE(windows.isWindow(w));
    EXPECT_TRUE(windows.isWindowVisible(w));

    XUnmapWindow(user_.display(), w);
    XSync(user_.display(), False);
    EXPECT_TRUE(windows.isWindow(w));
    EXPECT_FALSE(windows.isWindowVisible(w));
    EXPECT_TRUE(windows.windowRect(w).has_value());

    XDestroyWindow(user_.display(), w);
    XSync(user_.display(), False);
    EXPECT_FALSE(windows.isWindow(w));
    EXPECT_FALSE(windows.isWindowVisible(w));
    EXPECT_EQ(windows.windowRect(w), std::nullopt);
    EXPECT_EQ(windows.windowRect(0), std::nullopt);
}

// A lock to a window asks for its frame: the outer rectangle, and whether the window manager
// has hidden (minimised) it, so that the lock lets the cursor go meanwhile.
TEST_F(WindowsTest, TheFrameIsTheOuterRectangleAndTellsAHiddenWindow) {
    X11Screens screens(program_);
    X11Windows windows(program_, screens);
    const Window w = makeWindow(300, 200, 640, 480);
    setExtents(w, "_NET_FRAME_EXTENTS", 4, 4, 30, 4);
    auto frame = windows.windowFrame(w);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->visible(), (Rect{296, 170, 944, 684}));
    EXPECT_FALSE(frame->minimized);

    Display* d = user_.display();
    const Atom states[] = {XInternAtom(d, "_NET_WM_STATE_ABOVE", False),
                           XInternAtom(d, "_NET_WM_STATE_HIDDEN", False)};
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
    XSync(d, False);
    frame = windows.windowFrame(w);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->minimized);

    XDestroyWindow(d, w);
    XSync(d, False);
    EXPECT_EQ(windows.windowFrame(w), std::nullopt);
}

}  // namespace
}  // namespace veltrum::x11
