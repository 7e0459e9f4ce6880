#include "platform/x11/x11_instances.h"

namespace veltrum::x11 {

X11Instances::~X11Instances() {
    if (window_) XDestroyWindow(x_.display(), window_);
}

Claim X11Instances::claim(const std::string& exePath, std::string_view) {
    Display* d = x_.display();
    const Atom selection = XInternAtom(d, ("VELTRUM_INSTANCE " + exePath).c_str(), False);
    handOver_ = XInternAtom(d, "VELTRUM_HAND_OVER", False);
    if (!window_) {
        XSetWindowAttributes a{};
        window_ = XCreateWindow(d, x_.root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &a);
    }
    // Two starts at once may both find no owner and both claim: the server keeps the later
    // claim and tells the earlier copy (lostClaim), which then ends.
    if (XGetSelectionOwner(d, selection) == None)
        XSetSelectionOwner(d, selection, window_, CurrentTime);
    const Window owner = XGetSelectionOwner(d, selection);
    if (owner != window_) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = owner;
        e.xclient.message_type = handOver_;
        e.xclient.format = 32;
        XSendEvent(d, owner, False, NoEventMask, &e);
        XSync(d, False);
        return Claim::BroughtToFront;
    }
    return Claim::Ours;
}

bool X11Instances::isHandOver(const XEvent& e) const {
    return e.type == ClientMessage && e.xclient.window == window_ && window_ != 0 &&
           e.xclient.message_type == handOver_;
}

}  // namespace veltrum::x11

namespace veltrum::x11 {

bool X11Instances::lostClaim(const XEvent& e) const {
    return e.type == SelectionClear && window_ != 0 && e.xselectionclear.window == window_;
}

}  // namespace veltrum::x11
