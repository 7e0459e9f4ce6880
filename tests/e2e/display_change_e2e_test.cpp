// The screen's resolution changing during a lock, seen from outside (run by tools/virtual-desktop:
// a Wine desktop of its own is the one place where the resolution can change under Xvfb; skipped
// elsewhere). The area lock keeps its rectangle: the system resets the clip with the change and the
// next tick puts it back. (A monitor lock on the one monitor there is the whole screen, which looks
// the same as no lock from outside: the engine's tests cover the monitor modes.)
#include <gtest/gtest.h>

#include <string>

#include "e2e/driver.h"

namespace veltrum::e2e {
namespace {


bool resolutionCanChange() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = 1024;
    mode.dmPelsHeight = 768;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_TEST, nullptr) ==
           DISP_CHANGE_SUCCESSFUL;
}

// The screen at another resolution for as long as it lives, as a game or the user sets it; the
// registry's resolution comes back at the end.
class OtherResolution {
public:
    OtherResolution(int width, int height) {
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        result_ = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_FULLSCREEN, nullptr);
    }
    ~OtherResolution() { ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr); }
    bool changed() const { return result_ == DISP_CHANGE_SUCCESSFUL; }

private:
    LONG result_;
};

struct LockedProgram : QuietProgram {
    LockedProgram(const std::wstring& name, const std::string& cfg) : QuietProgram(name) {
        folder.write(L"Veltrum.cfg", cfg);
        start();
    }
    bool lock() {
        return waitFor([&] { return program->trayIconPresent(); }, 20000) &&
               program->waitIdle(20000) && program->pickMenuItem(menu::kLock);
    }
};

TEST(DisplayChangeE2E, TheAreaLockKeepsItsRectangleThroughAResolutionChange) {
    if (!resolutionCanChange()) GTEST_SKIP() << "the resolution cannot change here";
    LockedProgram s(L"veltrum-resolution-area",
                    "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
    ASSERT_TRUE(s.lock());
    const Rect area{100, 100, 500, 400};
    ASSERT_TRUE(waitFor([&] { return clipRect() == area; })) << "clip " << clipRect();
    {
        OtherResolution lower(1024, 768);
        ASSERT_TRUE(lower.changed());
        Sleep(500);  // several ticks at the new resolution
        EXPECT_TRUE(waitFor([&] { return clipRect() == area; })) << "clip " << clipRect();
    }
    Sleep(500);
    EXPECT_TRUE(waitFor([&] { return clipRect() == area; })) << "back: clip " << clipRect();
    EXPECT_TRUE(s.program->running());
    ASSERT_TRUE(s.program->pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
}

}  // namespace
}  // namespace veltrum::e2e
