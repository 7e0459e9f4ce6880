/*
 * Maps typed settings onto keys of three INI files in the program directory, through constants
 * that pair a section and key with a default. Single-value getters and setters go through an
 * IniFile, so each call reads the file or changes it on disk before returning. Settings that
 * belong together load one IniDocument, are read from it or changed in memory, and changes are
 * saved once. The last class instead keeps its document from construction on, so its changes reach
 * the disk only with flush(). A write that cannot be stored surfaces as SettingsWriteError.
 */
#include "settings/settings_files.h"

#include <algorithm>
#include <string_view>

namespace veltrum {

namespace {

// Every setting the program keeps: its section, its key and its default, in one place.
struct IntSetting {
    std::string_view section;
    std::string_view key;
    int32_t def;
};

struct StringSetting {
    std::string_view section;
    std::string_view key;
    std::string_view def;
};

// A coordinate whose default is one of the primary screen's dimensions.
struct ScreenSetting {
    std::string_view section;
    std::string_view key;
    // A pointer to member, because the screen size is known only when the value is read: on a
    // 1920x1080 screen a missing x2 gives 1920 and a missing y2 gives 1080.
    int32_t Size::*def;
};

// Veltrum.set
constexpr IntSetting kLoad{"Config", "load", 1};
constexpr IntSetting kDisplayOptions{"Display", "DisplayOptions", 0};
constexpr std::array<StringSetting, 4> kHotKeys{{
    {"Options", "HotKey1", "Ctrl+Alt+I"},
    {"Options", "HotKey2", "None"},
    {"Options", "HotKey3", "None"},
    {"Options", "HotKey4", "None"},
}};
constexpr std::string_view kAutoLock = "AutoLock";
constexpr IntSetting kRuleCount{kAutoLock, "Count", 0};
constexpr IntSetting kClientArea{"Advanced", "ClientArea", 0};
constexpr StringSetting kHoldKey{"Advanced", "HoldKey", "None"};
constexpr StringSetting kLockMonitors{"Advanced", "Monitors", ""};
constexpr StringSetting kLanguage{"Advanced", "Language", "zh-CN"};
constexpr IntSetting kLockedIcon{"Advanced", "LockedIcon", 1};
constexpr IntSetting kIndicator{"Advanced", "Indicator", 0};
constexpr StringSetting kIndicatorColor{"Advanced", "IndicatorColor", "FF0000"};
// More rules than anyone lists; a damaged count reads no further.
constexpr int32_t kMostRules = 256;

// Numbers a key of a rule, counting from 1: ruleKey("Area", 3) gives "Area3".
std::string ruleKey(std::string_view name, std::size_t i) {
    return std::string(name) + std::to_string(i);
}

// Veltrum.cfg
constexpr IntSetting kX1{"Xy", "x1", 0};
constexpr ScreenSetting kX2{"Xy", "x2", &Size::width};
constexpr IntSetting kY1{"Xy", "y1", 0};
constexpr ScreenSetting kY2{"Xy", "y2", &Size::height};
constexpr IntSetting kStart{"Config", "start", 1};
constexpr IntSetting kUnlock{"General", "Unlock", 1};

// Veltrumag.cfg
constexpr IntSetting kOptIkonAgain{"Options", "optIkonAgain", 0};

// Source is an IniFile, which reads the disk on every call, or an IniDocument already loaded. Pass
// a document when several values must come from the same state of the file.
template <typename Source>
int32_t read(const Source& src, const IntSetting& s) {
    return src.readInt(s.section, s.key, s.def);
}

// With an IniFile the value is on disk when this returns; with an IniDocument it is only in memory
// until the caller saves it.
template <typename Target>
void write(Target& target, const IntSetting& s, int32_t value) {
    target.writeInt(s.section, s.key, value);
}

template <typename Source>
std::string read(const Source& src, const StringSetting& s) {
    return src.readString(s.section, s.key, s.def);
}

template <typename Target>
void write(Target& target, const StringSetting& s, const std::string& value) {
    target.writeString(s.section, s.key, value);
}

}  // namespace

// The file name is appended as it is, so programDir must already end with a path separator.
SetFile::SetFile(Files& files, const std::string& programDir)
    : ini_(files, programDir + kSetFileName) {}

int32_t SetFile::load() const { return read(ini_, kLoad); }

void SetFile::writeLoad(int32_t value) { write(ini_, kLoad, value); }

int32_t SetFile::displayOptions() const { return read(ini_, kDisplayOptions); }

void SetFile::writeDisplayOptions(int32_t value) { write(ini_, kDisplayOptions, value); }

std::string SetFile::hotKey(int index) const {
    // at() throws std::out_of_range for an index outside 0..3; a negative one becomes a huge
    // size_t and is caught the same way.
    const StringSetting& s = kHotKeys.at(static_cast<std::size_t>(index));
    return ini_.readString(s.section, s.key, s.def);
}

void SetFile::writeHotKeys(const std::array<std::string, 4>& texts) {
    // One write for the four, so the file never holds half of a change.
    IniDocument doc = ini_.load();
    for (std::size_t i = 0; i < kHotKeys.size(); ++i) {
        doc.writeString(kHotKeys[i].section, kHotKeys[i].key, texts[i]);
    }
    // Throws if the file was unreadable or one of the texts held a line break; then none of the
    // four is stored.
    ini_.save(doc);
}

AdvancedSettings SetFile::advanced() const {
    const IniDocument doc = ini_.load();
    AdvancedSettings a;
    a.clientArea = read(doc, kClientArea) == 1;
    // The clamp bounds the loop and makes the cast to size_t valid: a Count of -3 reads no rules,
    // 5000 reads 256.
    const int32_t count = std::clamp(read(doc, kRuleCount), int32_t{0}, kMostRules);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
        AutoLockRule r;
        r.program = doc.readString(kAutoLock, ruleKey("Program", i), "");
        const int32_t area = doc.readInt(kAutoLock, ruleKey("Area", i), 0);
        const int32_t when = doc.readInt(kAutoLock, ruleKey("When", i), 1);
        // Checked before the casts below, so only declared enumerators get into a rule. A missing
        // Area or When is not damage: with just a Program the rule becomes Window and CursorOver.
        if (r.program.empty() || area < 0 || area > 2 || when < 0 || when > 1) continue;
        r.area = static_cast<AutoLockArea>(area);
        r.when = static_cast<AutoLockWhen>(when);
        a.rules.push_back(std::move(r));
    }
    return a;
}

