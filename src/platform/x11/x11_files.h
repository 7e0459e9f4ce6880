// Whole files over POSIX, and the X11 program's folders: the settings under
// ${XDG_CONFIG_HOME:-~/.config}/veltrum/, starting with the session through
// ~/.config/autostart/veltrum.desktop.
#pragma once

#include <string>

#include "platform/desktop.h"

namespace veltrum::x11 {

class X11Files : public Files {
public:
    bool exists(const std::string& path) override;
    std::optional<std::string> read(const std::string& path) override;
    // A temporary file beside it, flushed to the disk, renamed over it, and the folder flushed.
    bool writeAtomically(const std::string& path, std::string_view bytes) override;
    // Linux text is UTF-8: older files pass as they are.
    std::string fromSystemCodePage(std::string_view bytes) override { return std::string(bytes); }
    Content readContent(const std::string& path) override;
    std::optional<std::string> toSystemCodePage(std::string_view utf8) override {
        return std::string(utf8);
    }
    bool canWriteFolder(const std::string& dir) override;
    bool makeFolder(const std::string& dir) override;
    bool remove(const std::string& path) override;
    // ${XDG_CONFIG_HOME:-~/.config}/ with its trailing separator.
    std::string localAppDataFolder() override;
};

// ${XDG_CONFIG_HOME:-$HOME/.config}/ (a relative XDG_CONFIG_HOME is ignored, as the base
// directory rules say); empty when neither tells it.
std::string configHome();
// The settings folder: configHome() + "veltrum/".
std::string settingsFolder();

// Starting with the session: the autostart entry that runs `exePath`.
std::string autostartPath();  // configHome() + "autostart/veltrum.desktop"
std::string autostartEntry(const std::string& exePath);
bool startsWithSession(Files& files);
// Writes or removes the entry; false when that failed.
bool setStartWithSession(Files& files, bool on, const std::string& exePath);

// The running executable's full path (/proc/self/exe).
std::string executablePath();

}  // namespace veltrum::x11
