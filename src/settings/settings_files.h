// The program's three settings files, each key bound to its section, name and default in one place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "settings/ini.h"

namespace veltrum {

// Names of the settings files in the program directory.
inline constexpr const char* kSetFileName = "Veltrum.set";
inline constexpr const char* kCfgFileName = "Veltrum.cfg";
inline constexpr const char* kAgCfgFileName = "Veltrumag.cfg";

// Veltrum.set: start with Windows, the unlock hint, the four shortcuts.
class SetFile {
public:
    SetFile(Files& files, const std::string& programDir);

    int32_t load() const;            // [Config] load, default 1
    void writeLoad(int32_t value);
    int32_t displayOptions() const;  // [Display] DisplayOptions, default 0
    void writeDisplayOptions(int32_t value);
    // [Options] HotKey1..HotKey4 (index 0..3); defaults "Ctrl+Alt+I", "None", "None", "None".
    std::string hotKey(int index) const;
    void writeHotKeys(const std::array<std::string, 4>& texts);

    const std::string& path() const { return ini_.path(); }

private:
    IniFile ini_;
};

// The rectangle stored in [Xy], as it is in the file.
struct XyRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const XyRect&, const XyRect&) = default;
};

// Veltrum.cfg: the lock configuration.
class CfgFile {
public:
    CfgFile(Files& files, const std::string& programDir);

    // [Xy] x1, x2, y1, y2; defaults 0, the primary screen's width, 0, its height.
    XyRect xy(Size primaryScreen) const;
    void writeXy(const Rect& r);     // writes x1, x2, y1, y2 in that order
    int32_t start() const;           // [Config] start, default 1
    void writeStart(int32_t value);
    int32_t unlock() const;          // [General] Unlock, default 1
    void writeUnlock(int32_t value);

    const std::string& path() const { return ini_.path(); }

private:
    IniFile ini_;
};

// Veltrumag.cfg: loaded whole, changed in memory, written back whole.
class AgCfgFile {
public:
    AgCfgFile(Files& files, const std::string& programDir);

    int32_t optIkonAgain() const;    // [Options] optIkonAgain, default 0
    void setOptIkonAgain(int32_t value);
    void flush();                    // writes the whole file back

    const std::string& path() const { return ini_.path(); }

private:
    IniFile ini_;
    IniDocument doc_;
};

}  // namespace veltrum
