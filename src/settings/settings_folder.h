// Where the settings live. Beside the executable while that folder can be written; otherwise
// (an installation under Program Files run without elevation) in a per-user folder, each file
// read from there when it is there and otherwise from the program folder, so that settings
// shipped beside the exe still count.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace veltrum {

// The per-user folder under the user's local application data.
inline constexpr const char* kPerUserSettingsFolder = "Pemberlo\\Veltrum\\";

// The program folder's files as the program uses them. Until redirect() is called, and for
// every path outside the program folder, the files pass through unchanged.
class ProgramFolderFiles : public Files {
public:
    explicit ProgramFolderFiles(Files& inner) : inner_(inner) {}

    // Decides where the program folder's files live: when programDir cannot be written, in
    // <local application data>Pemberlo\Veltrum\. Returns that folder, or programDir itself.
    std::string settle(const std::string& programDir);
    // The folder writes of the program folder's files go to (empty while not redirected).
    const std::string& perUserDir() const { return userDir_; }
    // The full name a program folder file is written to.
    std::string writtenPath(const std::string& path) const override;

    bool exists(const std::string& path) override;
    std::optional<std::string> read(const std::string& path) override;
    bool writeAtomically(const std::string& path, std::string_view bytes) override;
    std::string fromSystemCodePage(std::string_view bytes) override {
        return inner_.fromSystemCodePage(bytes);
    }
    Content readContent(const std::string& path) override;
    std::optional<std::string> toSystemCodePage(std::string_view utf8) override {
        return inner_.toSystemCodePage(utf8);
    }
    bool canWriteFolder(const std::string& dir) override { return inner_.canWriteFolder(dir); }
    bool makeFolder(const std::string& dir) override { return inner_.makeFolder(dir); }
    std::string localAppDataFolder() override { return inner_.localAppDataFolder(); }

private:
    // The per-user copy of a file directly in the program folder; nothing for other paths.
    std::optional<std::string> perUserCopy(const std::string& path) const;

    Files& inner_;
    std::string programDir_;
    std::string userDir_;
};

}  // namespace veltrum
