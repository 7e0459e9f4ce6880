// The Win32 desktop services against the real system (run under Wine): what the cursor, the
// windows, the registry and the disk look like afterwards, read back through other calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/win32/handles.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_screens.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_dwm.h"
#include "platform/win32/win32_windows.h"

namespace veltrum::win32 {
namespace {

namespace fs = std::filesystem;

Rect systemClip() {
    RECT r{};
    GetClipCursor(&r);
    return Rect{r.left, r.top, r.right, r.bottom};
}

Point systemCursor() {
    POINT p{};
    GetCursorPos(&p);
    return Point{p.x, p.y};
}

Rect systemVirtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return Rect{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::wstring processTag() { return std::to_wstring(GetCurrentProcessId()); }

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

// ---- Cursor confinement

class CursorTest : public testing::Test {
protected:
    void TearDown() override { ClipCursor(nullptr); }
    Win32Screens screens;
};

TEST_F(CursorTest, ConfineClampsTheCursorToTheRectangle) {
    const Rect area{100, 100, 500, 400};
    screens.confineCursor(area);
    ASSERT_EQ(systemClip(), area);

    const struct {
        Point moveTo;
        Point expected;
    } cases[] = {
        {{10, 10}, {100, 100}},
        {{900, 900}, {499, 399}},  // right and bottom are exclusive
        {{300, 250}, {300, 250}},
        {{700, 200}, {499, 200}},
    };
    for (const auto& c : cases) {
        SetCursorPos(c.moveTo.x, c.moveTo.y);
        EXPECT_EQ(systemCursor(), c.expected) << "moved to " << c.moveTo << " inside " << area;
        EXPECT_EQ(screens.cursorPos(), c.expected) << "moved to " << c.moveTo;
    }
}

TEST_F(CursorTest, ReleaseFreesTheWholeVirtualScreen) {
    screens.confineCursor(Rect{100, 100, 500, 400});
    screens.releaseCursor();
    const Rect screen = systemVirtualScreen();
    EXPECT_EQ(systemClip(), screen);

    const Point corner{screen.right - 1, screen.bottom - 1};
    SetCursorPos(corner.x, corner.y);
    EXPECT_EQ(systemCursor(), corner);
}

TEST_F(CursorTest, AnIntactClipIsNotSetAgain) {
    const Rect area{100, 100, 500, 400};
    const uint64_t before = screens.clipCallCount();
    for (int i = 0; i < 50; ++i) screens.confineCursor(area);
    EXPECT_EQ(screens.clipCallCount(), before + 1);
    EXPECT_EQ(systemClip(), area);

    // Another program frees the cursor: the next confine puts the clip back.
    ClipCursor(nullptr);
    screens.confineCursor(area);
    EXPECT_EQ(screens.clipCallCount(), before + 2);
    EXPECT_EQ(systemClip(), area);

    const Rect other{200, 150, 600, 450};
    screens.confineCursor(other);
    screens.confineCursor(other);
    EXPECT_EQ(screens.clipCallCount(), before + 3);
    EXPECT_EQ(systemClip(), other);

    screens.releaseCursor();
    EXPECT_EQ(screens.clipCallCount(), before + 4);
}

TEST_F(CursorTest, AClipTrimmedToTheScreensIsStillRecognisedAsIntact) {
    const Rect screen = systemVirtualScreen();
    const Rect beyond{screen.right - 300, screen.bottom - 200, screen.right + 100,
                      screen.bottom + 100};
    const Rect trimmed{screen.right - 300, screen.bottom - 200, screen.right, screen.bottom};
    const uint64_t before = screens.clipCallCount();
    for (int i = 0; i < 10; ++i) screens.confineCursor(beyond);
    ASSERT_EQ(systemClip(), trimmed) << "asked for " << beyond;
    EXPECT_EQ(screens.clipCallCount(), before + 1);
}

// Another program confines the cursor after us (here the test itself, which the screens do not
// know as theirs): the screens tell its clip apart from their own and from none.
TEST_F(CursorTest, AnotherProgramsClipIsToldApartFromOurOwn) {
    const Rect area{100, 100, 500, 400};
    screens.confineCursor(area);
    EXPECT_EQ(screens.otherProgramsClip(), std::nullopt) << "our own";
    const uint64_t before = screens.clipCallCount();
    screens.confineCursor(area);
    EXPECT_EQ(screens.clipCallCount(), before) << "still intact after the look";

    const RECT tighter{200, 150, 300, 250};
    ClipCursor(&tighter);
    EXPECT_EQ(screens.otherProgramsClip(), (Rect{200, 150, 300, 250}));

    ClipCursor(nullptr);
    EXPECT_EQ(screens.otherProgramsClip(), std::nullopt) << "no clip at all";
}

// ---- Screens

TEST(Screens, MonitorsAndScreenSizesAreTheSystemMetrics) {
    Win32Screens screens;
    const Size primary{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(screens.primaryScreenSize(), primary);
    EXPECT_EQ(screens.virtualScreen(), systemVirtualScreen());

    const int count = screens.monitorCount();
    ASSERT_GE(count, 1);
    EXPECT_EQ(screens.monitorBounds(0), (Rect{0, 0, primary.width, primary.height}));
    EXPECT_EQ(screens.monitorBounds(count), std::nullopt);
    EXPECT_EQ(screens.monitorBounds(-1), std::nullopt);

    // Together the monitors span the virtual screen.
    Rect span = *screens.monitorBounds(0);
    for (int i = 1; i < count; ++i) {
        const Rect m = screens.monitorBounds(i).value();
        span = Rect{std::min(span.left, m.left), std::min(span.top, m.top),
                    std::max(span.right, m.right), std::max(span.bottom, m.bottom)};
    }
    EXPECT_EQ(span, systemVirtualScreen());
}

// ---- Top-level windows

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassExW(&wc);
    }
    HWND create(const Rect& r) {
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"Veltrum test", WS_POPUP, r.left, r.top,
                                r.width(), r.height(), nullptr, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
        return hwnd_;
    }
    void TearDown() override {
        if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    }

    static constexpr const wchar_t* kClass = L"VeltrumPlatformTestWindow";
    Win32Windows windows;
    HWND hwnd_ = nullptr;
};

TEST_F(WindowTest, WindowRectIsThePlacementUntilTheWindowIsDestroyed) {
    const Rect placement{120, 130, 420, 330};
    const HWND hwnd = create(placement);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    const WindowHandle handle = toHandle(hwnd);
    ASSERT_EQ(toHwnd(handle), hwnd);

    EXPECT_TRUE(windows.isWindow(handle));
    EXPECT_EQ(windows.windowRect(handle), placement);

    DestroyWindow(hwnd);
    EXPECT_FALSE(windows.isWindow(handle));
    EXPECT_EQ(windows.windowRect(handle), std::nullopt);
}

TEST_F(WindowTest, NoWindowForZero) {
    EXPECT_FALSE(windows.isWindow(0));
    EXPECT_FALSE(windows.isWindowVisible(0));
    EXPECT_EQ(windows.windowRect(0), std::nullopt);
    EXPECT_FALSE(windows.windowFrame(0).has_value());
}

// Wine has no desktop window manager: it answers nothing for the visible frame, and the frame is
// the outer rectangle (which under Wine has no invisible borders). Minimised and maximised
// states come from the window; a maximised one brings its monitor and work area.
TEST_F(WindowTest, TheFrameIsTheOuterRectangleWhereTheWindowManagerAnswersNothing) {
    const HWND hwnd = CreateWindowExW(0, kClass, L"Veltrum frame test", WS_OVERLAPPEDWINDOW, 120,
                                      130, 600, 400, nullptr, nullptr, GetModuleHandleW(nullptr),
                                      nullptr);
    hwnd_ = hwnd;
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    const WindowHandle w = toHandle(hwnd);
    EXPECT_EQ(extendedFrameBounds(hwnd), std::nullopt) << "Wine's window manager answers nothing";

    auto f = windows.windowFrame(w);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->frame, (Rect{120, 130, 720, 530}));
    EXPECT_EQ(f->frame, windows.windowRect(w));
    EXPECT_FALSE(f->minimized);
    EXPECT_FALSE(f->maximized);
    EXPECT_EQ(f->visible(), (Rect{120, 130, 720, 530}));

    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    f = windows.windowFrame(w);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->minimized);

    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    f = windows.windowFrame(w);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->maximized);
    EXPECT_FALSE(f->minimized);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_EQ(f->monitor, (Rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                                info.rcMonitor.bottom}));
    EXPECT_EQ(f->workArea, (Rect{info.rcWork.left, info.rcWork.top, info.rcWork.right,
                                 info.rcWork.bottom}));
    EXPECT_TRUE(encloses(f->workArea, f->visible())) << f->visible();

    DestroyWindow(hwnd);
    EXPECT_FALSE(windows.windowFrame(w).has_value());
}

