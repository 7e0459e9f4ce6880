// The Win32 shell service's Run value against the real registry (run under Wine), read back as
// another program reads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/text.h"
#include "platform/win32/win32_shell.h"

namespace veltrum::win32 {
namespace {

std::wstring processTag() { return std::to_wstring(GetCurrentProcessId()); }

// ---- The Run value

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class RunValueTest : public testing::Test {
protected:
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, name_.c_str()); }

    // The value as another program reads it; nothing unless it is a REG_SZ.
    std::optional<std::wstring> readBack() const {
        wchar_t buffer[1024];
        DWORD size = sizeof buffer;
        if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, name_.c_str(), RRF_RT_REG_SZ, nullptr, buffer,
                         &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        return std::wstring(buffer);
    }

    const std::wstring name_ = L"Veltrum-Test-" + processTag();
    const std::string name = toUtf8(name_);
    Win32Shell shell;
};

TEST_F(RunValueTest, SetWritesAStringThatReadsBack) {
    const struct {
        std::string data;
        std::wstring expected;
    } cases[] = {
        {"C:\\x\\a b.exe", L"C:\\x\\a b.exe"},
        {"\"C:\\Program Files\\x\\a b.exe\"", L"\"C:\\Program Files\\x\\a b.exe\""},
        {"C:\\\xE5\xB7\xA5\xE5\x85\xB7\\v.exe", L"C:\\\u5DE5\u5177\\v.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(shell.setRunValue(name, c.data)) << c.data;
        EXPECT_EQ(readBack(), c.expected) << c.data;
    }
}

TEST_F(RunValueTest, DeleteRemovesTheValueAndFailsWhenItIsMissing) {
    ASSERT_TRUE(shell.setRunValue(name, "C:\\x\\a b.exe"));
    EXPECT_TRUE(shell.deleteRunValue(name));
    EXPECT_EQ(readBack(), std::nullopt);
    EXPECT_FALSE(shell.deleteRunValue(name));
}

// With this process's HKEY_CURRENT_USER pointed at an empty key: set does not make the Run key,
// delete does.
TEST_F(RunValueTest, OnlyDeleteCreatesAMissingRunKey) {
    const std::wstring rootPath = L"Software\\Veltrum-Test-Root-" + processTag();
    HKEY root = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, rootPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &root, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, root), ERROR_SUCCESS);
    const auto runKeyExists = [root] {
        HKEY key;
        if (RegOpenKeyExW(root, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    };

    EXPECT_FALSE(shell.setRunValue(name, "C:\\x\\a b.exe"));
    EXPECT_FALSE(runKeyExists());
    EXPECT_FALSE(shell.deleteRunValue(name));
    EXPECT_TRUE(runKeyExists());

    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeW(root, nullptr);
    RegCloseKey(root);
    RegDeleteKeyW(HKEY_CURRENT_USER, rootPath.c_str());
}

}  // namespace
}  // namespace veltrum::win32
