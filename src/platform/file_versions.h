// The file version in an executable's version block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veltrum {

// major.minor.release.build
struct FileVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t release = 0;
    uint16_t build = 0;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

class FileVersions {
public:
    virtual ~FileVersions() = default;
    // The file version of the file at path (UTF-8); nothing when it has no version block or it
    // cannot be read.
    virtual std::optional<FileVersion> fileVersion(const std::string& path) = 0;
};

}  // namespace veltrum
