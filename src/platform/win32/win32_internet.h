// Fetching over WinINet on a worker thread: InternetOpenW with the agent "MyApp" and the system's
// proxy settings, InternetOpenUrlW with INTERNET_FLAG_RELOAD, the status, then InternetReadFile in
// 1024-byte reads. Dropping a fetch closes its handles, which makes a blocked call return; the
// worker is never waited for.
#pragma once

#include "platform/internet.h"

namespace veltrum::win32 {

class Win32Internet : public Internet {
public:
    std::unique_ptr<PendingFetch> fetch(const std::string& address,
                                        std::function<void(FetchResult)> finished) override;
};

}  // namespace veltrum::win32
