// Where the settings live. Beside the executable while that folder can be written and the
// installer has not marked it; otherwise (an installation, which an elevated run could write
// into, or a folder the user cannot write) in a per-user folder, each file read from there when
// it is there and otherwise from the program folder, so that settings shipped beside the exe
// still count.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace veltrum {

// The per-user folder under the user's local application data.
inline constexpr const char* kPerUserSettingsFolder = "Pemberlo\\Veltrum\\";
// The file the installer puts beside the exe: an installed copy keeps its settings per user
// always, so that its elevated and unelevated runs share one set.
inline constexpr const char* kInstallationMark = "Veltrum.installed";

// The program folder's files as the program uses them. Until redirect() is called, and for
// every path outside the program folder, the files pass through unchanged.
class ProgramFolderFiles : public Files {
public:
    explicit ProgramFolderFiles(Files& inner) : inner_(inner) {}

    // Decides where the program folder's files live: when programDir cannot be written or holds
    // the installation's mark, in <local application data>Pemberlo\Veltrum\. Returns that
    // folder, or programDir itself. In a marked installation, settings files an older version
    // left in programDir move to the per-user folder, unless the user has one of that name.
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
    bool remove(const std::string& path) override { return inner_.remove(writtenPath(path)); }
    std::string localAppDataFolder() override { return inner_.localAppDataFolder(); }

private:
    void moveOlderSettings();
    // The per-user copy of a file directly in the program folder; nothing for other paths.
    std::optional<std::string> perUserCopy(const std::string& path) const;

    Files& inner_;
    std::string programDir_;
    std::string userDir_;
};

}  // namespace veltrum
