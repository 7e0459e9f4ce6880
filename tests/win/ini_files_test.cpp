// The settings files on real files: written through the Win32 files service, read back with the
// system's own calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_files.h"
#include "settings/settings_files.h"

namespace veltrum::win32 {
namespace {

// Checks the settings layer and the Win32 files service against a real disk. Each test gets a
// scratch folder from the fixture, often puts exact bytes there, acts through CfgFile or
// Win32Files, and compares the resulting bytes or values. The helpers call Win32 directly, so a
// mistake in the service under test can't hide itself. Paths are wide strings here and become
// UTF-8 where they go into the tested classes.
std::optional<std::string> fileBytes(const std::wstring& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

// Replaces whatever the file held. The handle shares nothing, so it has to be closed before the
// code under test can open the file. A failed ASSERT leaves only this helper; the calling test
// runs on with the failure recorded.
void putFile(const std::wstring& path, std::string_view bytes) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    ASSERT_EQ(written, bytes.size());
}

// The names in a folder, "." and ".." left out.
std::vector<std::wstring> folderNames(const std::wstring& dir) {
    // The folder must end in a backslash, as the "*" is appended directly. A folder that can't be
    // listed gives the same empty result as an empty one.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileW((dir + L"*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled in the first entry, so it is used before the next is asked
    // for.
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return names;
}

// A scratch program folder under the temporary folder, with a name outside ASCII, removed at
// the end.
class IniFilesTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        // The process id keeps test runs at the same time apart. Tests within one process share
        // the name, so a folder that already exists is accepted below.
        dir_ = std::wstring(temp) + L"veltrum-ini-\u8BBE\u7F6E-" +
               std::to_wstring(GetCurrentProcessId()) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
        cfg_ = dir_ + L"Veltrum.cfg";
    }

    void TearDown() override {
        for (const auto& name : folderNames(dir_)) {
            const std::wstring path = dir_ + name;
            // DeleteFileW refuses a read-only file, and one of the tests leaves its file
            // read-only.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
        // Removes only an empty folder, and DeleteFileW above takes no subfolders, so a test that
        // makes folders must remove them itself.
        RemoveDirectoryW(dir_.c_str());
    }

    std::string programDir() const { return toUtf8(dir_); }

    Win32Files files_;
    std::wstring dir_;
    std::wstring cfg_;
};

TEST_F(IniFilesTest, AWriteCreatesTheFileWithCrlfLines) {
    CfgFile cfg(files_, programDir());
    // The braces go x1, y1, x2, y2, while the file lists x1, x2, y1, y2: 20 is y1 and lands on the
    // third line.
    cfg.writeXy({-1920, 20, 810, 620});

    EXPECT_EQ(fileBytes(cfg_), "[Xy]\r\nx1=-1920\r\nx2=810\r\ny1=20\r\ny2=620\r\n");
    EXPECT_EQ(folderNames(dir_), std::vector<std::wstring>{L"Veltrum.cfg"})
        << "no temporary file is left beside it";
    EXPECT_EQ(cfg.xy({1, 1}), (XyRect{.x1 = -1920, .y1 = 20, .x2 = 810, .y2 = 620}));
}

TEST_F(IniFilesTest, LaterWritesReplaceValuesInPlace) {
    putFile(cfg_, "; by hand\n[General]\nUnlock=1\n\n[Xy]\nx1=5\nother=x\n");
    CfgFile cfg(files_, programDir());
    cfg.writeUnlock(0);
    cfg.writeXy({1, 2, 3, 4});
    cfg.writeXy({10, 20, 30, 40});

    // x1 goes from 5 to 1 to 10 on its own line above "other=x"; the missing x2, y1 and y2 are
    // added at the section's end, once, although two writes were made. The bare line feeds of the
    // whole file become CRLF.
    EXPECT_EQ(fileBytes(cfg_),
              "; by hand\r\n[General]\r\nUnlock=0\r\n\r\n[Xy]\r\nx1=10\r\nother=x\r\nx2=30\r\n"
              "y1=20\r\ny2=40\r\n");
    EXPECT_EQ(cfg.unlock(), 0);
    EXPECT_EQ(folderNames(dir_), std::vector<std::wstring>{L"Veltrum.cfg"});
}

TEST_F(IniFilesTest, AReadOnlyFileRefusesTheWriteAndKeepsItsBytes) {
    const std::string before = "[General]\r\nUnlock=1\r\n";
    putFile(cfg_, before);
    ASSERT_TRUE(SetFileAttributesW(cfg_.c_str(), FILE_ATTRIBUTE_READONLY));
    CfgFile cfg(files_, programDir());

    try {
        cfg.writeUnlock(0);
        ADD_FAILURE() << "no SettingsWriteError";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + toUtf8(cfg_));
    }
    EXPECT_EQ(fileBytes(cfg_), before);
    EXPECT_EQ(cfg.unlock(), 1);
}

TEST_F(IniFilesTest, AFileHeldOpenWithoutSharingReadsAsDefaultsAndIsNotOverwritten) {
    // Unlock is 0 because the default is 1: the two reads below then tell the default from the
    // file's own value.
    const std::string before = "[General]\r\nUnlock=0\r\n[Xy]\r\nx1=5\r\n";
    putFile(cfg_, before);
    CfgFile cfg(files_, programDir());
    {
        // Another program has the file open and shares nothing.
        const HANDLE held = CreateFileW(cfg_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(cfg.unlock(), 1) << "an unreadable file gives the defaults";
        try {
            cfg.writeStart(2);
            ADD_FAILURE() << "no SettingsWriteError";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + toUtf8(cfg_));
        }
        // Has to come before the bytes are compared, as fileBytes could not open the file while
        // this handle shares nothing.
        CloseHandle(held);
    }
    EXPECT_EQ(fileBytes(cfg_), before);
    // The same CfgFile gives the file's value again once it can be read; the earlier default did
    // not stick.
    EXPECT_EQ(cfg.unlock(), 0);
}

