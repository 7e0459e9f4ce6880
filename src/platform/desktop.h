// The desktop services the program relies on, shaped at the program's level. The Windows
// implementation lives in platform/win32; tests use the fake desktop in tests/support.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display_devices.h"
#include "platform/file_versions.h"
#include "platform/geometry.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/internet.h"
#include "platform/window_events.h"
#include "platform/window_list.h"

namespace veltrum {

// Cursor confinement and the screens.
class Screens {
public:
    virtual ~Screens() = default;

    // Confine the cursor to r (right and bottom exclusive). A rectangle the system refuses leaves
    // the previous confinement in place; the result is not examined by the program.
    virtual void confineCursor(const Rect& r) = 0;
    // Let the cursor move over the whole virtual screen again.
    virtual void releaseCursor() = 0;
    virtual Point cursorPos() = 0;
    // Where the cursor was when the message being handled was taken from the queue (the lock
    // tick runs from its timer's message): the system stamped it there, nothing is asked again.
    // Without a message loop of its own, the current position.
    virtual Point cursorPosAtMessage() { return cursorPos(); }

    // Monitors in the system's order, full bounds (not the work area).
    virtual int monitorCount() = 0;
    virtual std::optional<Rect> monitorBounds(int index) = 0;

    virtual Size primaryScreenSize() = 0;
    // The bounding rectangle of all monitors.
    virtual Rect virtualScreen() = 0;
    // The scale of the monitor at a desktop point (the nearest one), in dots per inch: 96 is
    // 100 %. A system that cannot tell answers 96.
    virtual int dpiAt(Point p) {
        (void)p;
        return 96;
    }

    // The clip in force when another program set it (a game holding the cursor to its window):
    // nothing while the cursor is free or held by the clip this program set last. A platform
    // that cannot tell answers nothing.
    virtual std::optional<Rect> otherProgramsClip() { return std::nullopt; }
};

// Where a top-level window lies, as the system reports it.
struct WindowFrame {
    // The frame the user sees: on Windows 10 and 11 the outer rectangle holds invisible resize
    // borders (about 7 pixels times the scale, left, right and bottom) outside it. The outer
    // rectangle where the system tells no such frame.
    Rect frame;
    bool minimized = false;
    bool maximized = false;
    // For a maximised window: the full bounds and the work area of its monitor.
    Rect monitor;
    Rect workArea;

    // What the user sees of the window. A maximised window's borders hang over its monitor's
    // edges, onto the next monitor and the taskbar: it is cut to the work area it was maximised
    // into, or to the whole monitor when it covers it (a window without a caption is maximised
    // over the taskbar).
    Rect visible() const {
        if (!maximized) return frame;
        return intersection(frame, encloses(frame, monitor) ? monitor : workArea);
    }
};

// Whether a window in front is full screen on a monitor (a game or a video), from its visible frame
// (without the invisible borders). A maximised window with a caption is not: on a monitor
// without a taskbar its borders hang over every edge, yet the user sees its title bar.
inline bool fullScreenOn(const Rect& visibleFrame, bool maximized, bool captioned,
                         const Rect& monitor) {
    return !isEmpty(monitor) && encloses(visibleFrame, monitor) && !(maximized && captioned);
}

// Other programs' top-level windows.
class TopWindows {
public:
    virtual ~TopWindows() = default;

    // The outer rectangle; nothing for 0 or a handle that no longer names a window.
    virtual std::optional<Rect> windowRect(WindowHandle w) = 0;
    // The visible frame and the window's state; nothing for 0 or a handle that no longer names
    // a window. Its visible() is the rectangle a lock to the window holds the cursor in.
    virtual std::optional<WindowFrame> windowFrame(WindowHandle w) = 0;
    virtual bool isWindow(WindowHandle w) = 0;
    virtual bool isWindowVisible(WindowHandle w) = 0;
    // The client area (the window without its title bar, menu and borders) in desktop pixels;
    // a borderless window's is the window itself. Nothing for 0 or a handle that no longer names
    // a window. A platform that cannot tell answers the outer rectangle.
    virtual std::optional<Rect> clientRect(WindowHandle w) { return windowRect(w); }
    // Whether the window in front is full screen on the monitor (fullScreenOn): a game or a
    // video. The desktop itself never counts.
    virtual bool fullScreenWindowCovers(const Rect& monitor) = 0;
};

// The shell and the current user's Run key.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens the Run key for writing only, without creating it, and writes the string value.
    // False when the key cannot be opened or the value cannot be written.
    virtual bool setRunValue(std::string_view name, std::string_view data) = 0;
    // Opens (creating it if missing) the Run key for writing only and deletes the value.
    // False when the key cannot be opened or there was no such value.
    virtual bool deleteRunValue(std::string_view name) = 0;
    // Opens a document or a link with the default verb; the result is not examined.
    virtual void openDocument(std::string_view target) = 0;
    // The full path of the running executable.
    virtual std::string executablePath() = 0;
};

