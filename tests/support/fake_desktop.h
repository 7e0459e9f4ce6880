// A desktop that behaves like Windows where the program relies on it, and records what the
// program did so that tests assert it as data.
//   - A clip clamps the cursor, right and bottom exclusive; the clip is cut to the virtual screen.
//   - Releasing restores the whole virtual screen.
//   - An inverted rectangle is refused and the previous clip stays.
//   - Windows have an outer rectangle and, as the window manager of Windows 10 and 11 reports
//     it, a visible frame inside; a minimised window sits at (-32000, -32000), 160 x 28.
//   - Windows and monitors can be added, moved, hidden and removed while a test runs.
//   - The screens show a picture the test chooses; a capture copies it, black beyond the screens.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "support/fake_keyboard.h"
#include "support/fake_printer.h"
#include "support/fake_info_services.h"
#include "support/fake_programs.h"
#include "support/fake_window_events.h"
#include "support/memory_files.h"

namespace veltrum::test {

class FakeDesktop : public Screens,
                    public TopWindows,
                    public Shell,
                    public InstanceGuard,
                    public ScreenCapture {
public:
    FakeDesktop();

    Desktop desktop() {
        return {
            .screens = *this,
            .windows = *this,
            .shell = *this,
            .files = files,
            .instances = *this,
            .capture = *this,
            .hotKeys = hotKeys,
            .keyNames = keyNames,
            .keyWatch = keyWatch,
            .printer = printer,
            .clock = clock,
            .displays = displays,
            .versions = versions,
            .internet = internet,
            .windowList = programs,
            .icons = programs,
            .folders = programs,
            .windowEvents = events,
        };
    }

    // Screens
    void confineCursor(const Rect& r) override;
    void releaseCursor() override;
    Point cursorPos() override;
    Point cursorPosAtMessage() override {
        ++cursorReads;
        return messagePos ? *messagePos : cursor_;
    }
    int monitorCount() override { return static_cast<int>(monitors_.size()); }
    std::optional<Rect> monitorBounds(int index) override;
    Size primaryScreenSize() override;
    Rect virtualScreen() override;
    std::optional<Rect> otherProgramsClip() override;
    int dpiAt(Point p) override;

    // TopWindows
    std::optional<Rect> windowRect(WindowHandle w) override;
    std::optional<WindowFrame> windowFrame(WindowHandle w) override;
    std::optional<Rect> clientRect(WindowHandle w) override;
    bool isWindow(WindowHandle w) override { return windows_.count(w) != 0; }
    bool isWindowVisible(WindowHandle w) override;
    // The foreground window (foregroundWindow) is full screen on the monitor: its visible frame
    // (the outer rectangle where none was set) covers it, and it is not maximised with a caption.
    bool fullScreenWindowCovers(const Rect& monitor) override;

    // Shell
    bool setRunValue(std::string_view name, std::string_view data) override;
    bool deleteRunValue(std::string_view name) override;
    void openDocument(std::string_view target) override { opened.emplace_back(target); }
    std::string executablePath() override { return exePath; }

    // InstanceGuard: runningCopies holds the paths of the copies "running" (compared by the
    // test); a command for one of them lands in handedOver.
    Claim claim(const std::string& path, std::string_view command) override;
    void publish(WindowHandle w) override { publishedWindow = w; }
    void listen(std::function<bool(std::string_view)> onCommand) override {
        commandListener = std::move(onCommand);
    }

    // ScreenCapture: the screen picture, from the primary monitor's top-left corner.
    bool captureScreen(int width, int height, uint32_t* pixels) override;
    bool captureScreenFrom(Point origin, int width, int height, uint32_t* pixels) override;

    // --- the test's side ---
    // Monitors in the system's order; the primary is the one at the origin. Each one's work area
    // is its whole bounds until the test gives it a taskbar.
    void setMonitors(std::vector<Rect> monitors);
    void setWorkArea(int monitor, Rect r) { workAreas_.at(static_cast<size_t>(monitor)) = r; }
    // The user moves the mouse: the cursor stops at the clip's edges.
    void moveMouse(Point p);
    // The clip now in force (the virtual screen when released).
    Rect clip() const { return clip_; }
    bool cursorConfined() const { return clip_ != virtualScreen_; }
    // Another program (or the system) drops the clip.
    void dropClip() {
        clip_ = virtualScreen_;
        clipOwner_ = ClipOwner::None;
    }
    // Another program confines the cursor (a game to its own window).
    void clipByOtherProgram(const Rect& r);

    // What the screens show at a desktop point, 0xAARRGGBB (asked only for points on a monitor).
    // By default the point's own coordinates, x in bits 12 to 23 and y in bits 0 to 11 (each mod
    // 4096), so a test reads back which screen point a picture's pixel came from.
    std::function<uint32_t(Point)> screenPixel = coordinatePixel;
    static uint32_t coordinatePixel(Point p);
    // Each capture asked for (its width and height), in order. A failing capture may have written
    // part of a picture before it reports the failure: this one writes all of it.
    std::vector<Size> captures;
    std::vector<Point> captureOrigins;  // where each capture began
    bool captureFails = false;

    WindowHandle createWindow(Rect r, bool visible = true);
    // Moves the outer rectangle; the client area keeps its place inside it, the visible frame
    // stays where it was set.
    void moveWindow(WindowHandle w, Rect r) { windows_.at(w).rect = r; }
    // The frame the window manager reports inside the outer rectangle, without the invisible
    // borders; nothing where it answers nothing (no window manager, as under Wine).
    void setVisibleFrame(WindowHandle w, std::optional<Rect> frame) { windows_.at(w).frame = frame; }
    // The client area, in desktop pixels; it keeps its place inside the outer rectangle when the
    // window moves. Without one the window is borderless: its client area is its outer rectangle.
    void setClientArea(WindowHandle w, Rect client);
    // The user minimises the window (it goes to -32000, -32000), maximises it to outer (with its
    // frame, as Windows places it), or restores it where it was.
    void minimizeWindow(WindowHandle w);
    void maximizeWindow(WindowHandle w, Rect outer, std::optional<Rect> frame);
    void restoreWindow(WindowHandle w);
    ShowState windowState(WindowHandle w) const;
    void setWindowState(WindowHandle w, ShowState s) { windows_.at(w).state = s; }
    void showWindow(WindowHandle w, bool visible) { windows_.at(w).visible = visible; }
    // Windows have a title bar unless the test takes it away (a game's borderless window).
    void setCaptioned(WindowHandle w, bool captioned) { windows_.at(w).captioned = captioned; }
    void closeWindow(WindowHandle w) { windows_.erase(w); }

    // What the program did: each confine (with its rectangle) and release, in order.
    struct ClipCall {
        bool release = false;
        Rect rect;
        friend bool operator==(const ClipCall&, const ClipCall&) = default;
    };
    std::vector<ClipCall> clipCalls;
    int cursorReads = 0;
    // Where the cursor was when the message being handled was taken from the queue; nothing:
    // where it is now.
    std::optional<Point> messagePos;
    // How often the program asked for a monitor's bounds and for a window's rectangle.
    int monitorReads = 0;
    int windowRectReads = 0;
    // Each monitor's scale by its index in the system's order (96 where not given), and how
    // often the program asked for a scale.
    std::map<int, int> monitorDpi;
    int dpiReads = 0;

    // The current user's Run key: values by name; the key itself may be missing.
    bool runKeyExists = true;
    std::map<std::string, std::string> runValues;
    std::vector<std::string> opened;
    std::string exePath = "C:\\Prog\\Veltrum.exe";
    std::vector<std::string> runningCopies;  // case-folded paths of copies already running
    WindowHandle publishedWindow = 0;
    int broughtToFront = 0;
    WindowHandle foregroundWindow = 0;  // the window in front
    std::vector<std::string> handedOver;  // commands handed to a running copy
    // What the running program listens with: a test hands it a command as a later start would.
    std::function<bool(std::string_view)> commandListener;

    MemoryFiles files;
    // System-wide shortcuts and key names; the printer and the clock.
    FakeHotKeys hotKeys;
    FakeKeyNames keyNames;
    FakeKeyWatch keyWatch;
    FakePrinter printer;
    FakeClock clock;
    FakeDisplayDevices displays;
    FakeFileVersions versions;
    FakeInternet internet;
    // Other programs' windows as the window picker sees them.
    FakePrograms programs{*this};
    // Foreground changes and the followed window's moves, raised by the test.
    FakeWindowEvents events;

private:
    struct Window {
        Rect rect;
        bool visible = true;
        std::optional<Rect> frame;
        std::optional<Rect> client;  // the client area's insets from the outer rectangle
        bool captioned = true;
        ShowState state = ShowState::Normal;
        // Where a minimised or maximised window comes back to.
        Rect restored;
        std::optional<Rect> restoredFrame;
    };
    enum class ClipOwner { None, Program, Other };
    void clampCursor();

    std::vector<Rect> monitors_;
    std::vector<Rect> workAreas_;
    ClipOwner clipOwner_ = ClipOwner::None;
    Rect virtualScreen_;
    Rect clip_;
    Point cursor_;
    std::map<WindowHandle, Window> windows_;
    WindowHandle nextWindow_ = 0x10010;
};

std::ostream& operator<<(std::ostream& os, const FakeDesktop::ClipCall& c);

}  // namespace veltrum::test
