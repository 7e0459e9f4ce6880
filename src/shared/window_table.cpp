#include "shared/window_table.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace veltrum {

namespace {

constexpr std::string_view kEmpty = "Empty";

std::string orEmpty(std::string text) { return text.empty() ? std::string(kEmpty) : text; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string upperAsciiLetters(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Punctuation, then digits, then letters; letters without regard to case.
int sortClass(unsigned char c) {
    if (std::isdigit(c)) return 1;
    if (std::isalpha(c)) return 2;
    return 0;
}

}  // namespace

std::string titleKey(std::string_view title) {
    // The first 20 characters, not bytes: a character of several UTF-8 bytes counts once.
    size_t end = 0;
    for (int chars = 0; end < title.size() && chars < kKeyLength; ++chars) {
        ++end;
        while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) ++end;
    }
    std::string key;
    for (const char c : title.substr(0, end)) {
        if (c != ',' && c != '=') key += c;
    }
    return key;
}

bool collectWindow(WindowHandle w, WindowList& list, TopWindows& windows, WindowEnumeration& e) {
    const std::string title = orEmpty(list.windowTitle(w));
    if (!windows.isWindowVisible(w) || list.isCloaked(w)) return true;
    e.EnumText += titleKey(title) + "=" + std::to_string(w) + ", ";
    ++e.EnumCount;
    return true;
}

std::string filterKeyText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code > '(' && code < '~') out += c;
    }
    return out;
}

int compareSortKeys(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        const int classA = sortClass(ca), classB = sortClass(cb);
        if (classA != classB) return classA < classB ? -1 : 1;
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb) return la < lb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

WindowTable sortWindowTable(const WindowEnumeration& e, WindowList& list, TopWindows& windows) {
    WindowTable table;
    table.EnumCount = e.EnumCount;
    std::string text = filterKeyText(e.EnumText);
    if (!text.empty()) text.pop_back();  // the "," that ended the last entry

    std::vector<std::string_view> entries;
    for (size_t start = 0; start <= text.size() && !text.empty();) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        entries.emplace_back(text.data() + start, end - start);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(entries.begin(), entries.end(), [&](std::string_view a, std::string_view b) {
        return list.compareText(a, b) < 0;
    });

    // More windows than slots: the first 501 of the order are listed, the rest are not.
    const int n = std::min<int>(table.listed(), static_cast<int>(entries.size()));
    for (int i = 0; i < n; ++i) {
        const std::string_view entry = entries[i];
        const size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        const auto handle = parseHandleText(entry.substr(eq + 1));
        // The handle was written unsigned and is read back as a signed 32-bit value: the same
        // bits.
        if (!handle || *handle == 0 || !windows.isWindowVisible(*handle)) continue;
        WindowSlot& slot = table.slots[i];
        slot.className = orEmpty(list.windowClass(*handle));
        slot.handleText = std::to_string(static_cast<int32_t>(*handle));
        slot.processText = std::to_string(list.windowProcessId(*handle));
        slot.title = orEmpty(list.windowTitle(*handle));
    }
    return table;
}

WindowTable collectWindows(WindowList& list, TopWindows& windows) {
    WindowEnumeration e;
    for (const WindowHandle w : list.topLevelWindows()) {
        if (!collectWindow(w, list, windows, e)) break;
    }
    return sortWindowTable(e, list, windows);
}

bool AcceptWindow(std::string_view title, std::string_view className, Size probe,
                  bool ownProcess) {
    if (ownProcess) return false;
    if (std::max(probe.width, 1) < 20 || std::max(probe.height, 1) < 20) return false;
    if (title == "Veltrum" || title == "Pemberlo-Veltrum") return false;
    if (upperAsciiLetters(title).find("VELTRUM") != std::string::npos) return false;
    for (const std::string_view system : {"Orvane - Display", "Start", "StartForm", "Preview-105202"}) {
        if (title == system) return false;
    }
    if (title == kEmpty && className == "Shell_TrayWnd") return false;
    return true;
}

std::optional<WindowHandle> parseHandleText(std::string_view text) {
    if (text.empty() || !isDigit(text.back())) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), isDigit)) return 0;  // e.g. a minus sign
    // Decimal digits in 32-bit arithmetic that wraps: the value modulo 2 to the power 32.
    uint32_t value = 0;
    for (const char c : text) value = value * 10u + static_cast<uint32_t>(c - '0');
    return value;
}

std::string windowProcessPath(WindowHandle w, WindowList& list, TopWindows& windows) {
    if (!windows.isWindow(w)) return {};
    return list.processImagePath(windowProgramProcessId(w, list));
}

std::string windowStateText(WindowHandle w, WindowList& list, TopWindows& windows) {
    const ShowState state = list.showState(w);
    if (state == ShowState::Minimized) return "Minimized";
    const Rect r = windows.windowRect(w).value_or(Rect{});
    return std::string(state == ShowState::Maximized ? "Maximized" : "Normal") + " ( " +
           std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + " )";
}

Size probeWindow(WindowHandle w, WindowList& list, TopWindows& windows) {
    if (!list.canProbe()) return {};
    const auto r = windows.windowRect(w);
    if (!r) return {};
    return {r->width(), r->height()};
}

}  // namespace veltrum
