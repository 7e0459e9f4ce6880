// The Win32 files service against the real disk (run under Wine): the bytes on disk afterwards,
// read without the code under test, and no temporary file left.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/win32/text.h"
#include "platform/win32/win32_files.h"

namespace veltrum::win32 {
namespace {

namespace fs = std::filesystem;

std::wstring processTag() { return std::to_wstring(GetCurrentProcessId()); }

// ---- Files

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        // A name outside the ASCII range checks the paths reach the system as UTF-16.
        dir_ = fs::path(temp) / (L"veltrum-\u6D4B\u8BD5-" + processTag());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_, ec)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(dir_, ec);
    }

    std::string utf8(const fs::path& p) const { return toUtf8(p.wstring()); }
    // Read without the code under test.
    static std::string onDisk(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::wstring> folder() const {
        std::set<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().wstring());
        }
        return names;
    }

    fs::path dir_;
    Win32Files files;
};

TEST_F(FilesTest, WriteLeavesExactlyTheBytesAndNoTemporaryFile) {
    const fs::path file = dir_ / L"Veltrum.cfg";
    const std::string cases[] = {
        "[Xy]\r\nx1=0\r\n",
        std::string("\0\xFF\x80 mixed\n", 11),
        std::string(3 << 20, 'v'),
        "",
    };
    for (const auto& bytes : cases) {
        ASSERT_TRUE(files.writeAtomically(utf8(file), bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(onDisk(file), bytes);
        EXPECT_EQ(files.read(utf8(file)), bytes);
        EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.cfg"});
    }
}

TEST_F(FilesTest, WriteReplacesALongerFile) {
    const fs::path file = dir_ / L"Veltrum.set";
    std::ofstream(file, std::ios::binary) << "[Config]\r\nload=1\r\n[Display]\r\n";
    ASSERT_TRUE(files.writeAtomically(utf8(file), "new"));
    EXPECT_EQ(onDisk(file), "new");
}

TEST_F(FilesTest, AReadOnlyFileIsRefusedAndKept) {
    const fs::path file = dir_ / L"Veltrum.set";
    std::ofstream(file, std::ios::binary) << "old";
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(files.writeAtomically(utf8(file), "new"));
    EXPECT_EQ(onDisk(file), "old");
    EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.set"});
}

// Another program (a virus scanner, the indexer) holds the file open without letting it be
// replaced: a hold of a moment is waited for, a hold that lasts refuses the write and the file
// keeps its bytes.
TEST_F(FilesTest, AFileHeldByAnotherProgramIsWrittenOnceLetGoAndKeptWhileHeld) {
    const fs::path file = dir_ / L"Veltrum.set";
    std::ofstream(file, std::ios::binary) << "old";
    const auto holdOpen = [&] {
        return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };

    HANDLE held = holdOpen();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(files.writeAtomically(utf8(file), "new"));
    CloseHandle(held);
    EXPECT_EQ(onDisk(file), "old");
    EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.set"});

    held = holdOpen();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo([held] {
        Sleep(120);
        CloseHandle(held);
    });
    const bool written = files.writeAtomically(utf8(file), "new");
    letGo.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(onDisk(file), "new");
    EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.set"});
}

TEST_F(FilesTest, AFileInAMissingFolderIsRefused) {
    const fs::path file = dir_ / L"missing" / L"Veltrum.set";
    EXPECT_FALSE(files.writeAtomically(utf8(file), "new"));
    EXPECT_TRUE(folder().empty());
}

TEST_F(FilesTest, MissingFilesAndFoldersAreNotFiles) {
    fs::create_directory(dir_ / L"sub");
    std::ofstream(dir_ / L"present", std::ios::binary) << "x";
    EXPECT_TRUE(files.exists(utf8(dir_ / L"present")));
    for (const fs::path& p : {dir_ / L"sub", dir_ / L"absent", dir_ / L"absent" / L"x"}) {
        EXPECT_FALSE(files.exists(utf8(p))) << p;
        EXPECT_EQ(files.read(utf8(p)), std::nullopt) << p;
    }
}

}  // namespace
}  // namespace veltrum::win32
