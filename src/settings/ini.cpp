#include "settings/ini.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace veltrum {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kMaxValueChars = 2047;

std::string_view trim(std::string_view s) {
    constexpr std::string_view kBlanks = " \t";
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The name of a section header line ("[name]"), or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// A "key=value" line, trimmed; nothing for comments, blank and unknown lines.
std::optional<KeyLine> keyLine(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

// A line holding only a name: no '=', not blank, not a comment, not a section header.
bool isBareName(std::string_view line) {
    const std::string_view t = trim(line);
    return !t.empty() && t.front() != ';' && t.front() != '[' &&
           t.find('=') == std::string_view::npos;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The first maxChars characters of UTF-8 text, never ending inside a multi-byte sequence.
std::string_view firstChars(std::string_view s, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        if (!continuation && chars++ == maxChars) return s.substr(0, i);
    }
    return s;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Concatenation by append: GCC 12 warns falsely (-Wrestrict) on "[" + std::string(...).
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const auto part : parts) out.append(part);
    return out;
}

std::string keyValueLine(std::string_view key, std::string_view value) {
    return concat({key, "=", value});
}

// UTF-16 code units in bytes of either order (no byte-order mark) to UTF-8. A lone surrogate
// becomes U+FFFD; an odd last byte is no character.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (uint32_t{a} << 8 | b) : (uint32_t{b} << 8 | a);
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        uint32_t cp = unit(2 * k);
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < units) {
            const uint32_t low = unit(2 * (k + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++k;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// UTF-8 to UTF-16 code units in bytes of the given order (no byte-order mark). A byte that
// starts no valid sequence becomes U+FFFD.
std::string utf16FromUtf8(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size() * 2);
    auto put = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2
                                                              : (c & 0xF8) == 0xF0 ? 3 : 4;
        if (extra == 4 || !isValidUtf8(s.substr(i, extra + 1)) || s.size() - i <= extra) {
            put(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
        i += extra + 1;
    }
    return out;
}

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

SettingsWriteError::SettingsWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

IniDocument::IniDocument(std::string_view text) {
    if (text.starts_with(kBom)) {
        encoding_ = TextEncoding::Utf8Bom;
        text.remove_prefix(kBom.size());
    }
    // CR, LF and CRLF each end a line, as for the system's own reader: a file saved with old
    // Mac line ends, or a stray CR, must not hide a line inside another.
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        lines_.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
}

IniDocument::Section IniDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !sameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end])) ++end;
        return {i, end};
    }
    return {lines_.size(), lines_.size()};
}

