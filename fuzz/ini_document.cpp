// INI text of any kind: read, written and read again, the document keeps every line (unknown
// ones too) and every value; a value written reads back and leaves the others as they were.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "settings/ini.h"

namespace {

using veltrum::IniDocument;

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The lines of a text, split at CR, LF or CRLF.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

bool sameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (low(a[i]) != low(b[i])) return false;
    }
    return true;
}

// The section and key names the text holds, each key with the section above it, the first
// section of a name only (the first of duplicates wins); a few only.
std::vector<std::pair<std::string, std::string>> namesIn(const std::vector<std::string_view>& lines) {
    std::vector<std::pair<std::string, std::string>> names;
    std::optional<std::string> section;  // keys above the first section belong to none
    std::vector<std::string> seen;
    for (const std::string_view line : lines) {
        if (names.size() >= 16) break;
        const std::string_view t = trimBlanks(line);
        if (t.empty() || t.front() == ';') continue;
        if (t.front() == '[') {
            const auto close = t.find(']');
            if (close == std::string_view::npos) continue;
            section = std::string(trimBlanks(t.substr(1, close - 1)));
            bool again = false;
            for (const std::string& s : seen) again = again || sameNameNoCase(s, *section);
            if (again) section.reset();
            else seen.push_back(*section);
            continue;
        }
        const auto eq = t.find('=');
        if (eq != std::string_view::npos && section) {
            names.emplace_back(*section, trimBlanks(t.substr(0, eq)));
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    IniDocument first(input);

    // Every line comes back as it was, each ended by CRLF; a leading byte-order mark stays.
    const bool bom = input.starts_with("\xEF\xBB\xBF");
    std::string expected = bom ? "\xEF\xBB\xBF" : "";
    const auto lines = splitLines(bom ? input.substr(3) : input);
    for (const std::string_view line : lines) {
        expected.append(line);
        expected.append("\r\n");
    }
    const std::string written = first.text();
    FUZZ_CHECK(written == expected);

    IniDocument again(written);
    FUZZ_CHECK(again.text() == written);
    FUZZ_CHECK(again.encoding() == first.encoding());

    const auto names = namesIn(lines);
    for (const auto& [section, key] : names) {
        const std::optional<std::string> v = first.value(section, key);
        FUZZ_CHECK(v.has_value());  // the name was read from the text itself
        FUZZ_CHECK(again.value(section, key) == v);
    }

    // A plain value written under a name the text holds (or a new one) reads back as written,
    // and every other value stays.
    std::string value = "v";
    for (const char c : input.substr(0, 40)) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) value += c;
    }
    const std::pair<std::string, std::string> target =
        names.empty() ? std::pair<std::string, std::string>{"Fuzz", "key"}
                      : names[size % names.size()];
    IniDocument changed(input);
    changed.writeString(target.first, target.second, value);
    FUZZ_CHECK(!changed.refusedWrite());
    const IniDocument reread(changed.text());
    FUZZ_CHECK(reread.value(target.first, target.second) == value);
    for (const auto& [section, key] : names) {
        if (sameNameNoCase(section, target.first) && sameNameNoCase(key, target.second)) continue;
        FUZZ_CHECK(reread.value(section, key) == first.value(section, key));
    }
    return 0;
}