// What a start found when it claimed its executable's path.
enum class Claim {
    Ours,           // no copy from this path runs: this process is the program
    BroughtToFront, // a copy runs and, with no command to hand over, its window came to the front
    HandedOver,     // a copy runs and took the command
    NotHandedOver,  // a copy runs and did not take the command within a short time
};

// One running copy per executable path; a copy in another folder runs beside it.
class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;
    // Claims the executable's path for this process. When a copy started from the same path
    // (compared without case) already runs, an empty command brings that copy's window to the
    // front; any other command is handed to it instead.
    virtual Claim claim(const std::string& exePath, std::string_view command) = 0;
    // The window that a later start brings to the front.
    virtual void publish(WindowHandle w) = 0;
    // Commands that later starts hand over arrive here, on the user-interface thread: only from a
    // process of the same executable in the same session. The handler answers whether it took
    // the command (the text is checked there); an empty handler takes none.
    virtual void listen(std::function<bool(std::string_view command)> onCommand) = 0;
};

// Whole files by full name (UTF-8).
class Files {
public:
    virtual ~Files() = default;

    virtual bool exists(const std::string& path) = 0;
    // The file's bytes; nothing when it is missing or cannot be read.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // Replaces the file's content so that it reaches the disk at once and a reader sees the old
    // or the new bytes, never a mix: a temporary file beside it, then a replace. A file another
    // program holds for a moment is tried again for about half a second (held_file.h). False
    // when refused.
    virtual bool writeAtomically(const std::string& path, std::string_view bytes) = 0;
    // Text written by older programs in the system's code page, converted to UTF-8.
    virtual std::string fromSystemCodePage(std::string_view bytes) = 0;

    // A whole file, telling a file that is not there from one that is there but cannot be read
    // (access denied, locked by another program, a read error).
    struct Content {
        enum class State { Missing, Unreadable, Read };
        State state = State::Missing;
        std::string bytes;  // when read
    };
    virtual Content readContent(const std::string& path) = 0;
    // UTF-8 text in the system's code page; nothing when a character has no form there.
    virtual std::optional<std::string> toSystemCodePage(std::string_view utf8) = 0;

    // Whether a new file can be made in the folder (full name with its trailing separator):
    // tried with a scratch file, which is removed.
    virtual bool canWriteFolder(const std::string& dir) = 0;
    // Makes the folder and its missing parents; false when it is not there afterwards.
    virtual bool makeFolder(const std::string& dir) = 0;
    // Deletes the file; false when it was not there or the system refused.
    virtual bool remove(const std::string& path) = 0;
    // The current user's folder for local application data, with its trailing separator; empty
    // when the system does not tell it.
    virtual std::string localAppDataFolder() = 0;
    // The file a write of this name reaches (another one when the files are kept elsewhere).
    virtual std::string writtenPath(const std::string& path) const { return path; }
};

// Pictures of what the screen shows.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Copies width x height screen pixels from the primary monitor's top-left corner into pixels
    // (0xAARRGGBB, rows top to bottom, width pixels a row). False when the copy failed; parts
    // beyond the screens come out black.
    virtual bool captureScreen(int width, int height, uint32_t* pixels) = 0;
    // The same from the desktop point `origin`, which is negative on monitors left of or above
    // the primary one.
    virtual bool captureScreenFrom(Point origin, int width, int height, uint32_t* pixels) = 0;
};

// Everything the program reaches the desktop through.
struct Desktop {
    Screens& screens;
    TopWindows& windows;
    Shell& shell;
    Files& files;
    InstanceGuard& instances;
    ScreenCapture& capture;
    HotKeys& hotKeys;
    KeyNames& keyNames;
    KeyWatch& keyWatch;
    Printer& printer;
    LocalClock& clock;
    DisplayDevices& displays;
    FileVersions& versions;
    Internet& internet;
    WindowList& windowList;
    IconSource& icons;
    FolderView& folders;
    WindowEvents& windowEvents;
};

}  // namespace veltrum
