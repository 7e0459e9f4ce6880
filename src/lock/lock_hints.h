// The tray icon's hints: one row per occasion, one column per lock mode.
#pragma once

#include <string>
#include <string_view>

namespace veltrum {

std::string_view lockedHint(int mode);           // "Monitor 1 [Locked]", written when a toggle locks
std::string_view lockedHintOnRefresh(int mode);  // "Monitor 1 [locked]", written by refreshHint
std::string_view unlockedHint(int mode);         // "Monitor 1 [Unlocked]"
std::string_view lockShortcutHint(int mode);     // "Monitor 1 [ Lock ]", the lock shortcut's
std::string_view unlockShortcutHint(int mode);   // "Monitor 1 [ Unlock ]", the unlock shortcut's
inline constexpr std::string_view kNoSelectionHint = "No selection [Unlocked]";

// The tray hint of an auto-lock that holds the cursor: "game.exe [Auto-locked]".
std::string autoLockedHint(std::string_view fileName);

}  // namespace veltrum
