// The file version of an executable's version block over GetFileVersionInfoW and VerQueryValueW.
#pragma once

#include "platform/file_versions.h"

namespace veltrum::win32 {

class Win32FileVersions : public FileVersions {
public:
    std::optional<FileVersion> fileVersion(const std::string& path) override;
};

}  // namespace veltrum::win32
