// A program folder that cannot be written (an installation under Program Files run without
// elevation): the settings live in the user's own folder.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_folder.h"
#include "support/memory_files.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

const std::string kProg = "C:\\Prog\\";
const std::string kUser = "C:\\Users\\Ann\\AppData\\Local\\Pemberlo\\Veltrum\\";

TEST(SettingsFolder, AReadOnlyProgramFolderKeepsItsFilesAndTheUsersCopyTakesTheWrites) {
    ProgramRig rig;
    MemoryFiles& files = rig.desk.files;
    files.readOnlyFolders = {kProg};
    // Settings shipped beside the exe.
    const std::string shippedCfg =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=200\r\ny2=400\r\n";
    const std::string shippedSet = "[Display]\r\nDisplayOptions=1\r\n";
    const std::string shippedAg = "[Options]\r\noptIkonAgain=1\r\n";
    files.files[kCfgPath] = shippedCfg;
    files.files[kSetPath] = shippedSet;
    files.files[kAgPath] = shippedAg;
    rig.start();

    EXPECT_EQ(rig.headless.backend.messageBoxes.size(), 0u) << "no error box at start";
    EXPECT_EQ(rig.program->settingsDir(), kUser);
    EXPECT_TRUE(rig.headless.backend.modalShown.empty()) << "the shipped settings count";
    EXPECT_EQ(rig.config().lockArea, (Rect{100, 200, 500, 400}));
    EXPECT_TRUE(rig.config().modeFlags[0]);
    // The user's copy holds what was shipped plus what the start-up wrote.
    EXPECT_EQ(rig.file(kUser + "Veltrum.cfg"), shippedCfg + "\r\n[General]\r\nUnlock=1\r\n");

    rig.tray().Close1Click();
    EXPECT_EQ(rig.file(kUser + "Veltrum.set"), shippedSet + "\r\n[Config]\r\nload=1\r\n");
    EXPECT_EQ(rig.file(kCfgPath), shippedCfg);
    EXPECT_EQ(rig.file(kSetPath), shippedSet);
    EXPECT_EQ(rig.file(kAgPath), shippedAg);
    EXPECT_EQ(rig.file(kUser + "Veltrumag.cfg"), "<none>");
    EXPECT_TRUE(files.madeFolders.count(kUser));
}

TEST(SettingsFolder, TheUsersCopyIsReadFirstWhenItIsThere) {
    ProgramRig rig;
    MemoryFiles& files = rig.desk.files;
    files.readOnlyFolders = {kProg};
    files.files[kCfgPath] = "[Config]\r\nstart=0\r\n";
    files.files[kUser + "Veltrum.cfg"] = "[Config]\r\nstart=1\r\n[General]\r\nUnlock=0\r\n";
    files.files[kSetPath] = "[Display]\r\nDisplayOptions=1\r\n";
    files.files[kAgPath] = "[Options]\r\noptIkonAgain=1\r\n";
    rig.start();
    EXPECT_TRUE(rig.config().modeFlags[1]);
    EXPECT_FALSE(rig.config().unlockButtonOption);
    EXPECT_EQ(rig.file(kCfgPath), "[Config]\r\nstart=0\r\n");
}

TEST(SettingsFolder, AWritableProgramFolderKeepsEverythingBesideTheExe) {
    ProgramRig rig;
    rig.start();
    rig.tray().Close1Click();
    EXPECT_EQ(rig.program->settingsDir(), kProg);
    EXPECT_NE(rig.file(kCfgPath), "<none>");
    EXPECT_NE(rig.file(kSetPath), "<none>");
    EXPECT_TRUE(rig.desk.files.madeFolders.empty());
    for (const auto& [path, bytes] : rig.desk.files.files) {
        EXPECT_TRUE(path.starts_with(kProg)) << path;
    }
}

TEST(SettingsFolder, AFailedWriteNamesTheFileItWasWritingTo) {
    ProgramRig rig;
    rig.desk.files.readOnlyFolders = {kProg, kUser};
    rig.start();
    const auto& boxes = rig.headless.backend.messageBoxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to write to " + kUser + "Veltrum.cfg");
}

