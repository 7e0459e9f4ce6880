// The toolkit's X11 backend on a real X server: the about window shown as an X window whose
// pixels are the raster painter's picture of the form, with the hints of a dialog; the close box
// (WM_DELETE_WINDOW) closes it; a timer fires on the event loop and stops when disabled.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "info/about_form.h"
#include "support/fake_desktop.h"
#include "ui/application.h"
#include "ui/font_glyphs.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "x11/x11_rig.h"
// Last: it puts Xlib's macros out of the toolkit's way.
#include "ui/x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace veltrum::ui::x11 {
namespace {

using veltrum::x11::User;
using veltrum::x11::X11Connection;
using veltrum::x11::X11EventLoop;

// The text tests' pinned fonts, so that the picture compared is drawn with the same faces.
FontGlyphs& pinnedGlyphs() {
    static FontGlyphs* glyphs = [] {
        const auto conf = std::filesystem::path(VELTRUM_SOURCE_DIR) / "tests/fonts/fonts.conf";
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        return new FontGlyphs();
    }();
    return *glyphs;
}

class FormWindowTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.open()) << "no X display (run under tools/xvfbenv)";
        ASSERT_TRUE(user_.open());
    }
    // Dispatches until `done` holds or two seconds passed.
    bool settle(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            backend_.processMessages();
            XSync(x_.display(), False);
            if (done()) return true;
            usleep(10000);
        }
        return false;
    }
    std::vector<Atom> atoms(Window w, const char* property) {
        Display* d = user_.display();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Atom> out;
        if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 64, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success && data) {
            const long* values = reinterpret_cast<const long*>(data);  // format 32: longs
            for (unsigned long i = 0; i < count; ++i) out.push_back(static_cast<Atom>(values[i]));
            XFree(data);
        }
        return out;
    }
    Atom atom(const char* name) { return XInternAtom(user_.display(), name, False); }

    X11Connection x_;
    User user_;
    X11EventLoop loop_{x_};
    // The parameter: pixels through MIT-SHM (true) or plain XPutImage.
    X11Backend backend_{x_, loop_, pinnedGlyphs(), "veltrum", GetParam()};
    Application app_{backend_};
    test::FakeDesktop desk_;
};

TEST_P(FormWindowTest, TheAboutWindowShowsThePaintersPictureAsADialog) {
    desk_.versions.versions[desk_.exePath] = {6, 1, 0, 0};
    Tfabout about(desk_, desk_, desk_.versions, desk_.exePath, "https://example.invalid/");
    about.create();
    about.FormActivate();  // the version shown, as at its activation
    about.setBounds({100, 80, 100 + about.width(), 80 + about.height()});
    about.show();

    const Window w = backend_.windowOf(about);
    ASSERT_NE(w, 0u);
    Display* d = user_.display();
    ASSERT_TRUE(settle([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
    })) << "the window was not mapped";
    backend_.processMessages();
    XSync(x_.display(), False);

    // The window's pixels are the picture the painter makes of the form (unscaled: one unit is
    // one pixel for this window).
    Bitmap expected(about.width(), about.height());
    RasterPainter painter(expected, &pinnedGlyphs());
    paintForm(about, painter, {96}, {0, 0, expected.width(), expected.height()});
    XImage* shown = XGetImage(d, w, 0, 0, static_cast<unsigned>(about.width()),
                              static_cast<unsigned>(about.height()), AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    int differing = 0, ink = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const uint32_t seen = static_cast<uint32_t>(XGetPixel(shown, x, y)) & 0xFFFFFF;
            differing += seen != (expected.row(y)[x] & 0xFFFFFF);
            ink += (seen & 0xFFFFFF) != (Bitmap::toArgb(about.RGPanel1.color()) & 0xFFFFFF);
        }
    }
    XDestroyImage(shown);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(backend_.sharedMemory(), GetParam()) << "Xvfb offers MIT-SHM: it is used when asked";
    // Not a blank window: the panel's text, picture and buttons cover part of it.
    EXPECT_GT(ink, about.width() * about.height() / 50);

    // A dialog to the window manager: its type, a fixed size, no taskbar or pager entry, the
    // close box and ping protocols, who owns it.
    EXPECT_EQ(atoms(w, "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    const std::vector<Atom> state = atoms(w, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), atom("_NET_WM_STATE_SKIP_TASKBAR")), state.end());
    EXPECT_NE(std::find(state.begin(), state.end(), atom("_NET_WM_STATE_SKIP_PAGER")), state.end());
    const std::vector<Atom> protocols = atoms(w, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), atom("WM_DELETE_WINDOW")), protocols.end());
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), atom("_NET_WM_PING")), protocols.end());
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(d, w, &hints, &supplied));
    EXPECT_EQ(hints.min_width, about.width());
    EXPECT_EQ(hints.max_width, about.width());
    EXPECT_EQ(hints.min_height, about.height());
    EXPECT_EQ(hints.max_height, about.height());
    XClassHint cls{};
    ASSERT_TRUE(XGetClassHint(d, w, &cls));
    EXPECT_STREQ(cls.res_name, "fabout");
    EXPECT_STREQ(cls.res_class, "veltrum");
    XFree(cls.res_name);
    XFree(cls.res_class);
    const std::vector<Atom> pid = atoms(w, "_NET_WM_PID");
    EXPECT_EQ(pid, std::vector<Atom>{static_cast<Atom>(getpid())});

    // The close box, as a window manager sends it.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = w;
    close.xclient.message_type = atom("WM_PROTOCOLS");
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &close);
    XSync(d, False);
    EXPECT_TRUE(settle([&] { return !about.visible(); })) << "the close box did not close it";
    XWindowAttributes after{};
    XGetWindowAttributes(d, w, &after);
    EXPECT_NE(after.map_state, IsViewable);
}

TEST_P(FormWindowTest, ATimerFiresOnTheEventLoopUntilItIsDisabled) {
    Timer timer(20, false);
    int fired = 0;
    timer.onTimer = [&] {
        if (++fired == 3) timer.setEnabled(false);
    };
    const auto start = std::chrono::steady_clock::now();
    timer.setEnabled(true);
    backend_.runUntil([&] { return !timer.enabled(); });
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(fired, 3);
    EXPECT_GE(took, std::chrono::milliseconds(60));
    // Disabled, it stays quiet: a posted message ends the wait, no firing comes before it.
    bool posted = false;
    backend_.post([&] { posted = true; });
    backend_.runUntil([&] { return posted; });
    EXPECT_EQ(fired, 3);
}

INSTANTIATE_TEST_SUITE_P(Puts, FormWindowTest, testing::Values(true, false),
                         [](const auto& param) { return param.param ? "SharedMemory" : "XPutImage"; });

TEST(XftDpi, TheScaleComesFromTheResourcesElseFromGdkScale) {
    EXPECT_EQ(dpiFrom("Xft.antialias:\t1\nXft.dpi:\t144\n", nullptr), 144);
    EXPECT_EQ(dpiFrom("Xft.dpi: 120.5\n", "2"), 121);
    EXPECT_EQ(dpiFrom("Xcursor.size:\t24\n", "2"), 192);
    EXPECT_EQ(dpiFrom(nullptr, nullptr), 96);
    EXPECT_EQ(dpiFrom(nullptr, "x"), 96);
}

}  // namespace
}  // namespace veltrum::ui::x11