std::optional<std::size_t> IniDocument::findKey(const Section& s, std::string_view key) const {
    for (std::size_t i = s.header + 1; i < s.end; ++i) {
        const auto kl = keyLine(lines_[i]);
        if (kl && sameName(kl->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    const Section s = findSection(section);
    if (s.header == lines_.size()) return std::nullopt;
    const auto line = findKey(s, key);
    if (!line) return std::nullopt;
    return std::string(firstChars(unquote(keyLine(lines_[*line])->value), kMaxValueChars));
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    auto v = value(section, key);
    return v ? std::move(*v) : std::string(def);
}

int32_t IniDocument::readInt(std::string_view section, std::string_view key, int32_t def) const {
    const auto v = value(section, key);
    if (!v) return def;
    return parseIniInt(*v).value_or(def);
}

void IniDocument::removeKey(std::string_view section, std::string_view key) {
    const Section s = findSection(section);
    if (s.header == lines_.size()) return;
    for (std::size_t i = s.end; i-- > s.header + 1;) {
        const auto kl = keyLine(lines_[i]);
        if (kl && sameName(kl->key, key)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void IniDocument::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
        refusedWrite_ = true;
        return;
    }
    const Section s = findSection(section);
    if (s.header == lines_.size()) {
        // A new section goes at the end, set off from the last one by a blank line.
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back(concat({"[", section, "]"}));
        lines_.push_back(keyValueLine(key, value));
        return;
    }
    // The first line naming the key: "key=value", or the key's name alone, which the system's
    // reader takes as the key with no value (a line appended after it would go unseen there).
    for (std::size_t i = s.header + 1; i < s.end; ++i) {
        std::string_view name;
        if (const auto kl = keyLine(lines_[i])) {
            name = kl->key;
        } else if (isBareName(lines_[i])) {
            name = trim(lines_[i]);
        } else {
            continue;
        }
        if (!sameName(name, key)) continue;
        lines_[i] = keyValueLine(name, value);
        return;
    }
    // After the section's last non-blank line, before the blank lines that end it.
    std::size_t at = s.end;
    while (at > s.header + 1 && trim(lines_[at - 1]).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), keyValueLine(key, value));
}

void IniDocument::writeInt(std::string_view section, std::string_view key, int32_t value) {
    writeString(section, key, std::to_string(value));
}

std::string IniDocument::text() const {
    std::string out =
        encoding_ == TextEncoding::Utf8Bom ? std::string(kBom) : std::string();
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::optional<int32_t> parseIniInt(std::string_view text) {
    text = trim(text);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string_view digits = text.substr(2);
        // Leading zeros add nothing: only the significant digits must fit in 32 bits.
        while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
        if (digits.size() > 8) return std::nullopt;
        uint32_t bits = 0;
        for (char c : digits) {
            const int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            bits = (bits << 4) | static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(bits);
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr int64_t kLimit = int64_t{1} << 31;  // |INT32_MIN|
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) return std::nullopt;
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

IniFile::IniFile(Files& files, std::string path) : files_(files), path_(std::move(path)) {}

IniDocument IniFile::load() const {
    const Files::Content content = files_.readContent(path_);
    if (content.state != Files::Content::State::Read) {
        IniDocument empty;
        if (content.state == Files::Content::State::Unreadable) empty.markUnreadable();
        return empty;
    }
    std::string_view bytes = content.bytes;
    for (const auto& [bom, encoding] : {std::pair{kUtf16LeBom, TextEncoding::Utf16Le},
                                        std::pair{kUtf16BeBom, TextEncoding::Utf16Be}}) {
        if (!bytes.starts_with(bom)) continue;
        const std::string text =
            utf8FromUtf16(bytes.substr(bom.size()), encoding == TextEncoding::Utf16Be);
        // The file's mark is gone already: a U+FEFF after it is a character of the text, which
        // the document would otherwise take for a mark of its own and drop at every save.
        IniDocument doc(text.starts_with(kBom) ? concat({kBom, text}) : text);
        doc.setEncoding(encoding);
        return doc;
    }
    if (isValidUtf8(bytes)) return IniDocument(bytes);
    IniDocument doc(files_.fromSystemCodePage(bytes));
    doc.setEncoding(TextEncoding::CodePage);
    return doc;
}

void IniFile::save(const IniDocument& doc) {
    // The error names the file the user would look for: where the write was going.
    if (doc.unreadable() || doc.refusedWrite()) {
        throw SettingsWriteError(files_.writtenPath(path_));
    }
    std::string bytes;
    switch (doc.encoding()) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            bytes = doc.text();
            break;
        case TextEncoding::Utf16Le:
            bytes = concat({kUtf16LeBom, utf16FromUtf8(doc.text(), false)});
            break;
        case TextEncoding::Utf16Be:
            bytes = concat({kUtf16BeBom, utf16FromUtf8(doc.text(), true)});
            break;
        case TextEncoding::CodePage: {
            const std::string text = doc.text();
            // A character the code page lacks would be lost: the file becomes UTF-8, marked so
            // that every reader knows it.
            auto converted = files_.toSystemCodePage(text);
            bytes = converted ? std::move(*converted) : concat({kBom, text});
            break;
        }
    }
    if (!files_.writeAtomically(path_, bytes)) {
        throw SettingsWriteError(files_.writtenPath(path_));
    }
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    return load().readString(section, key, def);
}

int32_t IniFile::readInt(std::string_view section, std::string_view key, int32_t def) const {
    return load().readInt(section, key, def);
}

namespace {

// The file already holds exactly this value: writing it again would only rewrite the user's
// file (its line ends, its encoding, its time) for nothing.
bool holds(const IniDocument& doc, std::string_view section, std::string_view key,
           std::string_view value) {
    if (value.size() >= kMaxValueChars) return false;  // a longer stored value reads cut short
    const auto stored = doc.value(section, key);
    return stored && *stored == value;
}

}  // namespace

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    IniDocument doc = load();
    if (holds(doc, section, key, value)) return;
    doc.writeString(section, key, value);
    save(doc);
}

void IniFile::writeInt(std::string_view section, std::string_view key, int32_t value) {
    IniDocument doc = load();
    if (holds(doc, section, key, std::to_string(value))) return;
    doc.writeInt(section, key, value);
    save(doc);
}

}  // namespace veltrum
