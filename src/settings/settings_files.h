// The program's three settings files, each key bound to its section, name and default in one place.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "settings/ini.h"

namespace veltrum {

// Names of the settings files in the program directory.
inline constexpr const char* kSetFileName = "Veltrum.set";
inline constexpr const char* kCfgFileName = "Veltrum.cfg";
inline constexpr const char* kAgCfgFileName = "Veltrumag.cfg";

// What an auto-lock rule holds the cursor in: the program's window (its visible frame), the
// window's client area, or the monitor the window is on.
enum class AutoLockArea : int32_t { Window = 0, ClientArea = 1, Monitor = 2 };
// When it starts: as soon as the program's window comes to the front, or only once the cursor is
// over that window (the default: starting the lock never moves the cursor).
enum class AutoLockWhen : int32_t { InFront = 0, CursorOver = 1 };

// A program whose window locks the cursor while it is in front, named by its executable's full
// path.
struct AutoLockRule {
    std::string program;
    AutoLockArea area = AutoLockArea::Window;
    AutoLockWhen when = AutoLockWhen::CursorOver;
    friend bool operator==(const AutoLockRule&, const AutoLockRule&) = default;
};

// The settings the advanced options window keeps. Copies of the program that do not know them
// leave their sections alone.
struct AdvancedSettings {
    std::vector<AutoLockRule> rules;
    bool clientArea = false;  // the application mode locks to the window's client area
    friend bool operator==(const AdvancedSettings&, const AdvancedSettings&) = default;
};

// How a lock is shown: the padlock on the tray icon (on unless turned off) and the edge indicator,
// a thin frame around the locked rectangle (off unless turned on).
inline constexpr uint32_t kDefaultIndicatorColor = 0xFF0000;  // 0xRRGGBB
struct LockDisplaySettings {
    bool lockedIcon = true;
    bool indicator = false;
    uint32_t indicatorColor = kDefaultIndicatorColor;
    friend bool operator==(const LockDisplaySettings&, const LockDisplaySettings&) = default;
};

// The colour as the file keeps it: six hex digits RRGGBB, upper case.
std::string colorText(uint32_t rgb);
// Nothing unless the text is exactly six hex digits (either case).
std::optional<uint32_t> colorFromText(std::string_view text);

// Veltrum.set: start with Windows, the unlock hint, the four shortcuts, the advanced settings.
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
    // [AutoLock] Count, then Program<i>, Area<i> (0 window, 1 client area, 2 monitor) and
    // When<i> (0 in front, 1 cursor over it) for i = 1..Count; [Advanced] ClientArea. A damaged
    // rule (no path, a value out of range) is skipped and the others kept; reading never writes.
    AdvancedSettings advanced() const;
    // The rules whole, in one write; entries of rules beyond the new count are removed.
    void writeAutoLockRules(const std::vector<AutoLockRule>& rules);
    void writeClientArea(bool on);
    // [Advanced] HoldKey: the hold-to-free key in the shortcut text form; default "None".
    std::string holdKey() const;
    void writeHoldKey(const std::string& text);
    // [Advanced] Monitors: the monitors every lock holds the cursor to, "1,3"; default empty
    // (the options dialog's mode).
    std::string lockMonitors() const;
    void writeLockMonitors(const std::string& text);
    // [Advanced] Language: the interface's, "zh-CN" (the default) or "en".
    std::string language() const;
    void writeLanguage(const std::string& tag);
    // [Advanced] LockedIcon (0 turns the padlock off, any other value or none keeps it),
    // Indicator (1 turns it on) and IndicatorColor (RRGGBB; anything else is the default red).
    LockDisplaySettings lockDisplay() const;
    void writeLockedIcon(bool on);
    void writeIndicator(bool on);
    void writeIndicatorColor(uint32_t rgb);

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
