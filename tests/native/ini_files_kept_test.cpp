// What the settings layer must never do to a user's file: overwrite one it could not read,
// change its encoding, or lose text a write did not replace.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "settings/ini.h"
#include "settings/settings_files.h"
#include "support/memory_files.h"

namespace veltrum {
namespace {

using test::MemoryFiles;

// The directory ends in a slash because the three paths are formed by appending a file name to it.
// Tests hand kDir to the settings classes and look up the bytes in MemoryFiles under the full
// path, so the two spellings must stay in step.
const std::string kDir = "/prog/";
const std::string kCfg = "/prog/Veltrum.cfg";
const std::string kSet = "/prog/Veltrum.set";
const std::string kAg = "/prog/Veltrumag.cfg";

// --- a file that is there but cannot be read ---

TEST(UnreadableSettings, ReadAsDefaultsAndEveryWriteFailsLeavingTheFileWhole) {
    // The values here differ from the defaults expected below: start=2 against 1, x1=5 against 0,
    // load=0 against 1, Ctrl+A against Ctrl+Alt+I, optIkonAgain=1 against 0. A read that got
    // through to the file would therefore show.
    const std::string cfgBytes = "[Xy]\r\nx1=5\r\nx2=600\r\n[Config]\r\nstart=2\r\n";
    const std::string setBytes = "[Config]\r\nload=0\r\n[Options]\r\nHotKey1=Ctrl+A\r\n";
    const std::string agBytes = "[Options]\r\noptIkonAgain=1\r\n";
    const struct {
        const char* name;
        // The file this write aims at, which the error message has to name.
        std::string path;
        // Builds its own settings object over the files it is given, so nothing an earlier read
        // kept can help the write.
        std::function<void(MemoryFiles&)> write;
    } cases[] = {
        {"[General] Unlock", kCfg, [](MemoryFiles& f) { CfgFile(f, kDir).writeUnlock(0); }},
        {"[Config] start", kCfg, [](MemoryFiles& f) { CfgFile(f, kDir).writeStart(0); }},
        {"[Xy]", kCfg, [](MemoryFiles& f) { CfgFile(f, kDir).writeXy({1, 2, 3, 4}); }},
        {"[Config] load", kSet, [](MemoryFiles& f) { SetFile(f, kDir).writeLoad(1); }},
        {"[Display] DisplayOptions", kSet,
         [](MemoryFiles& f) { SetFile(f, kDir).writeDisplayOptions(1); }},
        {"hot keys", kSet,
         [](MemoryFiles& f) { SetFile(f, kDir).writeHotKeys({"A", "B", "C", "D"}); }},
        {"optIkonAgain", kAg,
         [](MemoryFiles& f) {
             // Setting and flushing belong to one case: the error may come from either call, as
             // long as it comes.
             AgCfgFile ag(f, kDir);
             ag.setOptIkonAgain(0);
             ag.flush();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        files.files[kCfg] = cfgBytes;
        files.files[kSet] = setBytes;
        files.files[kAg] = agBytes;
        // The bytes stay in place while the paths are marked, which makes the files present but
        // unreadable, not absent. An absent file may be created by a write; these may not.
        files.unreadable = {kCfg, kSet, kAg};

        EXPECT_EQ(CfgFile(files, kDir).start(), 1);
        // The size passed in supplies the default rectangle's far corner, hence 0, 0, 1920, 1080
        // and not the stored x1=5, x2=600.
        EXPECT_EQ(CfgFile(files, kDir).xy({1920, 1080}), (XyRect{0, 0, 1920, 1080}));
        EXPECT_EQ(SetFile(files, kDir).load(), 1);
        EXPECT_EQ(SetFile(files, kDir).hotKey(0), "Ctrl+Alt+I");
        EXPECT_EQ(AgCfgFile(files, kDir).optIkonAgain(), 0);

        // Caught by hand so that the message can be compared too. ADD_FAILURE does not throw, so
        // the byte checks below still run when a write wrongly succeeds.
        try {
            c.write(files);
            ADD_FAILURE() << "the write did not fail";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + c.path);
        }
        EXPECT_EQ(files.files[kCfg], cfgBytes);
        EXPECT_EQ(files.files[kSet], setBytes);
        EXPECT_EQ(files.files[kAg], agBytes);
        // Equal bytes alone would not reveal a file rewritten with its own content.
        EXPECT_TRUE(files.writes.empty());
    }
}

// One CfgFile serves both attempts, so a failed read must not be remembered: the second write has
// to look at the file again.
TEST(UnreadableSettings, AFileReadableAgainIsWrittenAsUsual) {
    MemoryFiles files;
    files.files[kCfg] = "[Xy]\r\nx1=5\r\n";
    files.unreadable.insert(kCfg);
    CfgFile cfg(files, kDir);
    EXPECT_THROW(cfg.writeUnlock(0), SettingsWriteError);

    files.unreadable.clear();  // the other program let go of it
    cfg.writeUnlock(0);
    // The old section survives, and the new one is appended after a blank line.
    EXPECT_EQ(files.files[kCfg], "[Xy]\r\nx1=5\r\n\r\n[General]\r\nUnlock=0\r\n");
}

// --- encodings ---

// Text as UTF-16 code units, laid out in bytes of either order, with the byte-order mark.
std::string utf16(std::u16string_view units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        // U+4E2D splits into hi 4E and lo 2D: big-endian gives 4E 2D, little-endian 2D 4E. For
        // ASCII characters hi is zero; appending char by char keeps those zero bytes in the
        // string.
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

constexpr std::u16string_view kUtf16Before =
    u"; \u00FC\u4E2D\r\n[Options]\r\nHotKey1=Ctrl+\u00DC\r\n";
constexpr std::u16string_view kUtf16After =
    u"; \u00FC\u4E2D\r\n[Options]\r\nHotKey1=Ctrl+\u00DC\r\nHotKey2=Alt+X\r\n";

// Every sample has non-ASCII text both in a comment line, which the write must carry over, and in
// HotKey1, which must read the same from each encoding. The code page sample leaves out the
// Chinese character, and its lone FC byte cannot occur in valid UTF-8, so the file cannot pass for
// that.
TEST(SettingsEncodings, EachIsReadAndWrittenBackInItsOwnEncoding) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string before;  // the file on disk
        std::string after;   // the same file after HotKey2 is written
    } cases[] = {
        {"UTF-8", "; \xC3\xBC\xE4\xB8\xAD\r\n[Options]\r\nHotKey1=Ctrl+\xC3\x9C\r\n",
         "; \xC3\xBC\xE4\xB8\xAD\r\n[Options]\r\nHotKey1=Ctrl+\xC3\x9C\r\nHotKey2=Alt+X\r\n"},
        {"UTF-8 with its mark",
         bom + "; \xC3\xBC\xE4\xB8\xAD\r\n[Options]\r\nHotKey1=Ctrl+\xC3\x9C\r\n",
         bom + "; \xC3\xBC\xE4\xB8\xAD\r\n[Options]\r\nHotKey1=Ctrl+\xC3\x9C\r\nHotKey2=Alt+X\r\n"},
        {"UTF-16 little-endian", utf16(kUtf16Before, false), utf16(kUtf16After, false)},
        {"UTF-16 big-endian", utf16(kUtf16Before, true), utf16(kUtf16After, true)},
        {"code page", "; \xFC\r\n[Options]\r\nHotKey1=Ctrl+\xDC\r\n",
         "; \xFC\r\n[Options]\r\nHotKey1=Ctrl+\xDC\r\nHotKey2=Alt+X\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        files.files[kSet] = c.before;
        SetFile set(files, kDir);
        // Values come out as UTF-8 whatever the file holds: C3 9C here stands for DC in the code
        // page file and for the unit 00DC in UTF-16.
        EXPECT_EQ(set.hotKey(0), "Ctrl+\xC3\x9C");
        EXPECT_EQ(set.hotKey(1), "None");

        set.writeHotKeys({"Ctrl+\xC3\x9C", "Alt+X", "None", "None"});
        // A prefix comparison, because writeHotKeys also adds HotKey3 and HotKey4 after the part
        // that `after` spells out.
        EXPECT_EQ(files.files[kSet].substr(0, c.after.size()), c.after);
        EXPECT_EQ(set.hotKey(0), "Ctrl+\xC3\x9C");
        EXPECT_EQ(set.hotKey(1), "Alt+X");
    }
}

// The unknown key sits between x1 and x2, and y1 comes after x2, so reading must go by name, not
// by position, and the write must leave that order alone.
TEST(SettingsEncodings, AUtf16FileKeepsItsUnknownLinesAndEveryValue) {
    MemoryFiles files;
    files.files[kCfg] = utf16(u"[General]\r\nUnlock=0\r\n[Xy]\r\nx1=-5\r\nnote=\u8BBE\u7F6E\r\n"
                              u"x2=800\r\ny1=7\r\ny2=600\r\n[Config]\r\nstart=0\r\n",
                              false);
    CfgFile cfg(files, kDir);
    EXPECT_EQ(cfg.unlock(), 0);
    EXPECT_EQ(cfg.start(), 0);
    EXPECT_EQ(cfg.xy({1920, 1080}), (XyRect{.x1 = -5, .y1 = 7, .x2 = 800, .y2 = 600}));

    cfg.writeStart(2);
    // The whole file is compared, mark included: the one difference is the digit after start=.
    EXPECT_EQ(files.files[kCfg],
              utf16(u"[General]\r\nUnlock=0\r\n[Xy]\r\nx1=-5\r\nnote=\u8BBE\u7F6E\r\n"
                    u"x2=800\r\ny1=7\r\ny2=600\r\n[Config]\r\nstart=2\r\n",
                    false));
}

// With no file there is no encoding to keep. The first section starts at the very first byte,
// without the blank line that separates a section added to existing text, and unset keys are
// written out as None.
TEST(SettingsEncodings, ANewFileIsUtf8WithoutAMark) {
    MemoryFiles files;
    SetFile(files, kDir).writeHotKeys({"Ctrl+\xC3\x9C", "None", "None", "None"});
    EXPECT_EQ(files.files[kSet],
              "[Options]\r\nHotKey1=Ctrl+\xC3\x9C\r\nHotKey2=None\r\nHotKey3=None\r\n"
              "HotKey4=None\r\n");
}

TEST(SettingsEncodings, ACodePageFileTakingACharacterItCannotHoldBecomesUtf8WithItsMark) {
    MemoryFiles files;
    files.files[kSet] = "; \xFC\r\n[Options]\r\nHotKey1=Ctrl+\xDC\r\n";
    SetFile set(files, kDir);
    set.writeHotKeys({"Ctrl+\xC3\x9C", "\xE4\xB8\xAD", "None", "None"});

    // The whole text is converted, not just the new value: FC in the comment line becomes C3 BC.
    // Leaving it as it was would mix two encodings in one file.
    EXPECT_EQ(files.files[kSet],
              "\xEF\xBB\xBF; \xC3\xBC\r\n[Options]\r\nHotKey1=Ctrl+\xC3\x9C\r\n"
              "HotKey2=\xE4\xB8\xAD\r\nHotKey3=None\r\nHotKey4=None\r\n");
    EXPECT_EQ(set.hotKey(0), "Ctrl+\xC3\x9C");
    EXPECT_EQ(set.hotKey(1), "\xE4\xB8\xAD");
}

// --- hand-edited files: line ends, line breaks in a write, long hexadecimal ---

TEST(HandEditedSettings, LinesEndAtCrLfOrCrLfAndAWriteKeepsWhatItDoesNotReplace) {
    // Any write that changes something brings the whole file to CRLF. In the LF CR case,
    // "[Xy]\n\rx1=5\n\r" splits into [Xy], an empty line, x1=5 and another empty line, and each of
    // the four then ends in CRLF.
    const struct {
        const char* name;
        std::string before;
        // Zero is the fallback passed to readInt: it is expected where the key is missing or
        // stands without a value.
        int32_t x1;  // read before the write
        std::string after;  // after x1=7 is written
    } cases[] = {
        {"old Mac line ends", "[Xy]\rx1=5\r", 5, "[Xy]\r\nx1=7\r\n"},
        {"a stray CR between two keys", "[Xy]\nx1=5\rx2=b\n", 5, "[Xy]\r\nx1=7\r\nx2=b\r\n"},
        {"CR before the section", "; top\r[Xy]\nx1=5\n", 5, "; top\r\n[Xy]\r\nx1=7\r\n"},
        {"CR, LF and CRLF mixed", "[A]\rk=1\n[Xy]\r\nx1=5\r", 5,
         "[A]\r\nk=1\r\n[Xy]\r\nx1=7\r\n"},
        {"LF CR is two line ends", "[Xy]\n\rx1=5\n\r", 5, "[Xy]\r\n\r\nx1=7\r\n\r\n"},
        {"no key yet", "[Xy]\rx2=b\r", 0, "[Xy]\r\nx2=b\r\nx1=7\r\n"},
        // The system's reader takes a bare name as the key with no value: a write replaces it.
        {"the key's name alone on its line", "[Xy]\nx1\nx2=b\n", 0, "[Xy]\r\nx1=7\r\nx2=b\r\n"},
        {"its name alone, padded", "[Xy]\n  X1 \nx2=b\n", 0, "[Xy]\r\nX1=7\r\nx2=b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        files.files[kCfg] = c.before;
        IniFile ini(files, kCfg);
        EXPECT_EQ(ini.readInt("Xy", "x1", 0), c.x1);
        // 7 differs from every value in the table, so the write cannot be skipped as unchanged. In
        // the padded case the key is found despite its case, keeps its spelling X1 and loses its
        // indentation.
        ini.writeInt("Xy", "x1", 7);
        EXPECT_EQ(files.files[kCfg], c.after);
    }
}

// A line break would let one value spill into further lines: the first case would otherwise add a
// [Config] section with start=3. Names are held to the same rule as values.
TEST(HandEditedSettings, ALineBreakInANameOrValueIsRefusedAndWritesNothing) {
    const struct {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"value injecting a section", "Options", "HotKey1", "a\r\n[Config]\r\nstart=3"},
        {"CR in the value", "Options", "HotKey1", "a\rb"},
        {"LF in the value", "Options", "HotKey1", "a\nb"},
        {"LF in the key", "Options", "Hot\nKey", "a"},
        {"CR in the section", "Opt\rions", "HotKey1", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = "[Options]\r\nHotKey1=Ctrl+A\r\n";
        MemoryFiles files;
        files.files[kSet] = before;
        IniFile ini(files, kSet);
        try {
            ini.writeString(c.section, c.key, c.value);
            ADD_FAILURE() << "the write did not fail";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + kSet);
        }
        EXPECT_EQ(files.files[kSet], before);
        EXPECT_TRUE(files.writes.empty());
    }

    // Through the program's own writer of several keys: none of them is written.
    MemoryFiles files;
    // The bad value is the second of four. Saving key by key would already have stored HotKey1=A
    // by the time it is met, so the values have to be checked before anything is saved.
    EXPECT_THROW(SetFile(files, kDir).writeHotKeys({"A", "B\r\n[X]", "C", "D"}),
                 SettingsWriteError);
    // Counted rather than indexed, since indexing a map would itself create the entry.
    EXPECT_EQ(files.files.count(kSet), 0u);
}


TEST(SettingsEncodings, AUtf16FileStartingWithAZeroWidthSpaceKeepsItThroughEverySave) {
    // U+FEFF right after the file's mark is text, not a second mark.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string mark = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        // utf16() puts a mark of its own in front, so after the file's mark come three U+FEFF
        // characters: that one and the two in the literal. Little-endian, the file starts with FF
        // FE four times. A reader that drops more than the first pair shortens the text.
        const std::string before = mark + utf16(u"\uFEFF\uFEFF; notes\r\n[Config]\r\nstart=0\r\n", bigEndian);
        const std::string after = mark + utf16(u"\uFEFF\uFEFF; notes\r\n[Config]\r\nstart=1\r\n", bigEndian);
        MemoryFiles files;
        files.files[kCfg] = before;
        CfgFile cfg(files, kDir);
        cfg.writeStart(1);
        EXPECT_EQ(files.files[kCfg], after);
        // Start is already 1 here, so a repeated write must not shave off another U+FEFF either.
        cfg.writeStart(1);
        EXPECT_EQ(files.files[kCfg], after);
    }
}

}  // namespace
}  // namespace veltrum

