#include "notices/pictures.h"

#include <algorithm>
#include <cmath>

namespace veltrum {

namespace {

using ui::Bitmap;
using ui::Color;
using ui::rgb;

struct PointF {
    double x;
    double y;
};

void plot(Bitmap& b, int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < b.width() && y < b.height()) b.setColor(x, y, c);
}

// Every pixel whose centre is within r of (cx, cy).
void disc(Bitmap& b, PointF centre, double r, Color c) {
    const int x0 = static_cast<int>(std::floor(centre.x - r)), x1 = static_cast<int>(centre.x + r);
    const int y0 = static_cast<int>(std::floor(centre.y - r)), y1 = static_cast<int>(centre.y + r);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - centre.x, dy = y + 0.5 - centre.y;
            if (dx * dx + dy * dy <= r * r) plot(b, x, y, c);
        }
    }
}

double distanceToSegment(PointF p, PointF a, PointF z) {
    const double dx = z.x - a.x, dy = z.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// A line `width` pixels wide with round ends.
void thickLine(Bitmap& b, PointF a, PointF z, double width, Color c) {
    const double half = width / 2;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, z.x) - half));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, z.x) + half));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, z.y) - half));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, z.y) + half));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (distanceToSegment({x + 0.5, y + 0.5}, a, z) <= half) plot(b, x, y, c);
        }
    }
}

double side(PointF p, PointF a, PointF z) {
    return (z.x - a.x) * (p.y - a.y) - (z.y - a.y) * (p.x - a.x);
}

// Every pixel whose centre is inside the triangle (either winding).
void triangle(Bitmap& b, PointF p0, PointF p1, PointF p2, Color c) {
    const int x0 = static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x})));
    const int x1 = static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x})));
    const int y0 = static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y})));
    const int y1 = static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y})));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const PointF p{x + 0.5, y + 0.5};
            const double s0 = side(p, p0, p1), s1 = side(p, p1, p2), s2 = side(p, p2, p0);
            const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
            if (inside) plot(b, x, y, c);
        }
    }
}

// An arrow from `tail` whose head's tip touches `tip`.
void arrow(Bitmap& b, PointF tail, PointF tip, Color c) {
    constexpr double kShaft = 6, kHeadLength = 20, kHeadHalfWidth = 12;
    const double len = std::hypot(tip.x - tail.x, tip.y - tail.y);
    const PointF d{(tip.x - tail.x) / len, (tip.y - tail.y) / len};
    const PointF base{tip.x - d.x * kHeadLength, tip.y - d.y * kHeadLength};
    const PointF n{-d.y * kHeadHalfWidth, d.x * kHeadHalfWidth};
    thickLine(b, tail, base, kShaft, c);
    triangle(b, tip, {base.x + n.x, base.y + n.y}, {base.x - n.x, base.y - n.y}, c);
}

// The program's tray icon, small: a closed steel padlock with a silver shackle, on fuchsia.
Bitmap smallPadlock() {
    const Color silver = rgb(0x9c, 0xa5, 0xae), edge = rgb(0x1b, 0x1f, 0x24);
    Bitmap b(16, 16, ui::colors::kFuchsia);
    b.fill({4, 1, 12, 9}, silver);
    b.fill({6, 3, 10, 9}, ui::colors::kFuchsia);
    plot(b, 4, 1, ui::colors::kFuchsia);
    plot(b, 11, 1, ui::colors::kFuchsia);
    b.fill({2, 7, 14, 15}, rgb(0x5a, 0x63, 0x6c));
    b.frame({2, 7, 14, 15}, edge);
    b.fill({7, 10, 9, 13}, edge);
    return b;
}

// At 100 %.
Bitmap drawOpenPadlock() {
    using namespace picture;
    const Color white = ui::colors::kWhite;
    Bitmap b(18, 24, white);
    // The shackle, raised: a rounded arch three pixels thick ...
    b.fill({4, 0, 14, 1}, kPadlockRed);
    b.fill({3, 1, 15, 11}, kPadlockRed);
    b.fill({6, 3, 12, 11}, white);
    b.fill({7, 2, 11, 3}, white);
    plot(b, 3, 1, white);
    plot(b, 14, 1, white);
    // ... whose right leg ends above the body: the lock is open.
    b.fill({12, 7, 15, 11}, white);
    // The body with its darker edge and keyhole.
    b.fill({1, 11, 17, 24}, kPadlockRed);
    b.frame({1, 11, 17, 24}, kPadlockDark);
    b.fill({7, 14, 11, 17}, kPadlockDark);
    b.fill({8, 17, 10, 21}, kPadlockDark);
    return b;
}

}  // namespace

