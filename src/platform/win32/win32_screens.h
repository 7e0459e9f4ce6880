// Cursor confinement and the screens over the Windows API.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/desktop.h"

namespace veltrum::win32 {

class Win32Screens : public Screens {
public:
    void confineCursor(const Rect& r) override;
    void releaseCursor() override;
    Point cursorPos() override;
    Point cursorPosAtMessage() override;
    int monitorCount() override;
    std::optional<Rect> monitorBounds(int index) override;
    Size primaryScreenSize() override;
    Rect virtualScreen() override;
    std::optional<Rect> otherProgramsClip() override;
    int dpiAt(Point p) override;

    // How many times ClipCursor was really called (confine and release).
    uint64_t clipCallCount() const { return clipCalls_; }

private:
    void clipCursor(const RECT* r);

    // The rectangle last asked for and the clip the system reported right after setting it
    // (the system trims it to the screens, so the two can differ).
    bool clipKnown_ = false;
    Rect clipRequested_;
    RECT clipApplied_{};
    // otherProgramsClip() has just found the clip set here still in force: the confinement
    // that follows needs no second read.
    bool ownClipSeen_ = false;
    uint64_t clipCalls_ = 0;
};

}  // namespace veltrum::win32
