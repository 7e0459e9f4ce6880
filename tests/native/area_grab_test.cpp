// The area selection window, headless: the frame on the picture, the drawn rectangle, the
// readout, Cancel, and what a mouse move repaints.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "area/grab_form.h"
#include "shared/grab_screen.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

using ui::MouseButton;

// A picture in which every pixel differs from its neighbours.
ui::Bitmap patterned(int width, int height) {
    ui::Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) b.setPixel(x, y, FakeDesktop::coordinatePixel({x, y}));
    }
    return b;
}

// The XOR flips the three colour bytes and leaves the top byte alone: 0xFF123456 becomes
// 0xFFEDCBA9. A pixel that was inverted twice therefore counts as not inverted.
bool inverted(const ui::Bitmap& before, const ui::Bitmap& after, int x, int y) {
    return after.row(y)[x] == (before.row(y)[x] ^ 0x00FFFFFFu);
}

// ---- the frame

TEST(DrawFrame, DrawingItTwiceRestoresEveryPixel) {
    // The frames cover corners given in either order, a single point, frames so narrow that
    // opposite sides meet, and frames partly or wholly off the 40 by 30 picture.
    const struct {
        Point a, b;
    } frames[] = {
        {{5, 5}, {30, 20}},    {{30, 20}, {5, 5}},   {{30, 5}, {5, 20}}, {{12, 12}, {12, 12}},
        {{3, 8}, {4, 30}},     {{3, 8}, {6, 9}},     {{2, 2}, {7, 7}},   {{0, 0}, {39, 29}},
        {{-10, -4}, {15, 50}}, {{-9, -9}, {-3, -2}}, {{45, 3}, {90, 9}}, {{39, 29}, {39, 29}},
    };
    const ui::Bitmap original = patterned(40, 30);
    for (const auto& f : frames) {
        SCOPED_TRACE(::testing::Message() << f.a << " - " << f.b);
        ui::Bitmap picture = original;
        drawFrame(picture, f.a, f.b);
        // The outline reaches one pixel past its corners, hence the limits -1, 40 and 30 instead
        // of 0, 39 and 29. A frame whose right side is at x = -1 still marks column 0, while
        // {-9,-9} to {-3,-2} marks nothing.
        const bool onPicture = std::max(f.a.x, f.b.x) >= -1 && std::min(f.a.x, f.b.x) <= 40 &&
                               std::max(f.a.y, f.b.y) >= -1 && std::min(f.a.y, f.b.y) <= 30;
        EXPECT_EQ(picture != original, onPicture) << "the outline shows where it is on the picture";
        // Inverting the same pixels again gives back their old values, so both calls must touch
        // exactly the same set, clipping included.
        drawFrame(picture, f.a, f.b);
        EXPECT_TRUE(picture == original);
    }
}

TEST(DrawFrame, OutlineIsThreePixelsWideAroundTheEdges) {
    const ui::Bitmap original(40, 30, ui::colors::kRed);
    ui::Bitmap picture = original;
    // The larger corner comes first on purpose. The sides are centred on x = 5 and 20 and y = 5
    // and 15, so the outline takes columns 4 to 6 and 19 to 21, and rows 4 to 6 and 14 to 16.
    drawFrame(picture, {20, 15}, {5, 5});
    const struct {
        Point p;
        bool under;
    } points[] = {
        {{5, 5}, true},    {{4, 4}, true},    {{6, 6}, true},    {{7, 7}, false},
        {{3, 3}, false},   {{21, 16}, true},  {{22, 16}, false}, {{19, 14}, true},
        {{18, 13}, false}, {{12, 4}, true},   {{12, 6}, true},   {{12, 7}, false},
        {{12, 3}, false},  {{4, 10}, true},   {{21, 10}, true},  {{17, 10}, false},
        {{12, 16}, true},  {{12, 17}, false},
    };
    for (const auto& pt : points) {
        EXPECT_EQ(inverted(original, picture, pt.p.x, pt.p.y), pt.under) << pt.p;
    }
    // colorAt leaves out the alpha byte and has blue in its high byte, so cyan reads 0xFFFF00. The
    // opacity has to be checked on the raw row value instead.
    EXPECT_EQ(picture.colorAt(5, 5), 0xFFFF00u) << "red inverted is cyan";
    EXPECT_EQ(picture.row(5)[5] >> 24, 0xFFu) << "the pixel stays opaque";
    int count = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) count += picture.row(y)[x] != original.row(y)[x];
    }
    // The outer box is columns 4 to 21 by rows 4 to 16, and the hole is columns 7 to 18 by rows 7
    // to 13: 234 - 84 = 150 pixels. Sides that overlapped at the corners would invert those pixels
    // twice and make the count too small.
    EXPECT_EQ(count, 18 * 13 - 12 * 7);
}