namespace veltrum {
namespace {

using test::MemoryFiles;

// Start-up and exit write the same values again and again: a file that already holds them stays
// as the user left it (its LF line ends, its size), and a changed value is still written.
TEST(UnchangedSettings, AWriteOfTheValueTheFileHoldsLeavesTheFileUntouched) {
    // Bare LF line ends serve as the tell-tale: a needless save would turn them into CRLF even
    // with the values unchanged.
    const std::string cfgBytes = "[General]\nUnlock=1\n[Config]\nstart=2\n; a note\n";
    MemoryFiles files;
    files.files["/prog/Veltrum.cfg"] = cfgBytes;
    CfgFile cfg(files, "/prog/");
    cfg.writeUnlock(1);
    cfg.writeStart(2);
    // The same value once more through the general string writer, so the check for an unchanged
    // value is not left to CfgFile's own methods.
    IniFile(files, "/prog/Veltrum.cfg")
        .writeString("Config", "start", "2");
    EXPECT_EQ(files.files["/prog/Veltrum.cfg"], cfgBytes);
    EXPECT_TRUE(files.writes.empty());

    cfg.writeUnlock(0);
    // One changed value is enough to rewrite the file, now with CRLF throughout; the note at the
    // end stays.
    EXPECT_EQ(files.files["/prog/Veltrum.cfg"],
              "[General]\r\nUnlock=0\r\n[Config]\r\nstart=2\r\n; a note\r\n");
    // A key the file lacks is written.
    SetFile(files, "/prog/").writeLoad(0);
    EXPECT_EQ(files.files["/prog/Veltrum.set"], "[Config]\r\nload=0\r\n");
}

}  // namespace
}  // namespace veltrum
