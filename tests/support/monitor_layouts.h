// The monitor layouts the tests share, in desktop coordinates: the primary monitor first, its
// top-left corner at the origin, the others in the system's order.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/geometry.h"

namespace veltrum::test::layouts {

// A 1920 x 1080 primary monitor.
inline constexpr Rect kPrimary{0, 0, 1920, 1080};
// A 1280 x 1024 monitor right of the primary one, top edges aligned.
inline constexpr Rect kRightOfPrimary{1920, 0, 3200, 1024};
// A 1280 x 1024 monitor left of the primary one: negative desktop coordinates.
inline constexpr Rect kLeftOfPrimary{-1280, 0, 0, 1024};
// A second 1920 x 1080 monitor right of the primary one.
inline constexpr Rect kFullHdRightOfPrimary{1920, 0, 3840, 1080};

// The primary monitor alone.
inline const std::vector<Rect> kOneHead{kPrimary};
// The primary monitor and a smaller one right of it (the usual two-monitor desk of the tests).
inline const std::vector<Rect> kTwoHeads{kPrimary, kRightOfPrimary};
// The primary monitor and a smaller one left of it.
inline const std::vector<Rect> kTwoHeadsLeft{kPrimary, kLeftOfPrimary};
// Three monitors: a second full-HD one right of the primary, a smaller one left of it.
inline const std::vector<Rect> kThreeHeads{kPrimary, kFullHdRightOfPrimary, kLeftOfPrimary};

// The bounding rectangle of the monitors: the virtual screen, where a free cursor goes.
inline Rect spanOf(const std::vector<Rect>& heads) {
    Rect span = heads.front();
    for (const Rect& m : heads) {
        span = Rect{std::min(span.left, m.left), std::min(span.top, m.top),
                    std::max(span.right, m.right), std::max(span.bottom, m.bottom)};
    }
    return span;
}

// The virtual screen of kTwoHeads: the clip of a free cursor there.
inline constexpr Rect kTwoHeadsSpan{0, 0, 3200, 1080};

}  // namespace veltrum::test::layouts
