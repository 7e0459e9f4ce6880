// System-wide shortcuts over RegisterHotKey: each receiver has a window of its own, so that every
// receiver registers identifier 0 and no two share a window and identifier.
#pragma once

#include "platform/keyboard.h"

namespace veltrum::win32 {

class Win32HotKeys : public HotKeys {
public:
    Win32HotKeys();
    std::unique_ptr<HotKeyReceiver> createReceiver(std::function<void()> onHotKey) override;
    bool keyDown(unsigned virtualKey) override;
};

}  // namespace veltrum::win32
