#include "settings/settings_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/memory_files.h"

namespace veltrum {
namespace {

using test::MemoryFiles;

const std::string kDir = "/prog/";
const std::string kSet = "/prog/Veltrum.set";
const std::string kCfg = "/prog/Veltrum.cfg";
const std::string kAg = "/prog/Veltrumag.cfg";

TEST(SettingsFiles, WithNoFilesEverySettingHasItsDefault) {
    MemoryFiles files;
    const SetFile set(files, kDir);
    const CfgFile cfg(files, kDir);
    const AgCfgFile ag(files, kDir);

    EXPECT_EQ(set.load(), 1);
    EXPECT_EQ(set.displayOptions(), 0);
    EXPECT_EQ(set.hotKey(0), "Ctrl+Alt+I");
    EXPECT_EQ(set.hotKey(1), "None");
    EXPECT_EQ(set.hotKey(2), "None");
    EXPECT_EQ(set.hotKey(3), "None");
    EXPECT_EQ(cfg.xy({1920, 1080}), (XyRect{.x1 = 0, .y1 = 0, .x2 = 1920, .y2 = 1080}));
    EXPECT_EQ(cfg.xy({1280, 1024}), (XyRect{.x1 = 0, .y1 = 0, .x2 = 1280, .y2 = 1024}));
    EXPECT_EQ(cfg.start(), 1);
    EXPECT_EQ(cfg.unlock(), 1);
    EXPECT_EQ(ag.optIkonAgain(), 0);
    EXPECT_TRUE(files.files.empty());
}

TEST(SettingsFiles, FileNamesArePlainlyAppendedToTheProgramDirectory) {
    MemoryFiles files;
    EXPECT_EQ(SetFile(files, "C:\\Tools\\").path(), "C:\\Tools\\Veltrum.set");
    EXPECT_EQ(CfgFile(files, "C:\\Tools\\").path(), "C:\\Tools\\Veltrum.cfg");
    EXPECT_EQ(AgCfgFile(files, "C:\\Tools\\").path(), "C:\\Tools\\Veltrumag.cfg");
}

TEST(SettingsFiles, EachWriteLandsInItsFileSectionAndKey) {
    const struct {
        const char* name;
        std::function<void(MemoryFiles&)> write;
        std::string path;
        std::string bytes;
        std::function<bool(MemoryFiles&)> readsBack;
    } cases[] = {
        {"load", [](MemoryFiles& f) { SetFile(f, kDir).writeLoad(0); }, kSet,
         "[Config]\r\nload=0\r\n", [](MemoryFiles& f) { return SetFile(f, kDir).load() == 0; }},
        {"display options", [](MemoryFiles& f) { SetFile(f, kDir).writeDisplayOptions(3); }, kSet,
         "[Display]\r\nDisplayOptions=3\r\n",
         [](MemoryFiles& f) { return SetFile(f, kDir).displayOptions() == 3; }},
        {"hot keys",
         [](MemoryFiles& f) {
             SetFile(f, kDir).writeHotKeys({"Ctrl+Alt+L", "None", "Shift+F2", "Alt+\xE4\xB8\xAD"});
         },
         kSet,
         "[Options]\r\nHotKey1=Ctrl+Alt+L\r\nHotKey2=None\r\nHotKey3=Shift+F2\r\n"
         "HotKey4=Alt+\xE4\xB8\xAD\r\n",
         [](MemoryFiles& f) {
             const SetFile s(f, kDir);
             return s.hotKey(0) == "Ctrl+Alt+L" && s.hotKey(1) == "None" &&
                    s.hotKey(2) == "Shift+F2" && s.hotKey(3) == "Alt+\xE4\xB8\xAD";
         }},
        {"rectangle",
         [](MemoryFiles& f) {
             CfgFile(f, kDir).writeXy({-1920, 20, 810, 620});
         },
         kCfg, "[Xy]\r\nx1=-1920\r\nx2=810\r\ny1=20\r\ny2=620\r\n",
         [](MemoryFiles& f) {
             return CfgFile(f, kDir).xy({1, 1}) ==
                    XyRect{.x1 = -1920, .y1 = 20, .x2 = 810, .y2 = 620};
         }},
        {"start", [](MemoryFiles& f) { CfgFile(f, kDir).writeStart(0); }, kCfg,
         "[Config]\r\nstart=0\r\n", [](MemoryFiles& f) { return CfgFile(f, kDir).start() == 0; }},
        {"unlock", [](MemoryFiles& f) { CfgFile(f, kDir).writeUnlock(0); }, kCfg,
         "[General]\r\nUnlock=0\r\n",
         [](MemoryFiles& f) { return CfgFile(f, kDir).unlock() == 0; }},
        {"icon again",
         [](MemoryFiles& f) {
             AgCfgFile ag(f, kDir);
             ag.setOptIkonAgain(1);
             ag.flush();
         },
         kAg, "[Options]\r\noptIkonAgain=1\r\n",
         [](MemoryFiles& f) { return AgCfgFile(f, kDir).optIkonAgain() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        c.write(files);
        EXPECT_EQ(files.files.size(), 1u);
        EXPECT_EQ(files.files[c.path], c.bytes);
        EXPECT_EQ(files.writes.size(), 1u) << "the file reaches the disk in one write";
        EXPECT_TRUE(c.readsBack(files));
    }
}

TEST(SettingsFiles, ReadsFilesWrittenByHandOrByOlderVersions) {
    MemoryFiles files;
    files.files[kSet] =
        "[options]\nhotkey2 = Alt+F1\n[CONFIG]\nLOAD=0\n[Display]\nDisplayOptions=x\n";
    files.files[kCfg] = "[XY]\r\nx2=800\r\nX1=0x10\r\n[General]\r\nUnlock=\"0\"\r\n";
    const SetFile set(files, kDir);
    const CfgFile cfg(files, kDir);

    EXPECT_EQ(set.hotKey(0), "Ctrl+Alt+I");
    EXPECT_EQ(set.hotKey(1), "Alt+F1");
    EXPECT_EQ(set.load(), 0);
    EXPECT_EQ(set.displayOptions(), 0);
    EXPECT_EQ(cfg.xy({1920, 1080}), (XyRect{.x1 = 16, .y1 = 0, .x2 = 800, .y2 = 1080}));
    EXPECT_EQ(cfg.unlock(), 0);
    EXPECT_EQ(cfg.start(), 1);
}

TEST(SettingsFiles, WriteXyReplacesInPlaceAndKeepsTheRest) {
    MemoryFiles files;
    files.files[kCfg] =
        "[Config]\r\nstart=0\r\n\r\n[xy]\r\ny2=5\r\n; old\r\nX1=1\r\n\r\n[General]\r\n";
    CfgFile(files, kDir).writeXy({10, 20, 810, 620});
    EXPECT_EQ(files.files[kCfg],
              "[Config]\r\nstart=0\r\n\r\n[xy]\r\ny2=620\r\n; old\r\nX1=10\r\nx2=810\r\ny1=20\r\n"
              "\r\n[General]\r\n");
}

TEST(SettingsFiles, AgCfgIsLoadedWholeAndWrittenBackWhole) {
    MemoryFiles files;
    files.files[kAg] = "; kept\n[Options]\noptIkonAgain=0\nother=1\n[Unknown]\nx=y\n";
    AgCfgFile ag(files, kDir);
    files.files[kAg] = "[Options]\noptIkonAgain=5\n";  // changed on disk after loading

    EXPECT_EQ(ag.optIkonAgain(), 0);
    ag.setOptIkonAgain(1);
    EXPECT_EQ(ag.optIkonAgain(), 1);
    EXPECT_TRUE(files.writes.empty()) << "nothing is written before flush";

    ag.flush();
    EXPECT_EQ(files.files[kAg],
              "; kept\r\n[Options]\r\noptIkonAgain=1\r\nother=1\r\n[Unknown]\r\nx=y\r\n");
}

TEST(SettingsFiles, RefusedWritesNameTheFullFileName) {
    const struct {
        const char* name;
        std::string path;
        std::function<void(MemoryFiles&)> write;
    } cases[] = {
        {"set", kSet,
         [](MemoryFiles& f) {
             SetFile(f, kDir).writeHotKeys({"A", "B", "C", "D"});
         }},
        {"cfg xy", kCfg,
         [](MemoryFiles& f) {
             CfgFile(f, kDir).writeXy({1, 2, 3, 4});
         }},
        {"cfg unlock", kCfg, [](MemoryFiles& f) { CfgFile(f, kDir).writeUnlock(0); }},
        {"ag", kAg,
         [](MemoryFiles& f) {
             AgCfgFile ag(f, kDir);
             ag.setOptIkonAgain(1);
             ag.flush();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        files.files[c.path] = "[Options]\nkeep=1\n";
        files.readOnly.insert(c.path);
        try {
            c.write(files);
            ADD_FAILURE() << "no SettingsWriteError";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + c.path);
        }
        EXPECT_EQ(files.files[c.path], "[Options]\nkeep=1\n");
    }
}

// A virus scanner, the indexer or a sync client holding the file for a moment: the write is
// tried again over about half a second, and only a file held longer is refused.
TEST(SettingsFiles, AFileHeldForAMomentIsWrittenOnceLetGoAndAFileHeldLongerIsRefusedIntact) {
    const std::string before = "[Xy]\r\nx1=0\r\n";
    const struct {
        int refusals;  // write attempts refused as held
        bool written;
        std::vector<int> waitsMs;
    } cases[] = {
        {0, true, {}},
        {1, true, {50}},
        {4, true, {50, 100, 150, 200}},
        {5, false, {50, 100, 150, 200}},
        {MemoryFiles::kHeldForEver, false, {50, 100, 150, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusals);
        MemoryFiles files;
        files.files[kCfg] = before;
        files.held[kCfg] = c.refusals;
        bool refused = false;
        try {
            CfgFile(files, kDir).writeXy({1, 2, 3, 4});
        } catch (const SettingsWriteError& e) {
            refused = true;
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + kCfg);
        }
        EXPECT_EQ(refused, !c.written);
        EXPECT_EQ(files.waitsMs, c.waitsMs);
        if (c.written) {
            EXPECT_NE(files.files[kCfg].find("x2=3"), std::string::npos) << files.files[kCfg];
        } else {
            EXPECT_EQ(files.files[kCfg], before);
        }
    }

    // A refusal for good (a read-only file) is not waited for.
    MemoryFiles files;
    files.files[kCfg] = before;
    files.readOnly.insert(kCfg);
    EXPECT_THROW(CfgFile(files, kDir).writeXy({1, 2, 3, 4}), SettingsWriteError);
    EXPECT_TRUE(files.waitsMs.empty());
}

}  // namespace
}  // namespace veltrum
