// The settings layer against the system's own profile routines, which follow Windows here: for
// hand-edited files, what each reads, and that a write of ours changes for the system's reader
// only the value it replaced.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_files.h"
#include "settings/ini.h"

namespace veltrum::win32 {
namespace {

struct Lookup {
    const char* section;
    const char* key;
};

// Every section and key the cases below name, and some they do not.
const Lookup kLookups[] = {
    {"Xy", "x1"}, {"Xy", "x2"},    {"Xy", "y1"},     {"xy", "X1"}, {"A", "k"},
    {"A", "j"},   {"B", "k"},      {"Config", "start"}, {"Other", "x1"},
};

// A known difference, kept: the system takes the bare name as the first x1 (no value: the
// default), ours skips it and reads 5. Not seen in any file this program writes.
const char* const kBareThenValue = "[Xy]\r\nx1\r\nx1=5\r\n";

const char* const kTexts[] = {
    "[Xy]\r\nx1=5\r\nx2=b\r\n",
    "[Xy]\rx1=5\r",
    "[Xy]\nx1=5\rx2=b\n",
    "; top\r[Xy]\nx1=5\n",
    "[A]\rk=1\n[Xy]\r\nx1=5\r",
    "[Xy]\n\rx1=5\n\r",
    "[Xy]\rx2=b\r",
    "  [ Xy ]  \r\n  x1 = 5 \r\n",
    "[Xy]\r\nx1=\"5\"\r\nx2='b'\r\n",
    "[Xy]\r\nx1=5\r\nX1=6\r\n[xy]\r\nx2=7\r\n",
    "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n[Xy]\r\n;x1=4\r\nx1=5\r\n",
    "x1=1\r\n[Xy]\r\ny1=2\r\n",
    "[Xy]\r\nx1=5=6\r\nx2=\r\n",
    "[Xy]\r\nx1\r\nx2=b\r\n",
    kBareThenValue,
    "[Config]\r\nstart=0x000000001\r\n[Xy]\r\nx1=5",
    "",
};

class IniOracle : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        path_ = std::wstring(temp) + L"veltrum-oracle-" + std::to_wstring(GetCurrentProcessId()) +
                L".ini";
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }

    void put(std::string_view bytes) {
        const HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }

    // What the system reads, "<default>" for a missing key.
    std::string systemReads(const Lookup& l) {
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());  // no cache
        wchar_t value[256] = {};
        GetPrivateProfileStringW(toWide(l.section).c_str(), toWide(l.key).c_str(), L"<default>",
                                 value, 256, path_.c_str());
        return toUtf8(value);
    }

    std::wstring path_;
    Win32Files files_;
};

TEST_F(IniOracle, HandEditedFilesReadAsTheSystemReadsThem) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        put(text);
        const IniFile ini(files_, toUtf8(path_));
        for (const Lookup& l : kLookups) {
            SCOPED_TRACE(std::string(l.section) + " " + l.key);
            const bool known = text == kBareThenValue && lstrcmpiA(l.key, "x1") == 0 &&
                               lstrcmpiA(l.section, "Xy") == 0;
            if (known) {
                EXPECT_EQ(ini.readString(l.section, l.key, "<default>"), "5");
                EXPECT_EQ(systemReads(l), "<default>");
                continue;
            }
            EXPECT_EQ(ini.readString(l.section, l.key, "<default>"), systemReads(l));
        }
    }
}

TEST_F(IniOracle, AWriteChangesForTheSystemOnlyTheValueItReplaced) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        put(text);
        std::vector<std::string> before;
        for (const Lookup& l : kLookups) before.push_back(systemReads(l));

        IniFile ini(files_, toUtf8(path_));
        ini.writeString("Xy", "x1", "7");
        for (size_t i = 0; i < std::size(kLookups); ++i) {
            const Lookup& l = kLookups[i];
            SCOPED_TRACE(std::string(l.section) + " " + l.key);
            const bool written = lstrcmpiA(l.section, "Xy") == 0 && lstrcmpiA(l.key, "x1") == 0;
            EXPECT_EQ(systemReads(l), written ? "7" : before[i]);
        }
    }
}

}  // namespace
}  // namespace veltrum::win32
