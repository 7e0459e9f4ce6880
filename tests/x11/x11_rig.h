// What the X11 tests share: the program's connection beside a second one that plays the user
// (XTest input, another program's warps), on the Xvfb that tools/xvfbenv started.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/x11/x11_connection.h"

namespace veltrum::x11 {

// The other side: input and desktop changes as a user or another program makes them.
class User {
public:
    User() : x_() {}
    bool open() const { return x_.open(); }
    Display* display() const { return x_.display(); }

    Point pointer() const {
        Window r = 0, c = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(x_.display(), x_.root(), &r, &c, &rx, &ry, &wx, &wy, &mask);
        return {rx, ry};
    }
    void moveBy(int dx, int dy) const {
        XTestFakeRelativeMotionEvent(x_.display(), dx, dy, CurrentTime);
        XSync(x_.display(), False);
    }
    void moveTo(Point p) const {  // an absolute device, as a tablet moves
        XTestFakeMotionEvent(x_.display(), -1, p.x, p.y, CurrentTime);
        XSync(x_.display(), False);
    }
    void warpTo(Point p) const {  // another program's warp
        XWarpPointer(x_.display(), None, x_.root(), 0, 0, 0, 0, p.x, p.y);
        XSync(x_.display(), False);
    }

    // RandR 1.5 monitors by hand, as `xrandr --setmonitor` makes them, the first one primary;
    // the earlier ones of this rig are deleted. The server announces none of this: the program
    // learns of it from the next screen change.
    void setMonitors(const std::vector<Rect>& monitors) {
        clearMonitors();
        // The first one takes Xvfb's output, whose own monitor then goes.
        XRRScreenResources* res = XRRGetScreenResources(x_.display(), x_.root());
        for (size_t i = 0; i < monitors.size(); ++i) {
            const int outputs = i == 0 ? res->noutput : 0;
            XRRMonitorInfo* m = XRRAllocateMonitor(x_.display(), outputs);
            for (int o = 0; o < outputs; ++o) m->outputs[o] = res->outputs[o];
            const std::string name = "VELTRUM-TEST-" + std::to_string(i);
            m->name = XInternAtom(x_.display(), name.c_str(), False);
            m->primary = i == 0;
            m->x = monitors[i].left;
            m->y = monitors[i].top;
            m->width = monitors[i].width();
            m->height = monitors[i].height();
            m->mwidth = m->width / 4;
            m->mheight = m->height / 4;
            XRRSetMonitor(x_.display(), x_.root(), m);
            XFree(m);
            names_.push_back(name);
        }
        XRRFreeScreenResources(res);
        XSync(x_.display(), False);
    }
    // The primary output given up and taken again: the server tells every client that asked for
    // RandR's notifications, as it does for any change of the screens' layout.
    void announceScreenChange() {
        XRRScreenResources* res = XRRGetScreenResources(x_.display(), x_.root());
        XRRSetOutputPrimary(x_.display(), x_.root(), None);
        if (res->noutput > 0) XRRSetOutputPrimary(x_.display(), x_.root(), res->outputs[0]);
        XRRFreeScreenResources(res);
        XSync(x_.display(), False);
    }
    void clearMonitors() {
        for (const auto& name : names_)
            XRRDeleteMonitor(x_.display(), x_.root(), XInternAtom(x_.display(), name.c_str(), False));
        names_.clear();
        XSync(x_.display(), False);
    }
    ~User() {
        if (open()) clearMonitors();
    }

private:
    X11Connection x_;
    std::vector<std::string> names_;
};

// A scratch configuration home (for XDG_CONFIG_HOME) holding an empty veltrum/ folder, removed
// with everything in it at the end. `prefix` names it under /tmp.
class ScratchHome {
public:
    explicit ScratchHome(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
        if (!path_.empty()) std::system(("mkdir -p '" + folder() + "'").c_str());
    }
    ~ScratchHome() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }    // no trailing separator
    std::string folder() const { return path_ + "/veltrum/"; }  // the settings folder

private:
    std::string path_;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace veltrum::x11
