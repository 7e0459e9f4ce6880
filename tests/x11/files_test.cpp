// The settings files on real files through the X11 files service: the bytes the Windows program
// writes (the same fixtures as its tests), the folders under the user's configuration home, and
// the autostart entry.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/x11/x11_files.h"
#include "settings/ini.h"
#include "settings/settings_files.h"
#include "x11/x11_rig.h"

namespace veltrum::x11 {
namespace {

using namespace std::string_view_literals;

void putFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> folderNames(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// A scratch configuration home with a name outside ASCII, removed at the end.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        cfg_ = dir_ + "Veltrum.cfg";
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        savedXdg_ = xdg ? std::optional<std::string>(xdg) : std::nullopt;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        if (savedXdg_) setenv("XDG_CONFIG_HOME", savedXdg_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }

    X11Files files_;
    ScratchHome scratch_{"veltrum-\xE8\xAE\xBE\xE7\xBD\xAE"};  // a name outside ASCII
    const std::string home_ = scratch_.path() + "/";
    const std::string dir_ = scratch_.folder();
    std::string cfg_;
    std::optional<std::string> savedXdg_;
};

// What the Windows program's tests write and read on real files, byte for byte.
struct Fixture {
    const char* name;
    std::string_view before;  // empty: no file
    void (*change)(CfgFile&);
    std::string_view after;
};

class SettingsBytesTest : public FilesTest, public testing::WithParamInterface<Fixture> {};

TEST_P(SettingsBytesTest, AreWrittenAsOnWindowsAndLeaveNoTemporaryFile) {
    const Fixture& f = GetParam();
    if (!f.before.empty()) putFile(cfg_, f.before);
    CfgFile cfg(files_, dir_);
    f.change(cfg);
    EXPECT_EQ(fileBytes(cfg_), f.after);
    EXPECT_EQ(folderNames(dir_), std::vector<std::string>{"Veltrum.cfg"});
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SettingsBytesTest,
    testing::Values(
        Fixture{"NewFileCrlf", ""sv, [](CfgFile& c) { c.writeXy({-1920, 20, 810, 620}); },
                "[Xy]\r\nx1=-1920\r\nx2=810\r\ny1=20\r\ny2=620\r\n"sv},
        Fixture{"ReplacedInPlace", "; by hand\n[General]\nUnlock=1\n\n[Xy]\nx1=5\nother=x\n"sv,
                [](CfgFile& c) {
                    c.writeUnlock(0);
                    c.writeXy({1, 2, 3, 4});
                    c.writeXy({10, 20, 30, 40});
                },
                "; by hand\r\n[General]\r\nUnlock=0\r\n\r\n[Xy]\r\nx1=10\r\nother=x\r\nx2=30\r\n"
                "y1=20\r\ny2=40\r\n"sv},
        Fixture{"Utf16KeptUtf16", "\xFF\xFE[\0X\0y\0]\0\r\0\n\0x\0" "1\0=\0-\0" "4\0" "0\0\r\0\n\0"sv,
                [](CfgFile& c) {
                    EXPECT_EQ(c.xy({1920, 1080}).x1, -40);
                    c.writeStart(2);
                },
                "\xFF\xFE[\0X\0y\0]\0\r\0\n\0x\0" "1\0=\0-\0" "4\0" "0\0\r\0\n\0\r\0\n\0"
                "[\0C\0o\0n\0f\0i\0g\0]\0\r\0\n\0s\0t\0a\0r\0t\0=\0" "2\0\r\0\n\0"sv}),
    [](const testing::TestParamInfo<Fixture>& fixture) { return std::string(fixture.param.name); });

TEST_F(FilesTest, AFileThatCannotBeReadGivesDefaultsAndIsNeverWrittenOver) {
    EXPECT_EQ(files_.readContent(cfg_).state, Files::Content::State::Missing);
    EXPECT_EQ(files_.readContent(dir_ + "nowhere/Veltrum.cfg").state, Files::Content::State::Missing);
    // A folder under the file's name is there, but no file that can be read or replaced.
    ASSERT_EQ(mkdir(cfg_.c_str(), 0700), 0);
    EXPECT_EQ(files_.readContent(cfg_).state, Files::Content::State::Unreadable);
    CfgFile cfg(files_, dir_);
    EXPECT_EQ(cfg.unlock(), 1);
    try {
        cfg.writeUnlock(0);
        ADD_FAILURE() << "no SettingsWriteError";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + cfg_);
    }
    EXPECT_EQ(folderNames(dir_), std::vector<std::string>{"Veltrum.cfg"});
}

TEST_F(FilesTest, TheSettingsFolderFollowsTheConfigurationHome) {
    struct Case { const char* xdg; const char* home; std::string folder; };
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    for (const Case& c : {Case{"/srv/cfg", "/home/u", "/srv/cfg/veltrum/"},
                          Case{"/srv/cfg/", "/home/u", "/srv/cfg/veltrum/"},
                          Case{nullptr, "/home/u", "/home/u/.config/veltrum/"},
                          Case{"", "/home/u", "/home/u/.config/veltrum/"},
                          Case{"relative/cfg", "/home/u", "/home/u/.config/veltrum/"},
                          Case{nullptr, nullptr, ""}}) {
        if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg, 1); else unsetenv("XDG_CONFIG_HOME");
        if (c.home) setenv("HOME", c.home, 1); else unsetenv("HOME");
        EXPECT_EQ(settingsFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
}

TEST_F(FilesTest, StartingWithTheSessionIsAnAutostartEntry) {
    const std::string entry = home_ + "autostart/veltrum.desktop";
    EXPECT_FALSE(startsWithSession(files_));
    ASSERT_TRUE(setStartWithSession(files_, true, "/opt/my tools/veltrum"));
    EXPECT_TRUE(startsWithSession(files_));
    const std::string text = fileBytes(entry);
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=\"/opt/my tools/veltrum\"\n"), std::string::npos) << text;

    ASSERT_TRUE(setStartWithSession(files_, false, "/opt/my tools/veltrum"));
    EXPECT_FALSE(startsWithSession(files_));
    EXPECT_EQ(folderNames(home_ + "autostart/"), std::vector<std::string>{});
    EXPECT_TRUE(setStartWithSession(files_, false, "/opt/my tools/veltrum")) << "already off";
}

}  // namespace
}  // namespace veltrum::x11