TEST_F(WindowTest, VisibilityFollowsShowWindow) {
    const HWND hwnd = create(Rect{50, 60, 250, 160});
    ASSERT_NE(hwnd, nullptr);
    const WindowHandle handle = toHandle(hwnd);
    EXPECT_FALSE(windows.isWindowVisible(handle));
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(windows.isWindowVisible(handle));
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(windows.isWindowVisible(handle));
}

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

// ---- Files

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        // A name outside the ASCII range checks the paths reach the system as UTF-16.
        dir_ = fs::path(temp) / (L"veltrum-\u6D4B\u8BD5-" + processTag());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_, ec)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(dir_, ec);
    }

    std::string utf8(const fs::path& p) const { return toUtf8(p.wstring()); }
    // Read without the code under test.
    static std::string onDisk(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::wstring> folder() const {
        std::set<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().wstring());
        }
        return names;
    }

    fs::path dir_;
    Win32Files files;
};

TEST_F(FilesTest, WriteLeavesExactlyTheBytesAndNoTemporaryFile) {
    const fs::path file = dir_ / L"Veltrum.cfg";
    const std::string cases[] = {
        "[Xy]\r\nx1=0\r\n",
        std::string("\0\xFF\x80 mixed\n", 11),
        std::string(3 << 20, 'v'),
        "",
    };
    for (const auto& bytes : cases) {
        ASSERT_TRUE(files.writeAtomically(utf8(file), bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(onDisk(file), bytes);
        EXPECT_EQ(files.read(utf8(file)), bytes);
        EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.cfg"});
    }
}

TEST_F(FilesTest, WriteReplacesALongerFile) {
    const fs::path file = dir_ / L"Veltrum.set";
    std::ofstream(file, std::ios::binary) << "[Config]\r\nload=1\r\n[Display]\r\n";
    ASSERT_TRUE(files.writeAtomically(utf8(file), "new"));
    EXPECT_EQ(onDisk(file), "new");
}

TEST_F(FilesTest, AReadOnlyFileIsRefusedAndKept) {
    const fs::path file = dir_ / L"Veltrum.set";
    std::ofstream(file, std::ios::binary) << "old";
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(files.writeAtomically(utf8(file), "new"));
    EXPECT_EQ(onDisk(file), "old");
    EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.set"});
}

// Another program (a virus scanner, the indexer) holds the file open without letting it be
// replaced: a hold of a moment is waited for, a hold that lasts refuses the write and the file
// keeps its bytes.
TEST_F(FilesTest, AFileHeldByAnotherProgramIsWrittenOnceLetGoAndKeptWhileHeld) {
    const fs::path file = dir_ / L"Veltrum.set";
    std::ofstream(file, std::ios::binary) << "old";
    const auto holdOpen = [&] {
        return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };

    HANDLE held = holdOpen();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(files.writeAtomically(utf8(file), "new"));
    CloseHandle(held);
    EXPECT_EQ(onDisk(file), "old");
    EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.set"});

    held = holdOpen();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo([held] {
        Sleep(120);
        CloseHandle(held);
    });
    const bool written = files.writeAtomically(utf8(file), "new");
    letGo.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(onDisk(file), "new");
    EXPECT_EQ(folder(), std::set<std::wstring>{L"Veltrum.set"});
}

TEST_F(FilesTest, AFileInAMissingFolderIsRefused) {
    const fs::path file = dir_ / L"missing" / L"Veltrum.set";
    EXPECT_FALSE(files.writeAtomically(utf8(file), "new"));
    EXPECT_TRUE(folder().empty());
}

TEST_F(FilesTest, MissingFilesAndFoldersAreNotFiles) {
    fs::create_directory(dir_ / L"sub");
    std::ofstream(dir_ / L"present", std::ios::binary) << "x";
    EXPECT_TRUE(files.exists(utf8(dir_ / L"present")));
    for (const fs::path& p : {dir_ / L"sub", dir_ / L"absent", dir_ / L"absent" / L"x"}) {
        EXPECT_FALSE(files.exists(utf8(p))) << p;
        EXPECT_EQ(files.read(utf8(p)), std::nullopt) << p;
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
