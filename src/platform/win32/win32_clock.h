// The date and the time in the user's formats.
#pragma once

#include "platform/printer.h"

namespace veltrum::win32 {

class Win32Clock : public LocalClock {
public:
    std::string shortDate() override;  // GetDateFormatEx, DATE_SHORTDATE
    std::string longTime() override;   // GetTimeFormatEx, the long time format
};

}  // namespace veltrum::win32
