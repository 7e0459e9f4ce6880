// UTF-8 inside the program, UTF-16 at the Win32 boundary (the W calls).
#pragma once

#include <string>
#include <string_view>

namespace veltrum::win32 {

// Invalid UTF-8 becomes U+FFFD; unpaired surrogates in UTF-16 likewise.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

}  // namespace veltrum::win32
