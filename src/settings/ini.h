// INI text with the Windows private-profile rules: names compared without case, blanks around
// names and values trimmed, a quoted value unquoted on read, the first of duplicate sections or
// keys wins, comments and unknown lines kept, a missing section appended at the end of the file,
// a missing key at the end of its section, an existing value replaced in place, CRLF written.
// A line ends at CR, LF or CRLF, as the system's own profile routines read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace veltrum {

// A refused write: "Unable to write to <full file name>".
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& path);
};

// How a settings file's bytes hold its text. A file is written back as it was read.
enum class TextEncoding {
    Utf8,        // also a new file
    Utf8Bom,     // UTF-8 after its byte-order mark
    Utf16Le,     // after its byte-order mark, as the system's wide profile routines write it
    Utf16Be,     // after its byte-order mark
    CodePage,    // the system's ANSI code page, as older tools write it
};

// A whole INI text in memory.
class IniDocument {
public:
    IniDocument() = default;
    // UTF-8 text; a leading byte-order mark makes the document Utf8Bom.
    explicit IniDocument(std::string_view text);

    // The value, or nothing when the section or key is missing. At most 2047 characters.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Decimal with an optional sign, or hexadecimal after "0x"/"0X" (more than two characters);
    // anything else, and a missing key, gives def.
    int32_t readInt(std::string_view section, std::string_view key, int32_t def) const;

    // A section, key or value holding a line break would add lines of its own: such a write
    // changes nothing and the document can no longer be saved.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, int32_t value);
    // Removes every line of the section that sets the key; nothing when there is none.
    void removeKey(std::string_view section, std::string_view key);

    // The text to store, UTF-8: every line ends with CRLF; the byte-order mark when Utf8Bom.
    std::string text() const;

    TextEncoding encoding() const { return encoding_; }
    void setEncoding(TextEncoding e) { encoding_ = e; }
    // The file was there but could not be read: the document is empty, and saving it would
    // destroy the user's settings.
    bool unreadable() const { return unreadable_; }
    void markUnreadable() { unreadable_ = true; }
    // A write was refused (a line break): saving would store less than the caller asked for.
    bool refusedWrite() const { return refusedWrite_; }

private:
    // Lines [header, end) of the first section of that name; header == end == the line count
    // when there is none.
    struct Section {
        std::size_t header;
        std::size_t end;
    };
    Section findSection(std::string_view section) const;
    // The line of the first key of that name in the section.
    std::optional<std::size_t> findKey(const Section& s, std::string_view key) const;

    std::vector<std::string> lines_;  // without line ends
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool unreadable_ = false;
    bool refusedWrite_ = false;
};

// Parses an integer setting's text as the private-profile rules read it.
std::optional<int32_t> parseIniInt(std::string_view text);

// One settings file on disk, by full name. Every read reads the file; every write reaches the
// disk before it returns (atomically), or throws SettingsWriteError.
class IniFile {
public:
    IniFile(Files& files, std::string path);

    const std::string& path() const { return path_; }

    // The file as a document; an empty one when it is missing or unreadable (marked so). Read
    // in the encoding its byte-order mark names; without one as UTF-8 when it is valid UTF-8,
    // else in the system's code page.
    IniDocument load() const;
    // Writes the whole document back in its encoding; a code-page document holding a character
    // the code page lacks becomes UTF-8 with a byte-order mark. Throws SettingsWriteError, writing
    // nothing, for a document read from an unreadable file or one that refused a write.
    void save(const IniDocument& doc);

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    int32_t readInt(std::string_view section, std::string_view key, int32_t def) const;
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, int32_t value);

private:
    Files& files_;
    std::string path_;
};

}  // namespace veltrum
