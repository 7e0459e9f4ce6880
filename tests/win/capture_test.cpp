// Desktop capture against the real screen (run under Wine): a window the test paints in a known
// colour at a known place comes back in the copied pixels, there and nowhere else.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "shared/grab_screen.h"
#include "picker/picker_snapshot.h"
#include "platform/win32/win32_capture.h"
#include "platform/win32/win32_services.h"
#include "ui/bitmap.h"
#include "support/test_window_class.h"

namespace veltrum::win32 {
namespace {

constexpr wchar_t kClass[] = L"VeltrumCaptureTestWindow";

LRESULT CALLBACK colourProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            const auto colour = static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            SetBkColor(dc, colour);
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &ps.rcPaint, nullptr, 0, nullptr);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// A borderless topmost window filled with one colour.
class ColourWindow {
public:
    ColourWindow(const RECT& at, COLORREF colour) {
        test::registerTestClass({kClass, colourProc});
        hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, L"capture", WS_POPUP,
                                at.left, at.top, at.right - at.left, at.bottom - at.top, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        paint(colour);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        UpdateWindow(hwnd_);
    }
    ~ColourWindow() { DestroyWindow(hwnd_); }
    ColourWindow(const ColourWindow&) = delete;
    ColourWindow& operator=(const ColourWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    void paint(COLORREF colour) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        InvalidateRect(hwnd_, nullptr, FALSE);
        UpdateWindow(hwnd_);
    }
    void moveTo(const RECT& at) {
        SetWindowPos(hwnd_, HWND_TOPMOST, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOACTIVATE);
        UpdateWindow(hwnd_);
    }

private:
    HWND hwnd_ = nullptr;
};

// The pixel as the capture gives it: 0xAARRGGBB, opaque.
uint32_t argb(COLORREF c) { return ui::Bitmap::toArgb(c); }

// Captures the top-left width x height of the screen.
std::vector<uint32_t> capture(Win32Capture& screen, int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x12345678u);
    EXPECT_TRUE(screen.captureScreen(width, height, pixels.data()));
    return pixels;
}

// The screen catches up with a show, a move or a paint a moment later: messages run and the
// capture is taken again until the pixel shows, within a generous limit.
std::vector<uint32_t> captureShowing(Win32Capture& screen, int width, int height, POINT at,
                                     uint32_t expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        std::vector<uint32_t> pixels = capture(screen, width, height);
        if (pixels[static_cast<size_t>(at.y) * width + at.x] == expected) return pixels;
        if (std::chrono::steady_clock::now() >= end) return pixels;
        Sleep(20);
    }
}

constexpr COLORREF kBlue = RGB(18, 160, 230);
constexpr COLORREF kOrange = RGB(240, 120, 10);

TEST(Capture, CopiesAWindowsPixelsAtItsPlace) {
    Win32Capture screen;
    const RECT place{200, 150, 360, 270};
    ColourWindow window(place, kBlue);
    const int width = 400, height = 300;
    const auto pixels = captureShowing(screen, width, height, {280, 210}, argb(kBlue));
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };

    // The window's corners and middle, then the pixels just outside it.
    for (const POINT p :
         {POINT{200, 150}, POINT{359, 150}, POINT{200, 269}, POINT{359, 269}, POINT{280, 210}}) {
        EXPECT_EQ(at(p.x, p.y), argb(kBlue)) << "inside at " << p.x << ", " << p.y;
    }
    for (const POINT p : {POINT{199, 150}, POINT{360, 200}, POINT{280, 149}, POINT{280, 270}}) {
        EXPECT_NE(at(p.x, p.y), argb(kBlue)) << "outside at " << p.x << ", " << p.y;
    }
    for (const uint32_t p : pixels) ASSERT_EQ(p >> 24, 0xFFu) << "every pixel is opaque";

    // Moved and painted again: the picture follows the screen, not an earlier copy.
    const RECT moved{20, 30, 100, 90};
    window.moveTo(moved);
    window.paint(kOrange);
    const auto again = captureShowing(screen, width, height, {60, 60}, argb(kOrange));
    EXPECT_EQ(again[static_cast<size_t>(30) * width + 20], argb(kOrange));
    EXPECT_EQ(again[static_cast<size_t>(89) * width + 99], argb(kOrange));
    EXPECT_NE(again[static_cast<size_t>(210) * width + 280], argb(kBlue)) << "the old place";
}

TEST(Capture, AreaSelectionSnapshotHoldsTheScreen) {
    Win32Services services;
    const RECT place{640, 400, 700, 440};
    ColourWindow window(place, kOrange);
    captureShowing(services.capture, 800, 500, {670, 420}, argb(kOrange));

    const Size span = desktopSpan(services.screens);
    const ui::Bitmap snapshot = grabScreen(services.capture, services.screens, span);
    EXPECT_EQ(snapshot.width(), span.width);
    EXPECT_EQ(snapshot.height(), GetSystemMetrics(SM_CYSCREEN));
    // A pixel's colour reads back as the COLORREF it was painted with.
    EXPECT_EQ(snapshot.colorAt(640, 400), kOrange);
    EXPECT_EQ(snapshot.colorAt(699, 439), kOrange);
    EXPECT_NE(snapshot.colorAt(639, 400), kOrange);

    const ui::Bitmap picker = grabScreenForPicker(services.capture, services.screens);
    EXPECT_EQ(picker.width(), GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(picker.height(), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_EQ(picker.colorAt(670, 420), kOrange);
}

TEST(Capture, RefusesSizesWithNoPixels) {
    Win32Capture screen;
    uint32_t pixel = 0x12345678u;
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}}) {
        EXPECT_FALSE(screen.captureScreen(w, h, &pixel)) << w << " x " << h;
    }
    EXPECT_EQ(pixel, 0x12345678u) << "nothing written";
}

TEST(Capture, GivesBackWhatItTakes) {
    // Every capture takes a device context, a memory context and a DIB section. A process has at
    // most 10000 GDI handles on Windows and 16384 under Wine: a leak of even one a capture makes
    // the captures fail before this many have run.
    Win32Capture screen;
    const RECT place{10, 10, 50, 50};
    ColourWindow window(place, kBlue);
    captureShowing(screen, 16, 16, {12, 12}, argb(kBlue));
    std::vector<uint32_t> pixels(16 * 16);
    int failures = 0;
    for (int i = 0; i < 17000; ++i) failures += !screen.captureScreen(16, 16, pixels.data());
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(pixels[12 * 16 + 12], argb(kBlue));
}

}  // namespace
}  // namespace veltrum::win32
