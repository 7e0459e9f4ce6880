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
    Content readContent(const std::string& path) override;
    std::optional<std::string> toSystemCodePage(std::string_view utf8) override;
    bool canWriteFolder(const std::string& dir) override;
    bool makeFolder(const std::string& dir) override;
    bool remove(const std::string& path) override;
    std::string localAppDataFolder() override;
};

}  // namespace veltrum::win32
