// The hold-to-free key watched through raw input, not a hook: RegisterRawInputDevices with
// RIDEV_INPUTSINK on a hidden window of the program, so WM_INPUT arrives whichever program is
// in front, and the key still reaches that program (raw input consumes nothing). A mouse button
// is looked at every 25 ms while it is watched; the mouse's raw input is taken only while its
// moves are followed (the cursor's return into the area), never for a whole lock.
#pragma once

#include <windows.h>

#include "platform/keyboard.h"

namespace veltrum::win32 {

class Win32KeyWatch : public KeyWatch {
public:
    Win32KeyWatch();
    ~Win32KeyWatch() override;
    Win32KeyWatch(const Win32KeyWatch&) = delete;
    Win32KeyWatch& operator=(const Win32KeyWatch&) = delete;

    bool start(unsigned virtualKey, std::function<void(bool)> onKey) override;
    void followMoves(std::function<void()> onMove) override;
    void stopFollowingMoves() override;
    void stop() override;
    bool isDown(unsigned virtualKey) override;

    // The window that receives WM_INPUT (made at the first start); for tests.
    HWND window() const { return hwnd_; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void input(HRAWINPUT handle);
    // Reports the key's state when it changed.
    void report(bool down);
    // Registers the keyboard and the mouse as the watch needs them now, removes the rest.
    bool registerDevices();

    HWND hwnd_ = nullptr;
    unsigned key_ = 0;
    std::function<void(bool)> onKey_;
    std::function<void()> onMove_;
    bool keyboardOn_ = false;
    bool mouseOn_ = false;
    bool down_ = false;  // the state last reported
};

}  // namespace veltrum::win32
