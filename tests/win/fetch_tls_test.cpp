// The fetch over HTTPS, against the server that tools/tls-check runs on the loopback address
// with a certificate made for the test; it names the port in VELTRUM_TLS_PORT. (Wine 8 builds
// its trusted roots from the host's certificates only: a root added to the prefix's stores is not
// trusted by WinINet, so the test cannot make the certificate trusted in the prefix alone.)
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/win32/win32_internet.h"

namespace veltrum::test {
namespace {

std::optional<FetchResult> fetchNow(const std::string& address) {
    std::mutex lock;
    std::condition_variable done;
    std::optional<FetchResult> result;
    win32::Win32Internet internet;
    auto fetch = internet.fetch(address, [&](FetchResult r) {
        std::lock_guard guard(lock);
        result = std::move(r);
        done.notify_all();
    });
    std::unique_lock guard(lock);
    done.wait_for(guard, std::chrono::seconds(20), [&] { return result.has_value(); });
    return result;
}

TEST(FetchTls, CertificateTheSystemDoesNotTrustGivesNoAnswer) {
    const char* port = std::getenv("VELTRUM_TLS_PORT");
    if (!port) GTEST_SKIP() << "run by tools/tls-check, which serves HTTPS";
    // The server's certificate is made for the test and trusted nowhere: the fetch must refuse
    // it (it sets no flag that ignores certificate errors), as it refuses a server that
    // pretends to be the maker's.
    const std::optional<FetchResult> r =
        fetchNow(std::string("https://127.0.0.1:") + port + "/oapps/oapps.dat");
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->answered);
    EXPECT_TRUE(r->body.empty());
}

}  // namespace
}  // namespace veltrum::test