TEST(DrawFrame, StripsHoldEveryPixelOfTheOutline) {
    const ui::Bitmap original = patterned(60, 50);
    for (const auto& [a, b] : {std::pair<Point, Point>{{10, 8}, {40, 30}},
                               {{40, 8}, {10, 30}},
                               {{20, 20}, {22, 21}},
                               {{0, 0}, {59, 49}}}) {
        ui::Bitmap picture = original;
        drawFrame(picture, a, b);
        // The strips are what a repaint is limited to, so a changed pixel outside them would stay
        // stale on the screen. They may cover more than the outline, which is why only changed
        // pixels are looked up.
        const auto strips = frameStrips(a, b);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 60; ++x) {
                if (picture.row(y)[x] == original.row(y)[x]) continue;
                const bool covered = std::any_of(strips.begin(), strips.end(), [&](const Rect& r) {
                    return ui::contains(r, {x, y});
                });
                EXPECT_TRUE(covered) << Point{x, y} << " of the frame " << a << " - " << b;
            }
        }
    }
}

// ---- the window

// Records what the window asks its backend to repaint: whole controls and parts of them.
class RecordingBackend : public ui::test::HeadlessBackend {
public:
    struct Repaint {
        const ui::Control* control;
        std::optional<Rect> part;  // nothing: the whole control
    };
    // Grows over the whole life of the fixture; a test that measures one step has to clear it just
    // before that step.
    std::vector<Repaint> repaints;

    // The headless peer is wrapped, not replaced, so forms keep their normal headless behaviour
    // while the requests are recorded.
    std::unique_ptr<ui::FormPeer> createFormPeer(ui::Form& f) override {
        return std::make_unique<Peer>(*this, HeadlessBackend::createFormPeer(f));
    }

private:
    class Peer : public ui::FormPeer {
    public:
        Peer(RecordingBackend& b, std::unique_ptr<ui::FormPeer> inner)
            : b_(b), inner_(std::move(inner)) {}
        void changed(ui::Control& c, ui::Change what) override {
            // Only a change of look is recorded as a repaint of the whole control. The other kinds
            // of change are just passed on.
            if (what == ui::Change::Look) b_.repaints.push_back({&c, std::nullopt});
            inner_->changed(c, what);
        }
        // Partial repaints are recorded and go no further; the inner peer does not hear of them.
        void invalidate(ui::Control& c, const Rect& r) override { b_.repaints.push_back({&c, r}); }
        void controlAdded(ui::Control& c) override { inner_->controlAdded(c); }
        void controlRemoved(ui::Control& c) override { inner_->controlRemoved(c); }
        void bringToFront() override { inner_->bringToFront(); }
        void setFocus(ui::Control& c) override { inner_->setFocus(c); }
        void setModal(bool modal) override { inner_->setModal(modal); }

    private:
        // A plain reference, so the backend has to outlive the peers it creates.
        RecordingBackend& b_;
        std::unique_ptr<ui::FormPeer> inner_;
    };
};

// The window alone, with the desktop it pictures.
struct AreaSelection : ::testing::Test {
    // Runs once the members below are built, so the window is created with the desktop, backend
    // and application already in place.
    AreaSelection() { grab_.create(); }
    TfGrab& grab() { return grab_; }
    ui::Image& image() { return grab_.ImageGrab; }

