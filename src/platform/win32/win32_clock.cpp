#include "platform/win32/win32_clock.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace veltrum::win32 {

std::string Win32Clock::shortDate() {
    wchar_t text[128];
    const int n = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text,
                                  128, nullptr);
    return n > 0 ? toUtf8(text) : std::string();
}

std::string Win32Clock::longTime() {
    wchar_t text[128];
    const int n = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, nullptr, nullptr, text, 128);
    return n > 0 ? toUtf8(text) : std::string();
}

}  // namespace veltrum::win32
