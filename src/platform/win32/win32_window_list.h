// Other programs' windows, processes and icons, and the shell's folder view, over the Windows API.
#pragma once

#include "platform/window_list.h"

namespace veltrum::win32 {

class Win32WindowList : public WindowList {
public:
    std::vector<WindowHandle> topLevelWindows() override;
    std::string windowTitle(WindowHandle w) override;
    std::string windowClass(WindowHandle w) override;
    // FindWindowExW over the direct children.
    WindowHandle childWindow(WindowHandle parent, std::string_view className) override;
    uint32_t windowProcessId(WindowHandle w) override;
    // OpenProcess with PROCESS_QUERY_LIMITED_INFORMATION + QueryFullProcessImageNameW.
    std::string processImagePath(uint32_t pid) override;
    // GetProcessTimes' creation time (the same limited right).
    uint64_t processStartTime(uint32_t pid) override;
    // DWMWA_CLOAKED.
    bool isCloaked(WindowHandle w) override;
    uint32_t ownProcessId() override;
    ShowState showState(WindowHandle w) override;
    bool canProbe() override;
    // CompareStringW, LOCALE_USER_DEFAULT, NORM_IGNORECASE.
    int compareText(std::string_view a, std::string_view b) override;
};

// How long the picker waits for a window to answer the icon request.
inline constexpr unsigned kIconRequestTimeoutMs = 200;

class Win32Icons : public IconSource {
public:
    // WM_GETICON ICON_BIG with SendMessageTimeoutW (SMTO_ABORTIFHUNG): a hung window is not
    // waited for and has no icon. A window that answers none, or whose answer the system
    // filters (an elevated program), gives its class's large or else small icon
    // (GetClassLongPtrW).
    std::optional<IconPicture> windowIcon(WindowHandle w) override;
    // ExtractIconW, index 0.
    std::optional<IconPicture> fileIcon(const std::string& path) override;
    Size standardIconSize() override;
};

class Win32FolderView : public FolderView {
public:
    // ILCreateFromPathW + SHOpenFolderAndSelectItems, with COM initialised on the calling thread.
    bool showInFolder(const std::string& path) override;
};

}  // namespace veltrum::win32