    // Selects an area while the user does what the script says. The snapshot it shows is what
    // the desktop shows now.
    std::optional<Rect> show(std::function<void()> script) {
        // Taken before the window opens and kept in a member, so that a script can compare the
        // picture with it while the window shows. selectArea makes a capture of its own.
        snapshot = grabScreenArea(desk, desk.virtualScreen());
        // The script runs while the window is modal, inside selectArea, and has to end the showing
        // itself by a release, a cancel or a close.
        backend.onModal(grab_, [script](ui::Form&) { script(); });
        return grab_.selectArea();
    }
    // Mouse input where the system would send it: to whatever shows at a point of the window.
    void mouseAt(Point p, bool move) {
        ui::Control* target = grab().hitTest(p);
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_NE(target, nullptr);
        // Controls take mouse points relative to their own corner, so the window point is shifted
        // by the position of the control that was hit.
        const Rect r = target->rectInForm();
        const Point local{p.x - r.left, p.y - r.top};
        move ? target->userMouseMove(local) : target->userMouseDown(MouseButton::Left, local);
    }
    void drag(Point from, Point to, MouseButton b = MouseButton::Left) {
        image().userMouseDown(b, from);
        // The stop half-way makes the window draw an outline that it must take off again before it
        // draws the last one. The events go straight to the image, so points that lie under a
        // panel work as well.
        image().userMouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        image().userMouseMove(to);
        image().userMouseUp(b, to);
    }

    FakeDesktop desk;
    // Order matters: the application is built on the backend, and the window after both.
    // Destruction runs the other way, so the window goes first.
    RecordingBackend backend;
    ui::Application app{backend};
    TfGrab grab_{desk, desk};
    ui::Bitmap snapshot;  // what the showing under way was given
};

TEST_F(AreaSelection, WindowLiesOverTheMonitorsAndShowsTheSnapshot) {
    // The second monitor is 120 pixels taller than the first, which leaves a strip below the first
    // one that belongs to the virtual screen but to no monitor.
    desk.setMonitors({{0, 0, 1920, 1080}, {1920, 0, 3200, 1200}});
    EXPECT_EQ(grab().cancelButton(), &grab().bbCancel) << "Esc cancels";
    EXPECT_LT(grab().bbCancel.bounds().right, 0) << "outside the window: there only for Esc";
    const std::optional<Rect> area = show([&] {
        EXPECT_TRUE(grab().visible());
        EXPECT_EQ(grab().bounds(), (Rect{0, 0, 3200, 1200}));
        EXPECT_EQ(image().bounds(), (Rect{0, 0, 3200, 1200}));
        EXPECT_FALSE(image().stretch || image().center);
        EXPECT_TRUE(image().picture() == snapshot);
        EXPECT_EQ(image().picture().height(), 1200) << "as tall as the taller monitor";
        EXPECT_EQ(image().picture().row(1150)[2000], FakeDesktop::coordinatePixel({2000, 1150}));
        EXPECT_EQ(grab().hitTest({500, 500})->cursor(), ui::Cursor::Cross) << "over the picture";
        EXPECT_EQ(grab().hitTest({40, 20})->cursor(), ui::Cursor::Default) << "over the panel";
        // Below the first monitor no monitor shows (black), yet a press there selects coordinates.
        EXPECT_EQ(image().picture().colorAt(100, 1150), ui::colors::kBlack);
        mouseAt({100, 1150}, false);
        image().userMouseUp(MouseButton::Left, {100, 1150});
    });
    // Press and release at one point give an area of no width and height, which is still a result
    // and not a cancel.
    EXPECT_EQ(area, (Rect{100, 1150, 100, 1150}));
    EXPECT_EQ(desk.captures, (std::vector<Size>{{3200, 1200}, {3200, 1200}}))
        << "the window took its own snapshot, as the test did";
    EXPECT_TRUE(image().picture().empty()) << "the hidden window keeps no screen-sized picture";
}

TEST_F(AreaSelection, DragInEachDirectionGivesTheSameArea) {
    const struct {
        Point from, to;
    } drags[] = {{{100, 200}, {400, 300}},
                 {{400, 300}, {100, 200}},
                 {{400, 200}, {100, 300}},
                 {{100, 300}, {400, 200}}};
    for (const auto& d : drags) {
        SCOPED_TRACE(::testing::Message() << d.from << " to " << d.to);
        const std::optional<Rect> area = show([&] {
            image().userMouseDown(MouseButton::Left, d.from);
            image().userMouseMove({250, 250});
            image().userMouseMove(d.to);
            // The readout keeps the order of the drag, press first, while the area returned below
            // is sorted into left, top, right, bottom.
            EXPECT_EQ(grab().label2.caption(),
                      std::to_string(d.from.x) + " , " + std::to_string(d.from.y) + "  :  " +
                          std::to_string(d.to.x) + " , " + std::to_string(d.to.y));
            // The expected picture gets a single outline on a clean snapshot, so any trace of the
            // one drawn to {250, 250} makes the comparison fail.
            ui::Bitmap expected = snapshot;
            drawFrame(expected, d.from, d.to);
            EXPECT_TRUE(image().picture() == expected) << "one outline, nothing left of others";
            image().userMouseUp(MouseButton::Left, d.to);
        });
        EXPECT_EQ(area, (Rect{100, 200, 400, 300}));
        EXPECT_FALSE(grab().visible());
    }
}

