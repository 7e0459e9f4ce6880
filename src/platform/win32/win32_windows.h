// Other programs' top-level windows over the Windows API.
#pragma once

#include "platform/desktop.h"

namespace veltrum::win32 {

class Win32Windows : public TopWindows {
public:
    std::optional<Rect> windowRect(WindowHandle w) override;
    std::optional<WindowFrame> windowFrame(WindowHandle w) override;
    bool isWindow(WindowHandle w) override;
    bool isWindowVisible(WindowHandle w) override;
    // GetClientRect mapped to the screen as one rectangle (MapWindowPoints): physical pixels, as
    // the process is per-monitor aware; the right way round for a mirrored window too.
    std::optional<Rect> clientRect(WindowHandle w) override;
    bool fullScreenWindowCovers(const Rect& monitor) override;
};

}  // namespace veltrum::win32
