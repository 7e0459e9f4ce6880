#include "lock/lock_hints.h"

namespace veltrum {

namespace {

constexpr int kModes = 4;
// The blanks inside the brackets belong to the shortcuts' texts.
enum HintRow { kLockedRow, kLockedLowRow, kUnlockedRow, kLockShortcutRow, kUnlockShortcutRow };
constexpr std::string_view kHints[][kModes] = {
    {"User defined [Locked]", "Monitor 1 [Locked]", "Monitor 2 [Locked]",
     "Windows application [Locked]"},
    {"User defined [locked]", "Monitor 1 [locked]", "Monitor 2 [locked]",
     "Windows application [locked]"},
    {"User defined [Unlocked]", "Monitor 1 [Unlocked]", "Monitor 2 [Unlocked]",
     "Windows application [Unlocked]"},
    {"User defined [ Lock ]", "Monitor 1 [ Lock ]", "Monitor 2 [ Lock ]",
     "Windows application [ Lock ]"},
    {"User defined [ Unlock ]", "Monitor 1 [ Unlock ]", "Monitor 2 [ Unlock ]",
     "Windows application [ Unlock ]"},
};

std::string_view hint(HintRow row, int mode) {
    return mode >= 0 && mode < kModes ? kHints[row][mode] : "";
}

}  // namespace

std::string_view lockedHint(int mode) { return hint(kLockedRow, mode); }
std::string_view lockedHintOnRefresh(int mode) { return hint(kLockedLowRow, mode); }
std::string_view unlockedHint(int mode) { return hint(kUnlockedRow, mode); }
std::string_view lockShortcutHint(int mode) { return hint(kLockShortcutRow, mode); }
std::string_view unlockShortcutHint(int mode) { return hint(kUnlockShortcutRow, mode); }

std::string autoLockedHint(std::string_view fileName) {
    return std::string(fileName) + " [Auto-locked]";
}

}  // namespace veltrum
