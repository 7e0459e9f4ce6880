// Pictures of what the screen shows, over GDI.
#pragma once

#include <cstdint>

#include "platform/desktop.h"

namespace veltrum::win32 {

class Win32Capture : public ScreenCapture {
public:
    bool captureScreen(int width, int height, uint32_t* pixels) override;
    bool captureScreenFrom(Point origin, int width, int height, uint32_t* pixels) override;
};

}  // namespace veltrum::win32