// Rules are renumbered from 1 without gaps, so a damaged entry that advanced() skipped does not
// survive writing its result back.
void SetFile::writeAutoLockRules(const std::vector<AutoLockRule>& rules) {
    IniDocument doc = ini_.load();
    // The old count has to be read before the new one replaces it, since the clean-up loop below
    // needs it.
    const auto before = static_cast<std::size_t>(
        std::clamp(read(doc, kRuleCount), int32_t{0}, kMostRules));
    write(doc, kRuleCount, static_cast<int32_t>(rules.size()));
    for (std::size_t i = 1; i <= rules.size(); ++i) {
        const AutoLockRule& r = rules[i - 1];
        doc.writeString(kAutoLock, ruleKey("Program", i), r.program);
        doc.writeInt(kAutoLock, ruleKey("Area", i), static_cast<int32_t>(r.area));
        doc.writeInt(kAutoLock, ruleKey("When", i), static_cast<int32_t>(r.when));
    }
    // Going from five rules to three removes the Program, Area and When keys numbered 4 and 5.
    // When the list grows or keeps its length, the loop does not run.
    for (std::size_t i = rules.size() + 1; i <= before; ++i) {
        for (const char* name : {"Program", "Area", "When"}) {
            doc.removeKey(kAutoLock, ruleKey(name, i));
        }
    }
    ini_.save(doc);
}

void SetFile::writeClientArea(bool on) { write(ini_, kClientArea, on ? 1 : 0); }

std::string SetFile::holdKey() const { return read(ini_, kHoldKey); }

void SetFile::writeHoldKey(const std::string& text) { write(ini_, kHoldKey, text); }

std::string SetFile::lockMonitors() const { return read(ini_, kLockMonitors); }

void SetFile::writeLockMonitors(const std::string& text) { write(ini_, kLockMonitors, text); }

std::string SetFile::language() const { return read(ini_, kLanguage); }

