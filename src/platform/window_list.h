// Other programs' top-level windows as the window picker lists them, their processes and their
// icons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace veltrum {

// How a window is shown, from its placement.
enum class ShowState { Normal, Minimized, Maximized };

class WindowList {
public:
    virtual ~WindowList() = default;

    // Every top-level window, in the order the system enumerates them.
    virtual std::vector<WindowHandle> topLevelWindows() = 0;
    // Title and class name as the window has them (UTF-8, at most 254 characters each); empty
    // when it has none or the window is gone.
    virtual std::string windowTitle(WindowHandle w) = 0;
    virtual std::string windowClass(WindowHandle w) = 0;
    // Whether the system keeps a visible window from the user's sight (cloaked: on another
    // virtual desktop, a suspended app, parts of the shell). A platform without such windows
    // answers false.
    virtual bool isCloaked(WindowHandle) { return false; }
    // The first direct child of the window with this class name; 0 when it has none. A platform
    // whose programs never host their content in another's window answers 0.
    virtual WindowHandle childWindow(WindowHandle, std::string_view /*className*/) { return 0; }
    // The process that owns the window; kNoProcess when the window is gone.
    virtual uint32_t windowProcessId(WindowHandle w) = 0;
    // The full path of a process's executable; empty when the process cannot be opened or read.
    virtual std::string processImagePath(uint32_t pid) = 0;
    // When the process started, in the system's own units: with the id it names the process (an
    // id is given again once its process has ended). 0 when it cannot be read.
    virtual uint64_t processStartTime(uint32_t /*pid*/) { return 0; }
    // This program's own process.
    virtual uint32_t ownProcessId() = 0;
    virtual ShowState showState(WindowHandle w) = 0;
    // Whether the system offers what the size probe relies on (the window-printing export).
    virtual bool canProbe() = 0;
    // Orders two texts as the user's locale does, ignoring letter case: < 0, 0, > 0.
    virtual int compareText(std::string_view a, std::string_view b) = 0;

    static constexpr uint32_t kNoProcess = 0xFFFFFFFFu;
};

// A Store app's top-level window is a frame that the system's frame host owns; the app's own
// content is a child window of the app's process inside it. While the app is minimised or
// suspended that child is moved out of the frame.
inline constexpr std::string_view kAppFrameClass = "ApplicationFrameWindow";
inline constexpr std::string_view kAppContentClass = "Windows.UI.Core.CoreWindow";

// The process of the program a window shows: the owner of a Store app's content inside its frame,
// the window's own process otherwise (and for a frame that holds no content). kNoProcess when the
// window is gone.
// `own` is the window's own process, when the caller has asked it already.
inline uint32_t windowProgramProcessId(WindowHandle w, uint32_t own, WindowList& list) {
    if (own == WindowList::kNoProcess || list.windowClass(w) != kAppFrameClass) return own;
    const WindowHandle content = list.childWindow(w, kAppContentClass);
    const uint32_t app = content == 0 ? WindowList::kNoProcess : list.windowProcessId(content);
    return app == WindowList::kNoProcess ? own : app;
}
inline uint32_t windowProgramProcessId(WindowHandle w, WindowList& list) {
    return windowProgramProcessId(w, list.windowProcessId(w), list);
}

// An icon drawn at its own size on white: 0xAARRGGBB, rows top to bottom.
struct IconPicture {
    Size size;
    std::vector<uint32_t> pixels;
};

class IconSource {
public:
    virtual ~IconSource() = default;
    // The window's large icon. Asked with a short time limit: a window that does not answer in
    // time, or answers none, gives nothing.
    virtual std::optional<IconPicture> windowIcon(WindowHandle w) = 0;
    // The first icon in a file. Nothing when the system answers none; an answer that is not a
    // real icon still counts, drawn as whatever it draws (a white picture).
    virtual std::optional<IconPicture> fileIcon(const std::string& path) = 0;
    // The system's standard icon size (normally 32 x 32).
    virtual Size standardIconSize() = 0;
};

// The shell's folder view.
class FolderView {
public:
    virtual ~FolderView() = default;
    // Opens the folder that holds the file, with the file selected. True when the shell reports
    // success.
    virtual bool showInFolder(const std::string& path) = 0;
};

}  // namespace veltrum
