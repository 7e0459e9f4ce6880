// Text at the Win32 boundary against the real system (run under Wine): UTF-8 and UTF-16, and the
// bytes of the system code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/text.h"
#include "platform/win32/win32_files.h"

namespace veltrum::win32 {
namespace {

// ---- Text at the boundary

TEST(Text, Utf8AndUtf16RoundTrip) {
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"C:\\x\\a b.exe", L"C:\\x\\a b.exe"},
        {"caf\xC3\xA9 \xE9\x94\x81", L"caf\u00E9 \u9501"},
        {"\xF0\x9F\x94\x92", L"\U0001F512"},  // outside the BMP: a surrogate pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(toUtf8(c.wide), c.utf8);
    }
}

TEST(SystemCodePage, WesternBytesBecomeUtf8) {
    ASSERT_EQ(GetACP(), 1252u) << "the cases are bytes of the Western code page";
    Win32Files files;
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\xE9", "\xC3\xA9"},
        {"caf\xE9 \x80 5", "caf\xC3\xA9 \xE2\x82\xAC 5"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(files.fromSystemCodePage(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
}  // namespace veltrum::win32