TEST_F(AreaSelection, ReadoutFollowsTheMouse) {
    const std::optional<Rect> area = show([&] {
        image().userMouseMove({17, 5});
        EXPECT_EQ(grab().label2.caption(), "17 , 5");
        image().userMouseDown(MouseButton::Left, {640, 480});
        EXPECT_EQ(grab().label2.caption(), "640 , 480  :  640 , 480");
        EXPECT_TRUE(image().picture() == snapshot) << "a press draws nothing";
        image().userMouseMove({-20, 1300});  // outside the window, the mouse being captured
        EXPECT_EQ(grab().label2.caption(), "640 , 480  :  -20 , 1300");
        image().userMouseUp(MouseButton::Left, {-20, 1300});
    });
    // The corners are sorted per axis and not clipped to the window: x runs from -20 to 640 and y
    // from 480 to 1300.
    EXPECT_EQ(area, (Rect{-20, 480, 640, 1300}));

    // The next showing keeps the text until the mouse first moves.
    show([&] {
        EXPECT_EQ(grab().label2.caption(), "640 , 480  :  -20 , 1300");
        EXPECT_FALSE(grab().dragging());
        grab().bbCancel.userClick();
    });
}

TEST_F(AreaSelection, EveryButtonDrawsAndAClickGivesAnEmptyArea) {
    const struct {
        MouseButton button;
        Point from, to;
        Rect area;
    } cases[] = {
        {MouseButton::Left, {10, 20}, {300, 200}, {10, 20, 300, 200}},
        {MouseButton::Right, {300, 200}, {10, 20}, {10, 20, 300, 200}},
        {MouseButton::Middle, {10, 200}, {300, 20}, {10, 20, 300, 200}},
        {MouseButton::Left, {77, 66}, {77, 66}, {77, 66, 77, 66}},
        {MouseButton::Right, {5, 6}, {5, 6}, {5, 6, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        const std::optional<Rect> area = show([&] {
            // A click sends no move at all, so the release alone has to yield the area.
            if (c.from == c.to) {
                image().userMouseDown(c.button, c.from);
                image().userMouseUp(c.button, c.to);
            } else {
                drag(c.from, c.to, c.button);
            }
        });
        EXPECT_EQ(area, c.area);
    }
}

TEST_F(AreaSelection, EscapeAndTheCloseBoxCancel) {
    for (const bool escape : {true, false}) {
        // Both rounds stop in the middle of a drag, with an outline on the picture, and the same
        // window is used again for the second.
        const std::optional<Rect> area = show([&] {
            image().userMouseDown(MouseButton::Left, {50, 60});
            image().userMouseMove({80, 90});
            if (escape) {
                ui::test::pressKey(grab(), ui::keys::kEscape);
            } else {
                grab().userClose();
            }
        });
        EXPECT_EQ(area, std::nullopt);
        EXPECT_FALSE(grab().visible());
    }
}

TEST_F(AreaSelection, ReleaseWithoutAPressEndsAtTheLastPress) {
    // Before any press, the first corner of the last drawing (none yet: the origin) stands in.
    std::optional<Rect> area = show([&] {
        image().userMouseMove({300, 300});
        EXPECT_EQ(grab().label2.caption(), "300 , 300") << "no drag without a press";
        image().userMouseUp(MouseButton::Left, {40, 30});
    });
    // The release counts even though no drag was under way: the corners are the origin and {40,
    // 30}. The earlier move to {300, 300} has no part in it.
    EXPECT_EQ(area, (Rect{0, 0, 40, 30}));

    // A drawing cancelled half-way still leaves its press as the anchor.
    show([&] {
        image().userMouseDown(MouseButton::Left, {100, 200});
        image().userMouseMove({150, 250});
        grab().bbCancel.userClick();
    });
    area = show([&] { image().userMouseUp(MouseButton::Left, {50, 250}); });
    // The anchor is the press at {100, 200}, not the last move to {150, 250}, so the release at
    // {50, 250} gives x from 50 to 100 and y from 200 to 250.
    EXPECT_EQ(area, (Rect{50, 200, 100, 250}));
}

TEST_F(AreaSelection, PressesOnThePanelsStartNothing) {
    const std::optional<Rect> area = show([&] {
        // These points go through mouseAt, which finds the control by position; sending them to
        // the image directly would bypass the panels.
        for (const Point p : {Point{40, 20}, Point{800, 30}, Point{100, 45}}) {
            mouseAt(p, false);
            mouseAt({p.x + 5, p.y}, true);
        }
        EXPECT_EQ(grab().label2.caption(), "") << "moves over the panels show nothing";
        EXPECT_FALSE(grab().dragging());
        EXPECT_TRUE(grab().visible());
        // A move over the picture does change the readout, which shows that the silence before
        // came from the panels and not from the way the input is sent.
        mouseAt({900, 500}, true);
        EXPECT_EQ(grab().label2.caption(), "900 , 500");
        grab().bbCancel.userClick();
    });
    EXPECT_EQ(area, std::nullopt);
}

TEST_F(AreaSelection, ASecondPressOrAnActivationStartsAgain) {
    const std::optional<Rect> area = show([&] {
        image().userMouseDown(MouseButton::Left, {100, 100});
        image().userMouseMove({300, 250});
        // A press during a drag takes the old outline off and becomes the new anchor, even with
        // another button.
        image().userMouseDown(MouseButton::Right, {500, 400});
        EXPECT_TRUE(image().picture() == snapshot) << "the first outline is gone";
        EXPECT_EQ(grab().label2.caption(), "500 , 400  :  500 , 400");
        image().userMouseMove({600, 450});
        grab().userActivate();  // back from another window
        EXPECT_TRUE(image().picture() == snapshot);
        EXPECT_FALSE(grab().dragging());
        image().userMouseMove({610, 460});
        EXPECT_EQ(grab().label2.caption(), "610 , 460");
        // Activation ended the drag but kept the anchor {500, 400}, so this release gives x from
        // 500 to 700 and y from 300 to 400.
        image().userMouseUp(MouseButton::Right, {700, 300});
    });
    EXPECT_EQ(area, (Rect{500, 300, 700, 400}));
}

TEST_F(AreaSelection, MoveRepaintsOnlyTheStripsOfTheTwoOutlines) {
    show([&] {
        image().userMouseDown(MouseButton::Left, {200, 150});
        image().userMouseMove({900, 700});
        // The first move has already drawn an outline, so each step removes one and draws another.
        // The targets extend the frame, flip it to the other side of the press, and take it to the
        // far corner of the picture.
        for (const Point to : {Point{950, 720}, Point{150, 100}, Point{1919, 1079}}) {
            SCOPED_TRACE(::testing::Message() << "move to " << to);
            // This has to be a copy, since the move changes the picture in place; the one taken
            // afterwards can be a reference.
            const ui::Bitmap before = image().picture();
            backend.repaints.clear();
            image().userMouseMove(to);
            const ui::Bitmap& after = image().picture();
            int64_t area = 0;
            for (const auto& r : backend.repaints) {
                // The readout changes on a move as well, and its repaints must not count towards
                // the area of the picture.
                if (r.control != &image()) continue;
                ASSERT_TRUE(r.part.has_value()) << "the whole picture was repainted";
                area += int64_t{r.part->width()} * r.part->height();
            }
            // Four strips 3 pixels wide for each outline, never the picture.
            EXPECT_LE(area, 2 * 3 * 2 * (1920 + 1080 + 4));
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    if (after.row(y)[x] == before.row(y)[x]) continue;
                    const bool repainted = std::any_of(backend.repaints.begin(),
                                                       backend.repaints.end(), [&](const auto& r) {
                                                           return ui::contains(*r.part, {x, y});
                                                       });
                    ASSERT_TRUE(repainted) << Point{x, y} << " changed but was not repainted";
                }
            }
        }
        image().userMouseUp(MouseButton::Left, {1919, 1079});
    });
}

}  // namespace
}  // namespace veltrum::test
