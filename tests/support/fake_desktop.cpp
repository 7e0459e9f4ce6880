/*
 * Keeps a whole desktop in memory for the tests: monitors, the cursor and its clip, windows,
 * startup values, running copies and screen captures. A change of monitors or a newly accepted
 * clip ends in clampCursor, so that the cursor stays inside the current clip. Windows sit in a map
 * by handle; the queries answer an unknown handle with nothing or a default, while the methods
 * that alter a placement or client area look it up with at() and throw. Many calls also leave a
 * count or a record, from which a test can tell what was asked and how often.
 */
#include "support/fake_desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace veltrum::test {

FakeDesktop::FakeDesktop() {
    // Room for a long lock's record: a tick must not pay for the record's growth.
    clipCalls.reserve(1 << 16);
    setMonitors({{0, 0, 1920, 1080}});
    cursor_ = {960, 540};
}

void FakeDesktop::setMonitors(std::vector<Rect> monitors) {
    monitors_ = std::move(monitors);
    workAreas_ = monitors_;
    Rect v = monitors_.empty() ? Rect{0, 0, 1024, 768} : monitors_.front();
    for (const Rect& m : monitors_) {
        v.left = std::min(v.left, m.left);
        v.top = std::min(v.top, m.top);
        v.right = std::max(v.right, m.right);
        v.bottom = std::max(v.bottom, m.bottom);
    }
    // Compared before virtualScreen_ is replaced: a clip equal to the old whole screen counts as
    // released and grows or shrinks with the monitors, while a narrower one stays as it was.
    const bool wasReleased = clip_ == virtualScreen_;
    virtualScreen_ = v;
    if (wasReleased) clip_ = v;
    clampCursor();
}

void FakeDesktop::confineCursor(const Rect& r) {
    // Recorded before the check below, so refused calls show in clipCalls too. A rectangle of zero
    // width or height is not refused; it pins the cursor to one column, row or point.
    clipCalls.push_back({false, r});
    if (r.left > r.right || r.top > r.bottom) return;  // refused: the previous clip stays
    clip_ = intersection(r, virtualScreen_);
    clipOwner_ = ClipOwner::Program;
    clampCursor();
}

// Leaves clipCalls alone, so that the record holds the program's own calls only, and marks the
// clip as another's until confineCursor or releaseCursor takes over.
void FakeDesktop::clipByOtherProgram(const Rect& r) {
    clip_ = intersection(r, virtualScreen_);
    clipOwner_ = ClipOwner::Other;
    clampCursor();
}

std::optional<Rect> FakeDesktop::otherProgramsClip() {
    if (clipOwner_ != ClipOwner::Other) return std::nullopt;
    return clip_;
}

void FakeDesktop::releaseCursor() {
    clipCalls.push_back({true, {}});
    clip_ = virtualScreen_;
    clipOwner_ = ClipOwner::None;
}

Point FakeDesktop::cursorPos() {
    ++cursorReads;
    return cursor_;
}

int FakeDesktop::dpiAt(Point p) {
    ++dpiReads;
    // The monitor holding the point, else the nearest one (by the distance to its edges).
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int i = 0; i < static_cast<int>(monitors_.size()); ++i) {
        const Rect& m = monitors_[static_cast<size_t>(i)];
        // Zero inside the monitor. The high edge is exclusive, hence the + 1: for 0 to 1920, both
        // -1 and 1920 are one pixel outside. Ties go to the earlier monitor, as only a smaller
        // distance replaces the best.
        const auto outside = [](int v, int low, int high) -> int64_t {
            if (v < low) return int64_t{low} - v;
            return v >= high ? int64_t{v} - high + 1 : 0;
        };
        const int64_t dx = outside(p.x, m.left, m.right), dy = outside(p.y, m.top, m.bottom);
        if (dx + dy < bestDistance) {
            bestDistance = dx + dy;
            best = i;
        }
    }
    auto it = monitorDpi.find(best);
    return it == monitorDpi.end() ? 96 : it->second;
}

std::optional<Rect> FakeDesktop::monitorBounds(int index) {
    ++monitorReads;
    if (index < 0 || index >= monitorCount()) return std::nullopt;
    return monitors_[index];
}

