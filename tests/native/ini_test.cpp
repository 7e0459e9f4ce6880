/*
 * Table-driven checks that pin the INI reader and writer down to exact bytes. Parsing cases hand a
 * text straight to IniDocument, while file cases put IniFile on top of MemoryFiles, whose files
 * map stands in for the disk: a case seeds the map, calls the object and compares the bytes left
 * behind. Written values are also read back through the same IniFile, so a layout that the reader
 * could not follow would fail too. Documents and stores are built anew for each case, so nothing
 * carries over between rows.
 */
#include "settings/ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "support/memory_files.h"

namespace veltrum {
namespace {

using test::MemoryFiles;

// Seeding the map and constructing IniFile must use this same key. The refused-write test also
// spells the path out in its expected message, so a change here has to be made there as well.
const std::string kPath = "/prog/Veltrum.cfg";

struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    // nullopt means the key was not found; an empty string means it was found with nothing after
    // the '='. The two must stay distinct, because only the first gives way to a default.
    std::optional<std::string> expected;
};

TEST(IniRead, FindsValuesByPrivateProfileRules) {
    // Lookup settles on the first section whose name matches and never goes on to a later one.
    // With k=1 in [A] and k=3 in [a] the answer is 1; with only j in [A] and k=3 in [a] there is
    // no answer at all. Quotes come off only as a matching pair around the whole value, so a
    // single quote character stays as it is.
    const ReadCase cases[] = {
        {"names without case", "[opTIons]\r\nhotkey1=A\r\n", "Options", "HOTKEY1", "A"},
        {"blanks trimmed", "  [ Options ]\t\n \t Key \t=\t a b \t\n", "options", "key", "a b"},
        {"LF and CRLF mixed", "[A]\nx=1\r\n[B]\r\nk=2\n", "B", "k", "2"},
        {"double quotes", "[A]\nk= \"x y\" \n", "A", "k", "x y"},
        {"single quotes", "[A]\nk='z'\n", "A", "k", "z"},
        {"blanks inside quotes kept", "[A]\nk=\" a \"\n", "A", "k", " a "},
        {"quotes not matching", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
        {"a lone quote", "[A]\nk=\"\n", "A", "k", "\""},
        {"quote only at the start", "[A]\nk=\"abc\n", "A", "k", "\"abc"},
        {"empty value", "[A]\nk=\n", "A", "k", ""},
        {"'=' inside the value", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"first duplicate key", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"first duplicate section", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n", "a", "k", "1"},
        {"later duplicate section ignored", "[A]\nj=1\n[a]\nk=3\n", "A", "k", std::nullopt},
        {"comment ignored", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
        {"commented key only", "[A]\n; k=1\n", "A", "k", std::nullopt},
        {"unknown line ignored", "[A]\nk\ngarbage [x]\nk=2\n", "A", "k", "2"},
        {"key before any section", "k=1\n[A]\n", "A", "k", std::nullopt},
        {"key of another section", "[A]\n[B]\nk=1\n", "A", "k", std::nullopt},
        {"header without ']' is not a section", "[A\nk=1\n", "A", "k", std::nullopt},
        {"missing section", "[A]\nk=1\n", "B", "k", std::nullopt},
        {"missing key", "[A]\nk=1\n", "A", "j", std::nullopt},
        {"UTF-8 mark", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},
        {"no line end at the end", "[A]\nk=\xE4\xB8\xAD\xE6\x96\x87", "A", "k",
         "\xE4\xB8\xAD\xE6\x96\x87"},
        {"empty text", "", "A", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IniDocument doc(c.text);
        EXPECT_EQ(doc.value(c.section, c.key), c.expected);
        // value_or replaces only nullopt, so the "empty value" row expects "" here and not "def".
        EXPECT_EQ(doc.readString(c.section, c.key, "def"), c.expected.value_or("def"));
    }
}

TEST(IniRead, ValueIsCappedAt2047CharactersWithoutSplittingOne) {
    // One short of the cap, so whatever follows is the 2047th character however many bytes it
    // takes. With the three-byte character appended the value is 2049 bytes but 2047 characters,
    // and it must survive whole; a cap counted in bytes would cut it.
    const std::string a2046(2046, 'a');
    const std::string han = "\xE4\xB8\xAD";  // one character, three bytes
    struct {
        const char* name;
        std::string value;
        std::string expected;
    } cases[] = {
        {"2047 characters kept", a2046 + "b", a2046 + "b"},
        {"2048th character dropped", a2046 + "bc", a2046 + "b"},
        {"multi-byte 2047th kept whole", a2046 + han + "c", a2046 + han},
        {"multi-byte 2048th dropped whole", a2046 + "b" + han, a2046 + "b"},
        {"counted after unquoting", "\"" + a2046 + "b\"", a2046 + "b"},
        {"short value untouched", han + han, han + han},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the unquoting row 2049 characters stand after the '=', and 2047 remain once the two
        // quotes are gone. Applying the cap before unquoting would lose the closing quote and
        // leave the opening one in the value.
        EXPECT_EQ(IniDocument("[A]\r\nk=" + c.value + "\r\n").value("A", "k"), c.expected);
    }
}

TEST(IniInt, ParsesDecimalAndHexOrGivesTheDefault) {
    // No row parses to 42, so this result can only be the fallback.
    constexpr int32_t kDef = 42;
    // Hex fills a 32-bit pattern, decimal must fit the signed range: 0x80000000 gives INT32_MIN,
    // yet 2147483648 gives the default. Leading zeros do not count towards the width, so
    // 0x00000000A is 10, while 0x100000000 needs a 33rd bit and falls back. A sign is accepted
    // before decimal digits only.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"16", 16},
        {"-5", -5},
        {"+5", 5},
        {"007", 7},
        {" 7 ", 7},
        {"\"3\"", 3},
        {"'0x10'", 16},
        {"0x10", 16},
        {"0X1f", 31},
        {"0x7FFFFFFF", INT32_MAX},
        {"0x80000000", INT32_MIN},
        {"0xFFFFFFFF", -1},
        {"0x00000000A", 10},
        {"0x000000001", 1},
        {"0x0000000000FFFFFFFF", -1},
        {"0x100000000", kDef},
        {"0x1g", kDef},
        {"0x-1", kDef},
        {"-0x10", kDef},
        {"0x", kDef},
        {"0X", kDef},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", kDef},
        {"-2147483649", kDef},
        {"99999999999", kDef},
        {"99999999999999999999999999", kDef},
        {"abc", kDef},
        {"12abc", kDef},
        {"1.5", kDef},
        {"1 2", kDef},
        {"-", kDef},
        {"+", kDef},
        {"", kDef},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("value ") + c.text);
        const IniDocument doc(std::string("[A]\nk=") + c.text + "\n");
        EXPECT_EQ(doc.readInt("A", "k", kDef), c.expected);
    }
    // The key is absent here, whereas the "" row above has the key with an empty value; both end
    // in the default.
    EXPECT_EQ(IniDocument("[A]\n").readInt("A", "k", kDef), kDef);
}

struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nothing: no file
    const char* section;
    const char* key;
    const char* value;
    // The whole file, byte for byte. Lines the write does not touch still change their endings
    // from LF to CRLF, and a last line without an ending gains one.
    std::string after;
};

TEST(IniWrite, WritesThePrivateProfileLayout) {
    // A new key goes after the last line of its section that is not blank, so blank lines before
    // the next header stay where they were. A new section is set off by one blank line, which is
    // not doubled if the file already ends in one. A replaced line keeps the file's spelling of
    // the key but loses the blanks around it: HOTKEY1 written over "  HotKey1 = Old " gives
    // "HotKey1=New".
    const WriteCase cases[] = {
        {"missing file", std::nullopt, "Options", "HotKey1", "Ctrl+Alt+I",
         "[Options]\r\nHotKey1=Ctrl+Alt+I\r\n"},
        {"empty file", "", "A", "k", "1", "[A]\r\nk=1\r\n"},
        {"new key at the end of its section", "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n", "a", "n", "3",
         "[A]\r\nk=1\r\nn=3\r\n\r\n[B]\r\nj=2\r\n"},
        {"new key when no blank line follows", "[A]\nk=1\n[B]\nj=2\n", "A", "n", "3",
         "[A]\r\nk=1\r\nn=3\r\n[B]\r\nj=2\r\n"},
        {"new key after the section's last line", "[A]\nk=1\n; note\n\n\n[B]\n", "A", "n", "3",
         "[A]\r\nk=1\r\n; note\r\nn=3\r\n\r\n\r\n[B]\r\n"},
        {"new key into an empty section", "[A]\n\n[B]\n", "A", "n", "3",
         "[A]\r\nn=3\r\n\r\n[B]\r\n"},
        {"new key into the last section", "[A]\nk=1", "A", "n", "3", "[A]\r\nk=1\r\nn=3\r\n"},
        {"new section at the end", "[A]\r\nk=1\r\n", "N", "n", "3",
         "[A]\r\nk=1\r\n\r\n[N]\r\nn=3\r\n"},
        {"new section after a blank line", "[A]\nk=1\n\n", "N", "n", "3",
         "[A]\r\nk=1\r\n\r\n[N]\r\nn=3\r\n"},
        {"value replaced in place", "; top\n[Options]\n  HotKey1 = Old \n; c\njunk\nHotKey2=None\n",
         "options", "HOTKEY1", "New",
         "; top\r\n[Options]\r\nHotKey1=New\r\n; c\r\njunk\r\nHotKey2=None\r\n"},
        {"first duplicate key replaced", "[A]\nk=1\nK=2\n", "A", "K", "3", "[A]\r\nk=3\r\nK=2\r\n"},
        {"first duplicate section used", "[A]\nj=1\n[B]\n[a]\nk=2\n", "A", "k", "3",
         "[A]\r\nj=1\r\nk=3\r\n[B]\r\n[a]\r\nk=2\r\n"},
        {"commented key left alone", "[A]\n;k=1\n", "A", "k", "3", "[A]\r\n;k=1\r\nk=3\r\n"},
        {"UTF-8 mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "3", "\xEF\xBB\xBF[A]\r\nk=3\r\n"},
        {"UTF-8 value", "[A]\nk=1\n", "A", "k", "\xE4\xB8\xAD", "[A]\r\nk=\xE4\xB8\xAD\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        // Without a value no entry is made at all, which keeps the missing file apart from the
        // empty one.
        if (c.before) files.files[kPath] = *c.before;
        IniFile ini(files, kPath);
        ini.writeString(c.section, c.key, c.value);
        EXPECT_EQ(files.files[kPath], c.after);
        // Reads back with the caller's spelling, which in some rows differs in case from the
        // file's.
        EXPECT_EQ(ini.readString(c.section, c.key, "def"), c.value);
    }
}

TEST(IniWrite, IntegersAreWrittenInDecimal) {
    // INT32_MIN is the edge: its magnitude, 2147483648, does not fit an int32_t, so a conversion
    // that negates first would overflow.
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {1920, "1920"}, {-5, "-5"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryFiles files;
        IniFile ini(files, kPath);
        ini.writeInt("Xy", "x1", c.value);
        EXPECT_EQ(files.files[kPath], std::string("[Xy]\r\nx1=") + c.text + "\r\n");
        // The default 7 is none of the written values, so a failed lookup cannot pass for a good
        // one.
        EXPECT_EQ(ini.readInt("Xy", "x1", 7), c.value);
    }
}

TEST(IniFile, ReadsOfAMissingFileGiveDefaultsAndWriteNothing) {
    MemoryFiles files;
    IniFile ini(files, kPath);
    EXPECT_EQ(ini.readString("A", "k", "def"), "def");
    EXPECT_EQ(ini.readInt("A", "k", -3), -3);
    // A read must not bring the file into being, not even as an empty entry.
    EXPECT_TRUE(files.files.empty());
    EXPECT_TRUE(files.writes.empty());
}

TEST(IniFile, EveryReadSeesTheFileAsItIsNow) {
    MemoryFiles files;
    IniFile ini(files, kPath);
    // The file appears only after ini was built and changes again between the reads. Text loaded
    // in the constructor would give the default 0, and text kept from the first read would give 1
    // the second time.
    files.files[kPath] = "[A]\nk=1\n";
    EXPECT_EQ(ini.readInt("A", "k", 0), 1);
    files.files[kPath] = "[A]\nk=2\n";
    EXPECT_EQ(ini.readInt("A", "k", 0), 2);
}

// Bytes that do not form valid UTF-8 are taken one by one, each becoming the character of the same
// number: E9 is U+00E9, stored as C3 A9. The overlong and surrogate rows look like UTF-8 sequences
// but are not allowed ones, so they too come out as two and three separate characters.
TEST(IniFile, TextThatIsNotUtf8IsReadInTheSystemCodePage) {
    const struct {
        const char* name;
        std::string value;     // bytes on disk
        std::string expected;  // UTF-8 read
    } cases[] = {
        {"Windows-1252 letter", "Caf\xE9", "Caf\xC3\xA9"},
        {"valid UTF-8 left alone", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"cut sequence", "Caf\xC3", "Caf\xC3\x83"},
        {"overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"encoded surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        // The line end right after the value matters for the cut sequence: C3 is then followed by
        // 0A, which cannot continue it.
        files.files[kPath] = "[Options]\nHotKey1=" + c.value + "\n";
        IniFile ini(files, kPath);
        EXPECT_EQ(ini.readString("Options", "HotKey1", "def"), c.expected);
    }
}

TEST(IniFile, AWriteKeepsAFileOfTheSystemCodePageInIt) {
    MemoryFiles files;
    files.files[kPath] = "[Options]\nHotKey1=Caf\xE9\n";
    IniFile ini(files, kPath);
    ini.writeString("Options", "HotKey2", "None");
    // The old value keeps its single byte E9 on disk although the reader hands it out as C3 A9.
    // Saving the decoded text as it stands would change a line that nobody asked to change.
    EXPECT_EQ(files.files[kPath], "[Options]\r\nHotKey1=Caf\xE9\r\nHotKey2=None\r\n");
    EXPECT_EQ(ini.readString("Options", "HotKey1", "def"), "Caf\xC3\xA9");
}

TEST(IniFile, ARefusedWriteThrowsAndLeavesTheFile) {
    const std::string before = "[Config]\nstart=1\n";
    MemoryFiles files;
    files.files[kPath] = before;
    files.readOnly.insert(kPath);
    IniFile ini(files, kPath);
    try {
        ini.writeInt("Config", "start", 0);
        // Reached only if the write did not throw. FAIL returns from the test, so the checks below
        // are then skipped.
        FAIL() << "no SettingsWriteError";
    } catch (const SettingsWriteError& e) {
        EXPECT_STREQ(e.what(), "Unable to write to /prog/Veltrum.cfg");
    }
    // Adding a key must fail just as replacing a value does, and the object must still behave
    // after the first throw.
    EXPECT_THROW(ini.writeString("Config", "other", "x"), SettingsWriteError);
    // The seeded text has LF endings, so even a write that only normalised the line ends would
    // show here.
    EXPECT_EQ(files.files[kPath], before);
    EXPECT_TRUE(files.writes.empty());
}

}  // namespace
}  // namespace veltrum
