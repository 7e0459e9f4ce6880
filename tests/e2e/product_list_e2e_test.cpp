// The product list of the real program, fetched from a server on the loopback address that each
// test starts and stops: a copy of the program built with that server as its web site. What
// becomes of oaps.dat, the window's products, and a start and exit that never wait for the
// network.
#include "win/loopback_http.h"  // winsock before windows.h

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "e2e/driver.h"

namespace veltrum::e2e {
namespace {

using test::LoopbackHttp;

constexpr wchar_t kListCaption[] = L"Pemberlo软件";

const std::string kStored =
    "[img]\r\ns1=1\r\ns2=1\r\n[title]\r\nN1=Alpha\r\nN2=Beta\r\n[link]\r\nL1=https://a.example/\r\n";
const std::string kFresh =
    "[img]\r\ns1=1\r\ns4=1\r\ns9=1\r\n[title]\r\nN1=One\r\nN4=Four\r\nN9=Nine\r\n";

// The copy of the program whose web site is http://127.0.0.1:VELTRUM_TEST_SITE_PORT.
std::wstring siteTestExecutable() {
    std::wstring path = builtExecutable();
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"VeltrumSiteTest.exe";
}

// The visible "LEARN MORE" buttons of a window: one per product shown.
int productsShown(HWND window) {
    struct Count {
        int n = 0;
    } count;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lp) -> BOOL {
            wchar_t text[64];
            GetWindowTextW(child, text, 64);
            if (IsWindowVisible(child) && std::wstring(text) == L"LEARN MORE") {
                ++reinterpret_cast<Count*>(lp)->n;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

// The copy built for the loopback site, started quietly, with or without a stored list.
struct Started : QuietProgram {
    explicit Started(bool stored) : QuietProgram(L"veltrum-products") {
        if (stored) folder.write(L"oaps.dat", kStored);
        start(siteTestExecutable());
    }
    bool trayIcon() { return waitFor([&] { return program->trayIconPresent(); }, 15000); }
    std::string list() const { return file(L"oaps.dat"); }
};

TEST(ProductListE2E, WhatEachAnswerLeaves) {
    const struct {
        const char* what;
        bool stored;
        std::function<void(LoopbackHttp&)> server;  // nothing: no server (refused)
        std::string file;
        int products;  // shown in the window, which the menu offers when the file exists
    } cases[] = {
        {"200 with a list", true, [](LoopbackHttp& s) { s.answer(200, kFresh); }, kFresh, 3},
        {"404 with a page", true, [](LoopbackHttp& s) { s.answer(404, "<html>Not Found</html>"); },
         kStored, 2},
        {"200 with an empty body", true, [](LoopbackHttp& s) { s.answer(200, ""); }, "", 0},
        {"refused", true, nullptr, kStored, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LoopbackHttp> server;
        if (c.server) {
            server = std::make_unique<LoopbackHttp>(VELTRUM_TEST_SITE_PORT);
            ASSERT_TRUE(server->listening()) << "port " << VELTRUM_TEST_SITE_PORT;
            c.server(*server);
        }
        Started s(c.stored);
        ASSERT_TRUE(s.trayIcon());
        if (server) {
            ASSERT_TRUE(server->waitRequests(1));
            const std::string request = server->requests()[0];
            EXPECT_EQ(request.rfind("GET /oapps/oapps.dat HTTP/1.1\r\n", 0), 0u) << request;
            EXPECT_NE(request.find("\r\nUser-Agent: MyApp\r\n"), std::string::npos) << request;
        }
        if (c.file != kStored) {
            EXPECT_TRUE(waitFor([&] { return s.list() == c.file; })) << s.list();
        } else {
            ASSERT_TRUE(s.program->waitIdle());
            Sleep(500);  // the worker's result has reached the window
            EXPECT_EQ(s.list(), c.file);
        }
        ASSERT_TRUE(s.program->pickMenuItem(menu::kProducts));
        HWND window = s.program->waitWindow(kListCaption);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(waitFor([&] { return productsShown(window) == c.products; }))
            << productsShown(window);
        EXPECT_TRUE(s.program->pickMenuItem(menu::kExit));
        EXPECT_TRUE(s.program->waitExit().has_value());
    }
}

TEST(ProductListE2E, ServerThatNeverAnswersDelaysNeitherTheStartNorTheExit) {
    LoopbackHttp server(VELTRUM_TEST_SITE_PORT);
    ASSERT_TRUE(server.listening());
    server.neverAnswer();
    Started s(true);
    ASSERT_TRUE(server.waitRequests(1));
    // The icon is there and the menu works while the request still waits for its answer.
    ASSERT_TRUE(s.trayIcon());
    ASSERT_TRUE(s.program->pickMenuItem(menu::kProducts));
    HWND window = s.program->waitWindow(kListCaption);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waitFor([&] { return productsShown(window) == 2; })) << "the stored list shows";
    ASSERT_TRUE(s.program->pickMenuItem(menu::kExit));
    // The program ends while the server still holds the connection open.
    EXPECT_TRUE(s.program->waitExit().has_value());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(s.list(), kStored);
}

}  // namespace
}  // namespace veltrum::e2e

namespace veltrum::e2e {
namespace {

// Start to tray icon with the product list's server in each state, for the notes (make bench):
// the fetch runs beside the start, so the figures match. The states take turns, run by run, so
// that a machine warming up or busy elsewhere weighs on each alike.
TEST(Figures, StartUpWhateverTheProductListServerDoes) {
    const struct {
        const char* what;
        bool siteTest;  // the copy whose site is the loopback server
        bool listening;
        bool answers;
    } cases[] = {
        {"no server configured (the shipped site, not resolvable here)", false, false, false},
        {"server unreachable (connection refused)", true, false, false},
        {"server that never answers", true, true, false},
        {"server that answers with a list", true, true, true},
    };
    constexpr int kRuns = 7;
    std::vector<std::vector<double>> times(std::size(cases));
    for (int run = 0; run < kRuns; ++run) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            std::unique_ptr<LoopbackHttp> server;
            if (c.listening) {
                server = std::make_unique<LoopbackHttp>(VELTRUM_TEST_SITE_PORT);
                if (c.answers) {
                    server->answer(200, kFresh);
                } else {
                    server->neverAnswer();
                }
            }
            QuietProgram quiet(L"veltrum-figures-list");
            LARGE_INTEGER freq, t0, t1;
            QueryPerformanceFrequency(&freq);
            QueryPerformanceCounter(&t0);
            RunningProgram& program =
                quiet.start(c.siteTest ? siteTestExecutable() : builtExecutable());
            ASSERT_TRUE(waitFor([&] { return program.trayIconPresent(); }, 20000));
            QueryPerformanceCounter(&t1);
            times[i].push_back(1000.0 * double(t1.QuadPart - t0.QuadPart) /
                               double(freq.QuadPart));
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<double>& t = times[i];
        std::sort(t.begin(), t.end());
        std::printf("[ figure   ] start to tray icon, %s: median %.0f ms, best %.0f ms (%d runs)\n",
                    cases[i].what, t[t.size() / 2], t.front(), kRuns);
    }
}

}  // namespace
}  // namespace veltrum::e2e

namespace veltrum::e2e {
namespace {


// The text of a window's first child of a class (WM_GETTEXT: the control is another process's).
std::wstring childText(HWND parent, const wchar_t* cls) {
    HWND child = FindWindowExW(parent, nullptr, cls, nullptr);
    if (!child) return L"<none>";
    DWORD_PTR length = 0;
    SendMessageTimeoutW(child, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &got);
    text.resize(got);
    return text;
}

TEST(InfoWindowsE2E, MonitorDetailsListTheScreenAndTheAboutWindowSitsInTheMiddle) {
    Started s(true);
    ASSERT_TRUE(s.trayIcon());

    ASSERT_TRUE(s.program->pickMenuItem(menu::kMonitorDetails));
    HWND details = nullptr;
    ASSERT_TRUE(waitFor([&] { return (details = windowAt(s.program->pid(), {590, 285})) != nullptr; }));
    std::wstring listing;
    ASSERT_TRUE(waitFor([&] { return (listing = childText(details, L"Edit")).size() > 1; }));
    const std::wstring mode = L"Resolution " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) +
                              L" x " + std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L"\r\n";
    EXPECT_EQ(listing.rfind(L" \r\nMonitor 1\r\n\\\\.\\DISPLAY1\r\n", 0), 0u) << listing;
    EXPECT_NE(listing.find(mode), std::wstring::npos) << listing;
    std::wstring dots = L".";
    for (int i = 1; i < 71; ++i) dots += L" .";
    EXPECT_NE(listing.find(L"\r\n" + dots), std::wstring::npos) << listing;
    PostMessageW(details, WM_CLOSE, 0, 0);

    ASSERT_TRUE(s.program->pickMenuItem(menu::kAbout));
    HWND about = s.program->waitWindow(L"关于");
    ASSERT_NE(about, nullptr);
    RECT r;
    GetWindowRect(about, &r);
    // Shown there: its corner at the middle of the screen less half its outer size (a client
    // area of 541 x 340, not scaled, with the caption and borders).
    EXPECT_GT(r.bottom - r.top, 340) << "with its caption";
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - (r.bottom - r.top) / 2);
    HWND close = childWithText(about, L"关闭");
    ASSERT_NE(close, nullptr);
    SendMessageW(close, BM_CLICK, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(about); }));
    EXPECT_TRUE(s.program->pickMenuItem(menu::kExit));
    EXPECT_TRUE(s.program->waitExit().has_value());
}

}  // namespace
}  // namespace veltrum::e2e
