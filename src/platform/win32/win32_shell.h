// The shell, the current user's Run key and the executable's own path over the Windows API.
#pragma once

#include "platform/desktop.h"

namespace veltrum::win32 {

class Win32Shell : public Shell {
public:
    bool setRunValue(std::string_view name, std::string_view data) override;
    bool deleteRunValue(std::string_view name) override;
    void openDocument(std::string_view target) override;
    std::string executablePath() override;
};

}  // namespace veltrum::win32
