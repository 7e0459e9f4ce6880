// Plain geometry of the desktop: desktop pixels, origin at the primary monitor's top-left corner.
#pragma once

#include <cstdint>
#include <ostream>

namespace veltrum {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left, top, right, bottom; right and bottom are exclusive, as the system's RECT.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle with no pixel in it.
inline bool isEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
// Whether every pixel of inner lies in outer (an empty inner lies anywhere).
inline bool encloses(const Rect& outer, const Rect& inner) {
    return isEmpty(inner) || (inner.left >= outer.left && inner.top >= outer.top &&
                              inner.right <= outer.right && inner.bottom <= outer.bottom);
}
// Whether the pixel at p lies in r (right and bottom exclusive, as the clip is).
inline bool inside(Point p, const Rect& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// The pixels the two share; empty (possibly inverted) when they share none.
inline Rect intersection(const Rect& a, const Rect& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

inline std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << '(' << p.x << ", " << p.y << ')';
}
inline std::ostream& operator<<(std::ostream& os, const Size& s) {
    return os << s.width << 'x' << s.height;
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

// A top-level window: the low 32 bits of the system's handle (they carry the whole handle on
// 64-bit Windows too); 0 names no window.
using WindowHandle = uint32_t;

}  // namespace veltrum
