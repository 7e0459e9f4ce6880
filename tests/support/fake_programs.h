// Other programs as the fake desktop shows them to the window picker: their windows' titles,
// classes, processes, states and icons, the executables' paths and icons, and the shell's folder
// view. Records what the program asked, so that tests assert it as data.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_list.h"

namespace veltrum::test {

class FakeDesktop;

// A plain square icon of one colour.
IconPicture solidIcon(Size size, uint32_t argb);

// What the fake knows and records; a fake desktop assigned from another takes all of it.
struct FakeProgramsState {
    struct Info {
        std::string title{};
        std::string className = "AppWindow";
        uint32_t pid = 4242;
        ShowState state = ShowState::Normal;  // at creation; the desktop keeps it from then on
        std::optional<IconPicture> icon{};  // the window's large icon
        bool hung = false;                // does not answer the icon request in time
        bool cloaked = false;             // visible, but kept from sight (another virtual desktop)
        WindowHandle parent = 0;          // a child window inside this one; 0: top-level
    };

    uint32_t ownPid = 1000;
    bool probeAvailable = true;
    Size standardSize{32, 32};
    std::map<uint32_t, std::string> processPaths;       // a process missing here cannot be opened
    // When each process started (a process missing here: 1, the same process all along); an id
    // given again to a new process gets a new time here.
    std::map<uint32_t, uint64_t> processStarts;
    std::vector<uint32_t> startTimesAsked;
    std::map<std::string, IconPicture> executableIcons;  // a file missing here has no icon
    std::vector<uint32_t> processesOpened;
    std::vector<std::string> fileIconsAsked;
    std::vector<WindowHandle> windowIconsAsked;
    std::vector<std::string> shownInFolder;
    int titleReads = 0;

protected:
    std::vector<WindowHandle> order_;
    std::map<WindowHandle, Info> info_;
};

class FakePrograms : public FakeProgramsState,
                     public WindowList,
                     public IconSource,
                     public FolderView {
public:
    explicit FakePrograms(FakeDesktop& desk) : desk_(&desk) {}
    FakePrograms(const FakePrograms&) = delete;
    // Takes the other's programs; stays with its own desktop.
    FakePrograms& operator=(const FakePrograms& o) {
        static_cast<FakeProgramsState&>(*this) = o;
        return *this;
    }

    // A window of another program: top-level (enumerated after the ones added before it), or a
    // child of info.parent.
    WindowHandle addWindow(Rect r, Info info, bool visible = true);
    Info& info(WindowHandle w) { return info_.at(w); }

    // WindowList
    std::vector<WindowHandle> topLevelWindows() override;
    std::string windowTitle(WindowHandle w) override;
    std::string windowClass(WindowHandle w) override;
    bool isCloaked(WindowHandle w) override;
    WindowHandle childWindow(WindowHandle parent, std::string_view className) override;
    uint32_t windowProcessId(WindowHandle w) override;
    std::string processImagePath(uint32_t pid) override;
    uint64_t processStartTime(uint32_t pid) override;
    uint32_t ownProcessId() override { return ownPid; }
    ShowState showState(WindowHandle w) override;
    bool canProbe() override { return probeAvailable; }
    int compareText(std::string_view a, std::string_view b) override;

    // IconSource
    std::optional<IconPicture> windowIcon(WindowHandle w) override;
    std::optional<IconPicture> fileIcon(const std::string& path) override;
    Size standardIconSize() override { return standardSize; }

    // FolderView
    bool showInFolder(const std::string& path) override;

private:
    FakeDesktop* desk_;
};

}  // namespace veltrum::test
