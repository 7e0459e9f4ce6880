// The desktop services implemented with the Windows API (wide calls, no framework).
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/desktop.h"
#include "platform/win32/handles.h"

namespace veltrum::win32 {

class Win32Desktop : public Screens,
                     public TopWindows,
                     public Shell,
                     public Files,
                     public InstanceGuard,
                     public ScreenCapture {
public:
    Win32Desktop() = default;
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    ~Win32Desktop() override;
    Desktop desktop() { return Desktop{*this, *this, *this, *this, *this, *this}; }

    // Screens
    void confineCursor(const Rect& r) override;
    void releaseCursor() override;
    Point cursorPos() override;
    int monitorCount() override;
    std::optional<Rect> monitorBounds(int index) override;
    Size primaryScreenSize() override;
    Rect virtualScreen() override;

    // TopWindows
    std::optional<Rect> windowRect(WindowHandle w) override;
    bool isWindow(WindowHandle w) override;
    bool isWindowVisible(WindowHandle w) override;

    // Shell
    bool setRunValue(std::string_view name, std::string_view data) override;
    bool deleteRunValue(std::string_view name) override;
    void openDocument(std::string_view target) override;
    std::string executablePath() override;

    // InstanceGuard
    bool claim(const std::string& exePath) override;
    void publish(WindowHandle w) override;

    // Files
    bool exists(const std::string& path) override;
    std::optional<std::string> read(const std::string& path) override;
    bool writeAtomically(const std::string& path, std::string_view bytes) override;
    std::string fromSystemCodePage(std::string_view bytes) override;

    // ScreenCapture
    bool captureScreen(int width, int height, uint32_t* pixels) override;

    // How many times ClipCursor was really called (confine and release).
    uint64_t clipCallCount() const { return clipCalls_; }

private:
    void clipCursor(const RECT* r);

    // The rectangle last asked for and the clip the system reported right after setting it
    // (the system trims it to the screens, so the two can differ).
    bool clipKnown_ = false;
    Rect clipRequested_;
    RECT clipApplied_{};
    uint64_t clipCalls_ = 0;

    HANDLE instanceMutex_ = nullptr;
    HANDLE instanceWindow_ = nullptr;  // a small shared section holding the published window
};

}  // namespace veltrum::win32