TEST(SettingsFolder, OnlyFilesDirectlyInTheProgramFolderAreRedirected) {
    MemoryFiles inner;
    inner.readOnlyFolders = {kProg};
    ProgramFolderFiles files(inner);
    ASSERT_EQ(files.settle(kProg), kUser);
    const struct {
        std::string path;
        std::string written;
    } cases[] = {
        {kProg + "Veltrum.cfg", kUser + "Veltrum.cfg"},
        {"c:\\PROG\\oaps.dat", kUser + "oaps.dat"},
        {kProg + "sub\\x.cfg", kProg + "sub\\x.cfg"},
        {"D:\\Other\\Veltrum.cfg", "D:\\Other\\Veltrum.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.writtenPath(c.path), c.written);
    }
}

TEST(SettingsFolder, WithNoPerUserFolderKnownWritesFailAsBefore) {
    MemoryFiles inner;
    inner.readOnlyFolders = {kProg};
    inner.localAppData.clear();
    ProgramFolderFiles files(inner);
    EXPECT_EQ(files.settle(kProg), kProg);
    EXPECT_FALSE(files.writeAtomically(kProg + "Veltrum.cfg", "x"));
}

// The installer's mark beside the exe.
const std::string kMark = kProg + "Veltrum.installed";

TEST(SettingsFolder, AnInstallationKeepsItsSettingsPerUserThoughItsFolderCanBeWritten) {
    // Run elevated, or a folder with a permissive access list: writable, but marked.
    ProgramRig rig;
    rig.desk.files.files[kMark] = "";
    rig.start();
    EXPECT_EQ(rig.program->settingsDir(), kUser);
    rig.tray().Close1Click();
    EXPECT_NE(rig.file(kUser + "Veltrum.cfg"), "<none>");
    EXPECT_NE(rig.file(kUser + "Veltrum.set"), "<none>");
    for (const auto& [path, bytes] : rig.desk.files.files) {
        EXPECT_TRUE(path == kMark || path.starts_with(kUser)) << "written beside the exe: " << path;
    }
}

TEST(SettingsFolder, SettingsAnOlderInstalledVersionLeftBesideItMoveToTheUsersFolder) {
    const std::string olderCfg =
        "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=200\r\ny2=400\r\n";
    const std::string olderSet = "[Display]\r\nDisplayOptions=1\r\n";
    const std::string usersCfg = "[Config]\r\nstart=1\r\n";
    const struct {
        const char* what;
        bool writable;     // the first start runs elevated
        bool usersOwnCfg;  // the user already has a Veltrum.cfg of their own
        bool olderGone;    // the older files left the program folder
    } cases[] = {
        {"elevated", true, false, true},
        {"unelevated", false, false, false},
        {"the user's own", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles inner;
        inner.files[kMark] = "";
        inner.files[kCfgPath] = olderCfg;
        inner.files[kSetPath] = olderSet;
        if (c.usersOwnCfg) inner.files[kUser + "Veltrum.cfg"] = usersCfg;
        if (!c.writable) inner.readOnlyFolders = {kProg};
        ProgramFolderFiles files(inner);
        ASSERT_EQ(files.settle(kProg), kUser);

        EXPECT_EQ(inner.files[kUser + "Veltrum.cfg"], c.usersOwnCfg ? usersCfg : olderCfg);
        EXPECT_EQ(inner.files[kUser + "Veltrum.set"], olderSet);
        EXPECT_EQ(inner.files.count(kUser + "Veltrumag.cfg"), 0u) << "none was left";
        EXPECT_EQ(inner.files.count(kSetPath), c.writable ? 0u : 1u);
        EXPECT_EQ(inner.files.count(kCfgPath), c.olderGone ? 0u : 1u);
        EXPECT_EQ(files.read(kCfgPath), c.usersOwnCfg ? usersCfg : olderCfg);
        // A later start finds nothing more to move.
        const auto written = inner.writes.size();
        ProgramFolderFiles again(inner);
        EXPECT_EQ(again.settle(kProg), kUser);
        EXPECT_EQ(inner.writes.size(), written);
    }
}

}  // namespace
}  // namespace veltrum::test