void SetFile::writeLanguage(const std::string& tag) { write(ini_, kLanguage, tag); }
// Fills the text from the right, one hex digit for each low four bits: 0x1A gives "00001A". Bits
// above the lowest 24 are dropped.
std::string colorText(uint32_t rgb) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(6, '0');
    for (int i = 5; i >= 0; --i, rgb >>= 4) text[static_cast<std::size_t>(i)] = kHex[rgb & 0xF];
    return text;
}

std::optional<uint32_t> colorFromText(std::string_view text) {
    // Six digits fit in 24 bits, so the shifts below cannot overflow; "#FF0000" is refused for its
    // length.
    if (text.size() != 6) return std::nullopt;
    uint32_t rgb = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // Each digit moves the earlier ones up four bits: after "FF", an '8' turns 0xFF into
        // 0xFF8.
        rgb = rgb << 4 | static_cast<uint32_t>(digit);
    }
    return rgb;
}

LockDisplaySettings SetFile::lockDisplay() const {
    const IniDocument doc = ini_.load();
    LockDisplaySettings d;
    // The two switches are tested differently so that an odd value leaves each at its default: a
    // stored 2 keeps the padlock on and the indicator off.
    d.lockedIcon = read(doc, kLockedIcon) != 0;
    d.indicator = read(doc, kIndicator) == 1;
    const std::string color =
        doc.readString(kIndicatorColor.section, kIndicatorColor.key, kIndicatorColor.def);
    d.indicatorColor = colorFromText(color).value_or(kDefaultIndicatorColor);
    return d;
}

void SetFile::writeLockedIcon(bool on) { write(ini_, kLockedIcon, on ? 1 : 0); }
void SetFile::writeIndicator(bool on) { write(ini_, kIndicator, on ? 1 : 0); }
void SetFile::writeIndicatorColor(uint32_t rgb) {
    ini_.writeString(kIndicatorColor.section, kIndicatorColor.key, colorText(rgb & 0xFFFFFF));
}

CfgFile::CfgFile(Files& files, const std::string& programDir)
    : ini_(files, programDir + kCfgFileName) {}

XyRect CfgFile::xy(Size primaryScreen) const {
    const IniDocument doc = ini_.load();
    XyRect r;
    r.x1 = read(doc, kX1);
    // The member pointer picks the width here and the height for y2 below, from the size the
    // caller passed.
    r.x2 = doc.readInt(kX2.section, kX2.key, primaryScreen.*kX2.def);
    r.y1 = read(doc, kY1);
    r.y2 = doc.readInt(kY2.section, kY2.key, primaryScreen.*kY2.def);
    return r;
}

void CfgFile::writeXy(const Rect& r) {
    // One write for the four, so the file never holds half of a rectangle.
    IniDocument doc = ini_.load();
    // A missing key goes to the end of its section, so this order is also the order of the lines
    // in a new file.
    write(doc, kX1, r.left);
    doc.writeInt(kX2.section, kX2.key, r.right);
    write(doc, kY1, r.top);
    doc.writeInt(kY2.section, kY2.key, r.bottom);
    ini_.save(doc);
}

int32_t CfgFile::start() const { return read(ini_, kStart); }

void CfgFile::writeStart(int32_t value) { write(ini_, kStart, value); }

int32_t CfgFile::unlock() const { return read(ini_, kUnlock); }

void CfgFile::writeUnlock(int32_t value) { write(ini_, kUnlock, value); }

// doc_ is loaded through ini_, so ini_ must stay declared before doc_ in the class: members are
// initialised in declaration order.
AgCfgFile::AgCfgFile(Files& files, const std::string& programDir)
    : ini_(files, programDir + kAgCfgFileName), doc_(ini_.load()) {}

// Answers from the document in memory, so it sees a value set but not yet flushed, and not what
// others wrote to the file since construction.
int32_t AgCfgFile::optIkonAgain() const { return read(doc_, kOptIkonAgain); }

void AgCfgFile::setOptIkonAgain(int32_t value) { write(doc_, kOptIkonAgain, value); }

// Stores the whole document as loaded at construction plus the changes made here, replacing
// whatever was written to the file in between. Throws SettingsWriteError if the file could not be
// read at construction.
void AgCfgFile::flush() { ini_.save(doc_); }

}  // namespace veltrum
