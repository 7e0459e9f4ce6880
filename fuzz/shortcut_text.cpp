// Shortcut text of any kind: a value parsed from it formats to a text that parses back to the same
// value, and that text is what the shortcut lists show (modifiers in the order Shift, Ctrl, Alt).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shortcuts/shortcut.h"
#include "support/fake_keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static veltrum::test::FakeKeyNames names;  // the system's key names: the same for every input
    names.lookups = 0;                         // counted per input: millions of inputs overflow it

    const veltrum::TShortCut parsed = veltrum::parseShortcut(text, names);
    if (parsed == 0) return 0;
    const std::string formatted = veltrum::formatShortcut(parsed, names);
    FUZZ_CHECK(!formatted.empty());  // a key that was named has a name
    FUZZ_CHECK(veltrum::parseShortcut(formatted, names) == parsed);
    FUZZ_CHECK(veltrum::formatShortcut(veltrum::parseShortcut(formatted, names), names) == formatted);

    // The modifiers written are the ones parsed, in their fixed order, before the key's name.
    std::string prefix;
    if (parsed & veltrum::kShortcutShift) prefix += "Shift+";
    if (parsed & veltrum::kShortcutCtrl) prefix += "Ctrl+";
    if (parsed & veltrum::kShortcutAlt) prefix += "Alt+";
    FUZZ_CHECK(formatted.starts_with(prefix));
    FUZZ_CHECK(formatted.size() > prefix.size());
    return 0;
}
