/*
 * Checks how automatic lock rules and the client-area switch are read from the settings text and
 * written back to it. A test puts text into an in-memory file under kSet, opens a SetFile on kDir,
 * and then compares the parsed AdvancedSettings or the raw text. The raw comparisons are exact, so
 * section order, blank lines and CRLF line ends are part of the expected result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_files.h"
#include "support/memory_files.h"

namespace veltrum {
namespace {

using test::MemoryFiles;

const std::string kDir = "C:\\Games\\";
const std::string kSet = "C:\\Games\\Veltrum.set";

TEST(AdvancedSettings, WithoutTheSectionsNoRuleAndTheOuterRectangle) {
    MemoryFiles files;
    files.files[kSet] = "[Config]\r\nload=1\r\n";
    const AdvancedSettings a = SetFile(files, kDir).advanced();
    EXPECT_TRUE(a.rules.empty());
    EXPECT_FALSE(a.clientArea);
}

TEST(AdvancedSettings, ADamagedRuleIsSkippedTheOthersApplyAndNothingIsWritten) {
    MemoryFiles files;
    // Area 1 reads as ClientArea and 2 as Monitor; When 0 reads as InFront and 1 as CursorOver.
    // Program8 is well formed but lies past Count=7, so it must not be read.
    const std::string text =
        "[Options]\r\nHotKey1=Ctrl+Alt+I\r\n"
        "[AutoLock]\r\nCount=7\r\n"
        "Program1=C:\\Games\\a.exe\r\nArea1=1\r\nWhen1=0\r\n"
        "Area2=0\r\nWhen2=0\r\n"                               // no path
        "Program3=C:\\Games\\c.exe\r\nArea3=3\r\nWhen3=0\r\n"  // area out of range
        "Program4=C:\\Games\\d.exe\r\nArea4=2\r\nWhen4=2\r\n"  // when out of range
        "Program5=C:\\Games\\e.exe\r\nArea5=x\r\nWhen5=-1\r\n"
        "Program6=C:\\Program Files\\f.exe\r\n"                 // defaults: window, cursor over
        "Program7=C:\\Games\\g.exe\r\nArea7=2\r\nWhen7=1\r\n"
        "Program8=C:\\Games\\beyond-count.exe\r\n"
        "[Advanced]\r\nClientArea=1\r\n";
    files.files[kSet] = text;

    const AdvancedSettings a = SetFile(files, kDir).advanced();

    // Entries 1, 6 and 7 survive in file order with the gaps closed, so want[1] is Program6.
    const std::vector<AutoLockRule> want{
        {"C:\\Games\\a.exe", AutoLockArea::ClientArea, AutoLockWhen::InFront},
        {"C:\\Program Files\\f.exe", AutoLockArea::Window, AutoLockWhen::CursorOver},
        {"C:\\Games\\g.exe", AutoLockArea::Monitor, AutoLockWhen::CursorOver},
    };
    EXPECT_EQ(a.rules, want);
    EXPECT_TRUE(a.clientArea);
    EXPECT_EQ(files.files[kSet], text);
    // Rewriting the same text would pass the comparison above, so the list of writes has to be
    // empty too.
    EXPECT_TRUE(files.writes.empty());
}

TEST(AdvancedSettings, ADamagedCountReadsNoRule) {
    // A valid Program1 follows each bad count, so a reader that scanned for entries instead of
    // obeying Count would fail here.
    for (const char* count : {"-3", "many", ""}) {
        MemoryFiles files;
        files.files[kSet] = std::string("[AutoLock]\r\nCount=") + count +
                            "\r\nProgram1=C:\\Games\\a.exe\r\n";
        EXPECT_TRUE(SetFile(files, kDir).advanced().rules.empty()) << count;
    }
}

TEST(AdvancedSettings, RulesWrittenReadBackAndFewerRulesLeaveNoStaleEntries) {
    MemoryFiles files;
    files.files[kSet] = "[Options]\r\nHotKey1=Ctrl+Alt+L\r\n";
    SetFile set(files, kDir);
    const std::vector<AutoLockRule> three{
        {"C:\\Games\\a.exe", AutoLockArea::ClientArea, AutoLockWhen::InFront},
        {"D:\\Spiele\\Größe.exe", AutoLockArea::Monitor, AutoLockWhen::CursorOver},
        {"C:\\Games\\c.exe", AutoLockArea::Window, AutoLockWhen::CursorOver},
    };
    set.writeAutoLockRules(three);
    set.writeClientArea(true);
    EXPECT_EQ(set.advanced(), (AdvancedSettings{three, true}));
    // Index 0 reads HotKey1: the argument counts from zero, the keys from one. Writing the other
    // sections must leave this one alone.
    EXPECT_EQ(set.hotKey(0), "Ctrl+Alt+L");

    // The remaining rule moves from entry 2 to entry 1, and the Program, Area and When keys of
    // entries 2 and 3 must go.
    set.writeAutoLockRules({three[1]});
    EXPECT_EQ(files.files[kSet],
              "[Options]\r\nHotKey1=Ctrl+Alt+L\r\n\r\n"
              "[AutoLock]\r\nCount=1\r\nProgram1=D:\\Spiele\\Größe.exe\r\nArea1=2\r\nWhen1=1\r\n"
              "\r\n[Advanced]\r\nClientArea=1\r\n");
    EXPECT_EQ(set.advanced().rules, std::vector<AutoLockRule>{three[1]});
}

TEST(AdvancedSettings, ARefusedWriteThrowsAndLeavesTheFile) {
    MemoryFiles files;
    files.files[kSet] = "[AutoLock]\r\nCount=0\r\n";
    files.readOnly.insert(kSet);
    SetFile set(files, kDir);
    // Only the path is given; the other members of the rule keep their defaults.
    EXPECT_THROW(set.writeAutoLockRules({{"C:\\a.exe"}}), SettingsWriteError);
    EXPECT_EQ(files.files[kSet], "[AutoLock]\r\nCount=0\r\n");
}

}  // namespace
}  // namespace veltrum
