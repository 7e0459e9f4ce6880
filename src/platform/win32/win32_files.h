// Whole files over the Windows API.
#pragma once

#include "platform/desktop.h"

namespace veltrum::win32 {

class Win32Files : public Files {
public:
    bool exists(const std::string& path) override;
    std::optional<std::string> read(const std::string& path) override;
    bool writeAtomically(const std::string& path, std::string_view bytes) override;
    std::string fromSystemCodePage(std::string_view bytes) override;
};

}  // namespace veltrum::win32
