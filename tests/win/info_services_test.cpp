// The display devices, the version blocks and the fetch over the real API: the devices against
// what the screen reports, the version of Veltrum.exe, and the fetch against a server on the
// loopback address that each test starts and stops.
#include "win/loopback_http.h"  // winsock before windows.h

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/win32/text.h"
#include "platform/win32/win32_display_devices.h"
#include "platform/win32/win32_file_versions.h"
#include "platform/win32/win32_internet.h"

namespace veltrum::test {
namespace {

std::string besideTests(const std::string& name) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string full = win32::toUtf8(std::wstring_view(path, n));
    return full.substr(0, full.find_last_of("\\/") + 1) + name;
}

// ---- Display devices

TEST(DisplayDevices, FirstDeviceIsThePrimaryScreenInItsCurrentMode) {
    win32::Win32DisplayDevices displays;
    const std::optional<DisplayDevice> first = displays.device(0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name.rfind("\\\\.\\DISPLAY", 0), 0u) << first->name;
    EXPECT_FALSE(first->description.empty());
    EXPECT_TRUE(first->attachedToDesktop);

    const std::optional<DisplayMode> mode = displays.currentMode(first->name);
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(mode->width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(mode->height, GetSystemMetrics(SM_CYSCREEN));
    // Where the output lies on the desktop (a lock to monitor n takes its rectangle from here):
    // the one monitor is the primary one, at the origin.
    EXPECT_EQ(mode->left, 0);
    EXPECT_EQ(mode->top, 0);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(mode->bitsPerPixel, GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);
}

TEST(DisplayDevices, NoSuchDeviceOrModeGivesNothing) {
    win32::Win32DisplayDevices displays;
    EXPECT_FALSE(displays.device(1000).has_value());
    EXPECT_FALSE(displays.device(-1).has_value());
    EXPECT_FALSE(displays.currentMode("\\\\.\\NODISPLAY9").has_value());
}

TEST(DisplayDevices, EachMonitorIsNamedAfterAnAttachedDeviceAndTheyCoverTheVirtualScreen) {
    win32::Win32DisplayDevices displays;
    const std::vector<DisplayMonitor> monitors = displays.monitors();
    ASSERT_EQ(static_cast<int>(monitors.size()), GetSystemMetrics(SM_CMONITORS));
    Rect all = monitors.front().bounds;
    bool primarySeen = false;
    for (const DisplayMonitor& m : monitors) {
        SCOPED_TRACE(m.deviceName);
        bool named = false;
        for (int i = 0; const std::optional<DisplayDevice> d = displays.device(i); ++i) {
            if (d->name == m.deviceName) named = d->attachedToDesktop;
        }
        EXPECT_TRUE(named) << "no attached display device of that name";
        EXPECT_FALSE(isEmpty(m.bounds));
        primarySeen |= m.bounds == Rect{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                        GetSystemMetrics(SM_CYSCREEN)};
        all = {std::min(all.left, m.bounds.left), std::min(all.top, m.bounds.top),
               std::max(all.right, m.bounds.right), std::max(all.bottom, m.bounds.bottom)};
    }
    EXPECT_TRUE(primarySeen) << "the primary monitor at the origin";
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    EXPECT_EQ(all, (Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         y + GetSystemMetrics(SM_CYVIRTUALSCREEN)}));
}

// ---- Version blocks

TEST(FileVersions, ProgramCarriesSixOneZeroZero) {
    win32::Win32FileVersions versions;
    EXPECT_EQ(versions.fileVersion(besideTests("Veltrum.exe")), (FileVersion{6, 1, 0, 0}));
}

TEST(FileVersions, FileWithoutAVersionBlockGivesNothing) {
    const std::string plain = besideTests("no-version-block.txt");
    std::ofstream(plain) << "no version block here";
    win32::Win32FileVersions versions;
    EXPECT_FALSE(versions.fileVersion(plain).has_value());
    EXPECT_FALSE(versions.fileVersion(besideTests("missing-file.exe")).has_value());
    DeleteFileW(win32::toWide(plain).c_str());
}

// ---- Fetch

// Waits for a fetch's result, which arrives on the service's thread.
struct Outcome {
    std::mutex lock;
    std::condition_variable done;
    std::optional<FetchResult> result;
    std::thread::id thread;

    std::function<void(FetchResult)> handler() {
        return [this](FetchResult r) {
            std::lock_guard guard(lock);
            result = std::move(r);
            thread = std::this_thread::get_id();
            done.notify_all();
        };
    }
    // The result, or nothing when none came within the limit.
    std::optional<FetchResult> wait(int limitMs = 15000) {
        std::unique_lock guard(lock);
        done.wait_for(guard, std::chrono::milliseconds(limitMs), [&] { return result.has_value(); });
        return result;
    }
};

TEST(Fetch, AnswersOfTheServer) {
    std::string big(3000, 'x');  // several 1024-byte reads
    big[2500] = 'y';
    const struct {
        const char* what;
        int status;
        std::string body;
        std::string expected;
    } cases[] = {
        {"200 with a list", 200, "[img]\r\ns1=1\r\n", "[img]\r\ns1=1\r\n"},
        {"404 with a page", 404, "<html>Not Found</html>", "<html>Not Found</html>"},
        {"200 with an empty body", 200, "", ""},
        {"a body longer than one read", 200, big, big},
        {"the text ends at its first zero byte", 200, std::string("abc\0def", 7), "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttp server;
        ASSERT_TRUE(server.listening());
        server.answer(c.status, c.body);
        win32::Win32Internet internet;
        Outcome outcome;
        auto fetch = internet.fetch(server.url("/oapps/oapps.dat"), outcome.handler());
        const std::optional<FetchResult> r = outcome.wait();
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->answered);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->body, c.expected);
        EXPECT_NE(outcome.thread, std::this_thread::get_id()) << "on a thread of its own";
        ASSERT_EQ(server.requests().size(), 1u);
        const std::string request = server.requests()[0];
        EXPECT_EQ(request.rfind("GET /oapps/oapps.dat HTTP/1.1\r\n", 0), 0u) << request;
        EXPECT_NE(request.find("\r\nUser-Agent: MyApp\r\n"), std::string::npos) << request;
    }
}

TEST(Fetch, RefusedConnectionIsNoAnswer) {
    unsigned short port;
    {
        LoopbackHttp server;  // a port that was just free, closed again
        port = server.port();
    }
    win32::Win32Internet internet;
    Outcome outcome;
    auto fetch = internet.fetch("http://127.0.0.1:" + std::to_string(port) + "/oapps/oapps.dat",
                                outcome.handler());
    const std::optional<FetchResult> r = outcome.wait();
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->answered);
    EXPECT_TRUE(r->body.empty());
}

TEST(Fetch, DroppingAFetchThatWaitsForTheServerCancelsIt) {
    LoopbackHttp server;
    server.neverAnswer();
    win32::Win32Internet internet;
    Outcome outcome;
    auto fetch = internet.fetch(server.url("/oapps/oapps.dat"), outcome.handler());
    ASSERT_TRUE(server.waitRequests(1)) << "the request reached the server";
    fetch.reset();  // returns without waiting for the server or a time-out
    server.stop();  // the connection closes: a worker still inside would now finish
    EXPECT_FALSE(outcome.wait(500).has_value()) << "no result after the fetch was dropped";
}

}  // namespace
}  // namespace veltrum::test