Size FakeDesktop::primaryScreenSize() {
    for (const Rect& m : monitors_) {
        if (m.left == 0 && m.top == 0) return {m.width(), m.height()};
    }
    return {virtualScreen_.width(), virtualScreen_.height()};
}

Rect FakeDesktop::virtualScreen() { return virtualScreen_; }

void FakeDesktop::moveMouse(Point p) {
    cursor_ = p;
    clampCursor();
}

void FakeDesktop::clampCursor() {
    // Right and bottom are exclusive; an empty clip holds the cursor at its top-left corner.
    cursor_.x = std::max(clip_.left, std::min(cursor_.x, std::max(clip_.left, clip_.right - 1)));
    cursor_.y = std::max(clip_.top, std::min(cursor_.y, std::max(clip_.top, clip_.bottom - 1)));
}

bool FakeDesktop::fullScreenWindowCovers(const Rect& monitor) {
    const auto it = windows_.find(foregroundWindow);
    if (it == windows_.end() || !it->second.visible || it->second.state == ShowState::Minimized) {
        return false;
    }
    const Window& w = it->second;
    return fullScreenOn(w.frame.value_or(w.rect), w.state == ShowState::Maximized, w.captioned,
                        monitor);
}

WindowHandle FakeDesktop::createWindow(Rect r, bool visible) {
    const WindowHandle w = nextWindow_;
    nextWindow_ += 0x12;
    Window win;
    win.rect = r;
    win.visible = visible;
    windows_[w] = win;
    return w;
}

std::optional<Rect> FakeDesktop::windowRect(WindowHandle w) {
    ++windowRectReads;
    auto it = windows_.find(w);
    if (it == windows_.end()) return std::nullopt;
    return it->second.rect;
}

std::optional<WindowFrame> FakeDesktop::windowFrame(WindowHandle w) {
    ++windowRectReads;
    auto it = windows_.find(w);
    if (it == windows_.end()) return std::nullopt;
    const Window& win = it->second;
    WindowFrame f;
    f.frame = win.frame.value_or(win.rect);
    f.minimized = win.state == ShowState::Minimized;
    f.maximized = win.state == ShowState::Maximized;
    if (f.maximized && !monitors_.empty()) {
        // The monitor the window covers most (the first one when it covers none).
        size_t best = 0;
        int64_t bestArea = -1;
        for (size_t i = 0; i < monitors_.size(); ++i) {
            const Rect c = intersection(win.rect, monitors_[i]);
            const int64_t area = isEmpty(c) ? 0 : int64_t{c.width()} * c.height();
            if (area > bestArea) {
                best = i;
                bestArea = area;
            }
        }
        f.monitor = monitors_[best];
        f.workArea = workAreas_[best];
    }
    return f;
}

void FakeDesktop::minimizeWindow(WindowHandle w) {
    Window& win = windows_.at(w);
    // Only the Normal placement is saved. A window maximized and then minimized keeps its first
    // rectangle, and restoreWindow returns it straight to that, not to the maximized state.
    if (win.state == ShowState::Normal) {
        win.restored = win.rect;
        win.restoredFrame = win.frame;
    }
    win.state = ShowState::Minimized;
    win.rect = {-32000, -32000, -31840, -31972};
    win.frame = win.rect;
}

void FakeDesktop::maximizeWindow(WindowHandle w, Rect outer, std::optional<Rect> frame) {
    Window& win = windows_.at(w);
    if (win.state == ShowState::Normal) {
        win.restored = win.rect;
        win.restoredFrame = win.frame;
    }
    win.state = ShowState::Maximized;
    win.rect = outer;
    win.frame = frame;
}

void FakeDesktop::restoreWindow(WindowHandle w) {
    Window& win = windows_.at(w);
    // Without this return, a window never minimized or maximized would take on a restored
    // rectangle that was never saved.
    if (win.state == ShowState::Normal) return;
    win.state = ShowState::Normal;
    win.rect = win.restored;
    win.frame = win.restoredFrame;
}

