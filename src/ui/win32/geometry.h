// Units and pixels: sizes in the toolkit are 96-DPI units, scaled by the window's DPI here.
#pragma once

#include <windows.h>

#include "ui/control.h"

namespace veltrum::ui::win32 {

struct Scale {
    int dpi = USER_DEFAULT_SCREEN_DPI;
    int px(int units) const { return MulDiv(units, dpi, USER_DEFAULT_SCREEN_DPI); }
    int units(int px) const { return MulDiv(px, USER_DEFAULT_SCREEN_DPI, dpi); }
    RECT px(const Rect& r) const { return RECT{px(r.left), px(r.top), px(r.right), px(r.bottom)}; }
};

// The top-left corner of c in the client area of `host` (an ancestor of c), in units, with the
// scroll offsets of the scroll boxes on the way applied.
inline Point offsetIn(const Control& c, const Control& host) {
    Point o;
    for (const Control* n = &c; n && n != &host; n = n->parent()) {
        o.x += n->left();
        o.y += n->top();
        const Control* p = n->parent();
        if (p && p->kind() == ControlKind::ScrollBox) {
            o.x -= static_cast<const ScrollBox*>(p)->scrollX();
            o.y -= static_cast<const ScrollBox*>(p)->scrollY();
        }
    }
    return o;
}

inline bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline RECT intersect(const RECT& a, const RECT& b) {
    RECT r{};
    IntersectRect(&r, &a, &b);
    return r;
}

}  // namespace veltrum::ui::win32
