// The window picker's data: the visible top-level windows collected, put in a fixed order and
// stored in a table of 501 slots, with the look-ups and tests its rows need.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "platform/window_list.h"

namespace veltrum {

inline constexpr int kWindowSlots = 501;
// A title and a class name keep at most this many characters.
inline constexpr int kWindowTextLimit = 254;
// A title is keyed by at most this many of its first characters.
inline constexpr int kKeyLength = 20;

// One window of the list; a slot that is not filled holds four empty texts.
struct WindowSlot {
    std::string className;   // "Empty" when the window has none
    std::string handleText;  // signed decimal
    std::string processText; // unsigned decimal
    std::string title;       // "Empty" when the window has none
    bool filled() const { return !handleText.empty(); }
};

// The texts gathered while the windows are enumerated: one entry "key=handle, " per visible
// window.
struct WindowEnumeration {
    std::string EnumText;
    int EnumCount = 0;
};

struct WindowTable {
    std::array<WindowSlot, kWindowSlots> slots;
    // How many windows the enumeration found; may exceed the slots (only the first 501 of the
    // order are stored).
    int EnumCount = 0;
    int listed() const { return EnumCount < kWindowSlots ? EnumCount : kWindowSlots; }
};

// The key of a title: its first 20 characters without "," and "=".
std::string titleKey(std::string_view title);
// One top-level window: a visible one adds its entry, unless the system keeps it from sight
// (cloaked). Always continues.
bool collectWindow(WindowHandle w, WindowList& list, TopWindows& windows, WindowEnumeration& e);
// Keeps exactly the characters 0x29 to 0x7D.
std::string filterKeyText(std::string_view text);
// The entries in order, each slot filled from the window as it is now.
WindowTable sortWindowTable(const WindowEnumeration& e, WindowList& list, TopWindows& windows);
// The whole build: enumerate, then order.
WindowTable collectWindows(WindowList& list, TopWindows& windows);

// The order of the entries where the system offers no locale comparison: letter case ignored,
// punctuation before digits before letters.
int compareSortKeys(std::string_view a, std::string_view b);

// Whether a probed window is offered. A window of this program's own process never is.
bool AcceptWindow(std::string_view title, std::string_view className, Size probe,
                  bool ownProcess);

// A slot's handle text back to a handle: 0 for a text with a non-digit before its last
// character, nothing for an empty text or one that does not end in a digit.
std::optional<WindowHandle> parseHandleText(std::string_view text);

// The executable behind a window (a Store app's own, not its frame host's); empty when the window
// is gone or its process cannot be read.
std::string windowProcessPath(WindowHandle w, WindowList& list, TopWindows& windows);

// "Maximized ( l, t, r, b )", "Normal ( l, t, r, b )" or "Minimized".
std::string windowStateText(WindowHandle w, WindowList& list, TopWindows& windows);

// The window's size when the system offers the probe; 0 x 0 otherwise.
Size probeWindow(WindowHandle w, WindowList& list, TopWindows& windows);

}  // namespace veltrum
