// The system's names of keys on the current keyboard layout.
#pragma once

#include "platform/keyboard.h"

namespace veltrum::win32 {

class Win32KeyNames : public KeyNames {
public:
    std::string keyName(unsigned virtualKey) override;
};

}  // namespace veltrum::win32
