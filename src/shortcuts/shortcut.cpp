#include "shortcuts/shortcut.h"

#include <cctype>

namespace veltrum {

namespace {

// The program's own names of the keys it names itself (letters, digits and F-keys aside); 0x25 is
// the left arrow, 0x27 the right one.
struct OwnName {
    unsigned vk;
    const char* name;
};
constexpr OwnName kOwnNames[] = {
    {0x05, "XButton1"}, {0x06, "XButton2"},
    {0x08, "BkSp"}, {0x09, "Tab"},  {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"},
    {0x21, "PgUp"}, {0x22, "PgDn"}, {0x23, "End"},   {0x24, "Home"}, {0x25, "左边"},
    {0x26, "Up"},   {0x27, "右"},   {0x28, "Down"},  {0x2D, "Ins"},  {0x2E, "Del"},
};

const char* ownKeyName(unsigned vk) {
    for (const OwnName& n : kOwnNames) {
        if (n.vk == vk) return n.name;
    }
    return nullptr;
}

std::string keyName(unsigned vk, KeyNames& names) {
    if (const char* own = ownKeyName(vk)) return own;
    if (vk >= 0x30 && vk <= 0x39) return std::string(1, static_cast<char>(vk));  // top-row digits
    if (vk >= 0x41 && vk <= 0x5A) return std::string(1, static_cast<char>(vk));  // letters
    if (vk >= 0x60 && vk <= 0x69) {
        return std::string(1, static_cast<char>('0' + (vk - 0x60)));  // keypad digits
    }
    if (vk >= 0x70 && vk <= 0x87) {
        std::string f(1, 'F');
        f.append(std::to_string(vk - 0x70 + 1));
        return f;
    }
    return names.keyName(vk);
}

// ASCII letters compared without case; other bytes (UTF-8 names included) as they are.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

bool stripPrefix(std::string_view& text, std::string_view prefix) {
    if (text.size() < prefix.size() || !sameText(text.substr(0, prefix.size()), prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// Names read besides the layout's, for keys a hold key is often set to; the layout's own names
// are tried first, so a text written on any layout reads as before.
constexpr OwnName kOtherNames[] = {
    {0x13, "Pause"}, {0x91, "Scroll Lock"}, {0x91, "ScrollLock"},
};

// Codes tried when a name is looked up, from the mouse's side buttons; above 255 only the low 8
// bits name the key, so the first match is always below 256.
constexpr unsigned kFirstCode = 5;
constexpr unsigned kLastCode = 0x255;

}  // namespace

std::string formatShortcut(TShortCut value, KeyNames& names) {
    const std::string name = keyName(value & 0xFFu, names);
    if (name.empty()) return {};
    std::string text;
    if (value & kShortcutShift) text += "Shift+";
    if (value & kShortcutCtrl) text += "Ctrl+";
    if (value & kShortcutAlt) text += "Alt+";
    text.append(name);
    return text;
}

TShortCut parseShortcut(std::string_view text, KeyNames& names) {
    unsigned modifiers = 0;
    for (;;) {
        if (stripPrefix(text, "Shift+")) {
            modifiers |= kShortcutShift;
        } else if (stripPrefix(text, "^") || stripPrefix(text, "Ctrl+")) {
            modifiers |= kShortcutCtrl;
        } else if (stripPrefix(text, "Alt+")) {
            modifiers |= kShortcutAlt;
        } else {
            break;
        }
    }
    if (text.empty()) return 0;
    for (unsigned code = kFirstCode; code <= kLastCode; ++code) {
        if (sameText(formatShortcut(static_cast<TShortCut>(code), names), text)) {
            return static_cast<TShortCut>(code | modifiers);
        }
    }
    for (const OwnName& n : kOtherNames) {
        if (sameText(n.name, text)) return static_cast<TShortCut>(n.vk | modifiers);
    }
    return 0;
}

unsigned holdKeyOf(std::string_view text, KeyNames& names) {
    return parseShortcut(text, names) & 0xFFu;
}

}  // namespace veltrum