void FakeDesktop::setClientArea(WindowHandle w, Rect client) {
    Window& win = windows_.at(w);
    // Stored as distances from the four edges, so the client area follows the window when it moves
    // or changes size. A window {100, 100, 500, 400} with client {108, 130, 492, 392} keeps {8,
    // 30, 8, 8}; clientRect adds the first two and subtracts the last two.
    win.client = Rect{client.left - win.rect.left, client.top - win.rect.top,
                      win.rect.right - client.right, win.rect.bottom - client.bottom};
}

std::optional<Rect> FakeDesktop::clientRect(WindowHandle w) {
    auto it = windows_.find(w);
    if (it == windows_.end()) return std::nullopt;
    const Rect& r = it->second.rect;
    if (!it->second.client) return r;
    const Rect& in = *it->second.client;
    return Rect{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
}

ShowState FakeDesktop::windowState(WindowHandle w) const {
    auto it = windows_.find(w);
    return it == windows_.end() ? ShowState::Normal : it->second.state;
}

bool FakeDesktop::isWindowVisible(WindowHandle w) {
    auto it = windows_.find(w);
    return it != windows_.end() && it->second.visible;
}

bool FakeDesktop::setRunValue(std::string_view name, std::string_view data) {
    if (!runKeyExists) return false;  // opened without creating it
    runValues[std::string(name)] = std::string(data);
    return true;
}

bool FakeDesktop::deleteRunValue(std::string_view name) {
    runKeyExists = true;  // opened with creation
    // The result tells whether a value was there; the key exists afterwards either way, so a later
    // setRunValue succeeds.
    return runValues.erase(std::string(name)) != 0;
}

Claim FakeDesktop::claim(const std::string& path, std::string_view command) {
    // Paths are compared in upper case, so the same file spelled in another letter case is the
    // same copy. The first claim registers the path and gets Ours; a later one hands over its
    // command, or with none asks for the front.
    std::string folded = path;
    for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::find(runningCopies.begin(), runningCopies.end(), folded) != runningCopies.end()) {
        if (!command.empty()) {
            handedOver.emplace_back(command);
            return Claim::HandedOver;
        }
        ++broughtToFront;
        return Claim::BroughtToFront;
    }
    runningCopies.push_back(folded);
    return Claim::Ours;
}

uint32_t FakeDesktop::coordinatePixel(Point p) {
    // Packs x into bits 12 to 23 and y into bits 0 to 11 below a full alpha byte: (5, 3) gives
    // 0xFF005003. Coordinates repeat every 4096, and -1 becomes 0xFFF.
    return 0xFF000000u | (static_cast<uint32_t>(p.x) & 0xFFF) << 12 |
           (static_cast<uint32_t>(p.y) & 0xFFF);
}

bool FakeDesktop::captureScreen(int width, int height, uint32_t* pixels) {
    return captureScreenFrom({0, 0}, width, height, pixels);
}

bool FakeDesktop::captureScreenFrom(Point o, int width, int height, uint32_t* pixels) {
    captures.push_back({width, height});
    captureOrigins.push_back(o);
    if (width <= 0 || height <= 0) return false;
    // Parts of the picture outside every monitor keep this opaque black; the loops paint only
    // where a monitor overlaps the asked area, and o is subtracted to turn screen points into
    // places in the buffer.
    std::fill(pixels, pixels + static_cast<size_t>(width) * height, 0xFF000000u);
    for (const Rect& m : monitors_) {
        const int x0 = std::max(m.left, o.x), x1 = std::min(m.right, o.x + width);
        const int y0 = std::max(m.top, o.y), y1 = std::min(m.bottom, o.y + height);
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(y - o.y) * width;
            for (int x = x0; x < x1; ++x) row[x - o.x] = screenPixel({x, y});
        }
    }
    // A set captureFails still leaves the pixels written, so the result alone tells of the
    // failure.
    return !captureFails;
}

std::ostream& operator<<(std::ostream& os, const FakeDesktop::ClipCall& c) {
    if (c.release) return os << "release";
    return os << "confine" << c.rect;
}

}  // namespace veltrum::test