TEST_F(IniFilesTest, AUtf16FileOfTheSystemsProfileRoutinesIsReadAndKeptUtf16) {
    // The system's routines keep a file UTF-16 once it starts with its byte-order mark.
    putFile(cfg_, "\xFF\xFE");
    ASSERT_TRUE(WritePrivateProfileStringW(L"Xy", L"x1", L"-40", cfg_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Xy", L"note", L"\u8BBE\u7F6E", cfg_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Config", L"start", L"0", cfg_.c_str()));
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, cfg_.c_str());  // flush the cache
    // The length is given because the text holds a zero byte: after the mark FF FE, "[" is 5B 00
    // in UTF-16, low byte first.
    ASSERT_EQ(fileBytes(cfg_).value_or("").substr(0, 4), std::string("\xFF\xFE[\0", 4));

    CfgFile cfg(files_, programDir());
    EXPECT_EQ(cfg.start(), 0);
    EXPECT_EQ(cfg.xy({1920, 1080}).x1, -40);
    cfg.writeUnlock(0);

    EXPECT_EQ(fileBytes(cfg_).value_or("").substr(0, 2), "\xFF\xFE");
    wchar_t text[64] = {};
    GetPrivateProfileStringW(L"General", L"Unlock", L"def", text, 64, cfg_.c_str());
    EXPECT_EQ(std::wstring(text), L"0");
    GetPrivateProfileStringW(L"Xy", L"note", L"def", text, 64, cfg_.c_str());
    EXPECT_EQ(std::wstring(text), L"\u8BBE\u7F6E");
    // The routine returns an unsigned number, so -40 comes back as 4294967256 and the comparison
    // converts the expected -40 to the same. A 7 would mean the key was lost.
    EXPECT_EQ(GetPrivateProfileIntW(L"Xy", L"x1", 7, cfg_.c_str()), -40);
}

TEST_F(IniFilesTest, TheSystemCodePageIsWrittenWithoutBestFitAndRefusesWhatItLacks) {
    // Wine's default code page here is Windows-1252.
    ASSERT_EQ(GetACP(), 1252u);
    // The e with an acute accent is C3 A9 in UTF-8 and the single byte E9 in Windows-1252.
    EXPECT_EQ(files_.toSystemCodePage("Caf\xC3\xA9"), std::optional<std::string>("Caf\xE9"));
    EXPECT_EQ(files_.toSystemCodePage("\xE4\xB8\xAD"), std::nullopt);
    EXPECT_EQ(files_.toSystemCodePage("\xC4\x80"), std::nullopt)
        << "no best fit: A with a macron is not A";
    EXPECT_EQ(files_.fromSystemCodePage("Caf\xE9"), "Caf\xC3\xA9");
}

TEST_F(IniFilesTest, AMissingFileIsToldFromAnUnreadableOne) {
    EXPECT_EQ(files_.readContent(toUtf8(cfg_)).state, Files::Content::State::Missing);
    // Here the folder is absent too, which Win32 reports with a different error than an absent
    // file; both count as Missing.
    EXPECT_EQ(files_.readContent(toUtf8(dir_ + L"nowhere\\Veltrum.cfg")).state,
              Files::Content::State::Missing);
    // A folder under the file's name is there but is no file that can be read.
    ASSERT_TRUE(CreateDirectoryW(cfg_.c_str(), nullptr));
    EXPECT_EQ(files_.readContent(toUtf8(cfg_)).state, Files::Content::State::Unreadable);
    // The folder must go first, as putFile can't create a file under a name a folder holds.
    RemoveDirectoryW(cfg_.c_str());
    putFile(cfg_, "[A]\r\n");
    const Files::Content content = files_.readContent(toUtf8(cfg_));
    EXPECT_EQ(content.state, Files::Content::State::Read);
    EXPECT_EQ(content.bytes, "[A]\r\n");
}

TEST_F(IniFilesTest, FoldersAreTriedMadeAndThePerUserOneIsKnown) {
    EXPECT_TRUE(files_.canWriteFolder(programDir()));
    EXPECT_EQ(folderNames(dir_), std::vector<std::wstring>{}) << "the scratch file is gone";
    const std::string nested = programDir() + "Pemberlo\\Veltrum\\";
    EXPECT_FALSE(files_.canWriteFolder(nested)) << "a folder that is not there";

    // Neither of the two levels exists yet, so both must be made by the one call; CreateDirectoryW
    // by itself makes only the last.
    ASSERT_TRUE(files_.makeFolder(nested));
    EXPECT_TRUE(files_.canWriteFolder(nested));
    EXPECT_TRUE(files_.makeFolder(nested)) << "already there";
    // The inner folder goes first, since only an empty one can be removed.
    RemoveDirectoryW((dir_ + L"Pemberlo\\Veltrum").c_str());
    RemoveDirectoryW((dir_ + L"Pemberlo").c_str());

    const std::string local = files_.localAppDataFolder();
    // Stops the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.back(), '\\');
    const DWORD attributes = GetFileAttributesW(toWide(local).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would also pass for a
    // path that is not there.
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
}  // namespace veltrum::win32
