// Pictures of what the screen shows: the desktop window's device context copied into a 32-bit
// top-down DIB section, then handed over as 0xAARRGGBB pixels.
#include "platform/win32/win32_capture.h"

#include <windows.h>

#include <limits>

namespace veltrum::win32 {
namespace {

// The desktop window's device context, released on every way out.
class DesktopDc {
public:
    DesktopDc() : window_(GetDesktopWindow()), dc_(GetWindowDC(window_)) {}
    ~DesktopDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    DesktopDc(const DesktopDc&) = delete;
    DesktopDc& operator=(const DesktopDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory context with a DIB section selected into it; both freed at the end.
class DibTarget {
public:
    DibTarget(HDC screen, int width, int height) : dc_(CreateCompatibleDC(screen)) {
        if (!dc_) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // negative: rows top to bottom
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (bitmap_) old_ = SelectObject(dc_, bitmap_);
    }
    ~DibTarget() {
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    DibTarget(const DibTarget&) = delete;
    DibTarget& operator=(const DibTarget&) = delete;

    bool ready() const { return dc_ && bitmap_ && old_ && bits_; }
    HDC dc() const { return dc_; }
    const uint32_t* bits() const { return static_cast<const uint32_t*>(bits_); }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

}  // namespace

bool Win32Capture::captureScreen(int width, int height, uint32_t* pixels) {
    return captureScreenFrom({0, 0}, width, height, pixels);
}

bool Win32Capture::captureScreenFrom(Point origin, int width, int height, uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    // A DIB section's size is a 32-bit byte count.
    if (int64_t{width} * height > std::numeric_limits<int32_t>::max() / 4) return false;

    const DesktopDc screen;
    if (!screen.get()) return false;
    DibTarget target(screen.get(), width, height);
    if (!target.ready()) return false;
    if (!BitBlt(target.dc(), 0, 0, width, height, screen.get(), origin.x, origin.y, SRCCOPY)) return false;
    GdiFlush();  // the copy has reached the section's memory

    // The section holds 0x00RRGGBB with an undefined top byte: the pixels are opaque.
    const uint32_t* from = target.bits();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) pixels[i] = from[i] | 0xFF000000u;
    return true;
}

}  // namespace veltrum::win32
