// A shortcut value and its text form ("Ctrl+Alt+I").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace veltrum {

// The virtual-key code in the low 8 bits (bits 8 to 12 belong to the key part too), Shift 0x2000,
// Ctrl 0x4000, Alt 0x8000; 0 for none.
using TShortCut = uint16_t;
inline constexpr TShortCut kShortcutShift = 0x2000;
inline constexpr TShortCut kShortcutCtrl = 0x4000;
inline constexpr TShortCut kShortcutAlt = 0x8000;

// "Shift+", "Ctrl+", "Alt+" (always in this order) and the key's name: the program's own names
// for the common keys, the system's for the others. The empty text when the key has no name,
// the modifiers dropped with it.
std::string formatShortcut(TShortCut value, KeyNames& names);

// The prefixes "Shift+", "Ctrl+" or "^", "Alt+" in any order, case and number, then a key's name
// as formatShortcut writes it, compared without regard to case. 0 when no key is named (the
// empty text, "None", "Ctrl+").
// Besides: "XButton1" and "XButton2" (the mouse's side buttons), and "Pause" and "Scroll Lock"
// where the keyboard layout names those keys otherwise.
TShortCut parseShortcut(std::string_view text, KeyNames& names);

// The hold-to-free key of a shortcut text: the key alone (a virtual-key code), its modifiers not
// counted; 0 for none.
unsigned holdKeyOf(std::string_view text, KeyNames& names);

}  // namespace veltrum