Bitmap openPadlock(int dpi) {
    Bitmap small = drawOpenPadlock();
    if (dpi <= 96) return small;
    // Nearest neighbour: the padlock's hard edges stay hard.
    const int w = (small.width() * dpi + 48) / 96, h = (small.height() * dpi + 48) / 96;
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.setPixel(x, y, small.row(y * small.height() / h)[x * small.width() / w]);
        }
    }
    return b;
}

Bitmap informationSign() {
    Bitmap b(32, 32, ui::colors::kFuchsia);
    disc(b, {16, 16}, 15.5, picture::kInfoBlue);
    disc(b, {16, 8.5}, 2.6, ui::colors::kWhite);
    b.fill({14, 13, 18, 25}, ui::colors::kWhite);
    return b;
}

Bitmap trayOverflowPicture() {
    constexpr int kWidth = 421, kHeight = 211, kTaskbarTop = 171;
    Bitmap b(kWidth, kHeight);

    // The desktop's wallpaper, darker at the top.
    for (int y = 0; y < kTaskbarTop; ++y) {
        const double t = static_cast<double>(y) / kTaskbarTop;
        b.fill({0, y, kWidth, y + 1},
               rgb(static_cast<uint8_t>(18 + 52 * t), static_cast<uint8_t>(60 + 70 * t),
                   static_cast<uint8_t>(120 + 70 * t)));
    }

    // The taskbar: start button, two programs, the notification area and the clock.
    const Color white = ui::colors::kWhite, light = rgb(220, 220, 224);
    b.fill({0, kTaskbarTop, kWidth, kHeight}, rgb(30, 32, 38));
    b.fill({0, kTaskbarTop, kWidth, kTaskbarTop + 1}, rgb(70, 72, 80));
    for (const Point q : {Point{14, 183}, Point{23, 183}, Point{14, 192}, Point{23, 192}}) {
        b.fill({q.x, q.y, q.x + 8, q.y + 8}, rgb(0, 120, 215));
    }
    b.fill({50, 181, 70, 201}, rgb(242, 182, 50));
    b.fill({84, 181, 104, 201}, rgb(76, 175, 80));
    b.fill({50, 207, 70, 209}, rgb(120, 170, 230));  // a running program's mark
    // "Show hidden icons", pressed: the flyout is open.
    b.fill({250, 172, 274, kHeight}, rgb(70, 72, 80));
    thickLine(b, {256, 194}, {262, 188}, 2, white);
    thickLine(b, {262, 188}, {268, 194}, 2, white);
    // Network bars and a speaker.
    for (int i = 0; i < 4; ++i) b.fill({282 + 4 * i, 197 - 3 * i, 285 + 4 * i, 199}, white);
    b.fill({304, 187, 308, 195}, white);
    triangle(b, {307, 191}, {314, 184}, {314, 198}, white);
    // The clock, as blocks of digits.
    for (const int x : {340, 350, 366, 376}) b.fill({x, 180, x + 7, 189}, light);
    b.fill({361, 182, 363, 184}, light);
    b.fill({361, 186, 363, 188}, light);
    b.fill({336, 194, 406, 201}, light);

    // The flyout of hidden icons, pointing at the button that opened it.
    const Color flyout = rgb(240, 240, 240);
    const Rect frame{196, 88, 328, 164};
    b.fill(frame, flyout);
    b.frame(frame, rgb(160, 160, 160));
    triangle(b, {254, 163}, {270, 163}, {262, 170.5}, flyout);
    // Our icon under the mouse, with the hover highlight.
    const Rect ours = kProgramIconInPicture;
    b.fill({ours.left - 4, ours.top - 4, ours.right + 4, ours.bottom + 4}, rgb(204, 228, 247));
    b.frame({ours.left - 4, ours.top - 4, ours.right + 4, ours.bottom + 4}, rgb(153, 209, 255));
    const Color key = ui::colors::kFuchsia;
    b.draw(smallPadlock(), {ours.left, ours.top}, &key);
    // Other programs' icons around it.
    b.fill({206, 100, 222, 116}, rgb(0, 120, 215));
    b.fill({209, 105, 219, 111}, white);
    disc(b, {246, 108}, 8, rgb(76, 175, 80));
    b.fill({302, 100, 318, 116}, rgb(255, 140, 0));
    disc(b, {214, 140}, 8, rgb(136, 84, 208));
    b.fill({230, 132, 246, 148}, rgb(0, 150, 136));
    triangle(b, {270, 148}, {278, 132}, {286, 148}, rgb(255, 193, 7));
    b.fill({277, 137, 279, 144}, rgb(30, 32, 38));
    disc(b, {310, 140}, 8, rgb(120, 120, 128));
    disc(b, {310, 140}, 3, flyout);

    // The red arrow, from the upper right down to our icon.
    arrow(b, {392, 22}, {ours.right + 3.0, ours.top - 3.0}, picture::kArrowRed);
    return b;
}

}  // namespace veltrum
