// The picker's window list, icons and folder view against the real system (run under Wine): a
// window of the test's own is found with its title, class, process, path and state; icons come
// from windows of this process (another process's WM_GETICON does not answer under Wine).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "shared/row_icon.h"
#include "shared/window_table.h"
#include "platform/win32/handles.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_window_list.h"
#include "platform/win32/win32_windows.h"
#include "support/test_window_class.h"

namespace veltrum::win32 {
namespace {

constexpr const wchar_t* kClass = L"VeltrumListTestWindow";

std::string ownExePath() {
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return toUtf8(buffer);
}

class WindowListTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::registerTestClass({kClass}); }
    HWND create(const wchar_t* title, const Rect& r, int show = SW_SHOWNOACTIVATE) {
        HWND hwnd = CreateWindowExW(0, kClass, title, WS_OVERLAPPEDWINDOW, r.left, r.top, r.width(),
                                    r.height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (hwnd) ShowWindow(hwnd, show);
        made_.push_back(hwnd);
        return hwnd;
    }
    void TearDown() override {
        for (HWND h : made_) {
            if (h && IsWindow(h)) DestroyWindow(h);
        }
    }

    Win32WindowList list;
    Win32Windows windows;
    Win32Icons icons;
    std::vector<HWND> made_;
};

TEST_F(WindowListTest, EnumerationFindsOurWindowWithItsTextsProcessPathAndState) {
    const HWND hwnd = create(L"记事本 — Veltrum list test", {100, 120, 700, 520});
    ASSERT_NE(hwnd, nullptr);
    const WindowHandle w = toHandle(hwnd);

    const auto all = list.topLevelWindows();
    EXPECT_NE(std::find(all.begin(), all.end(), w), all.end());
    EXPECT_EQ(list.windowTitle(w), "记事本 — Veltrum list test");
    EXPECT_EQ(list.windowClass(w), "VeltrumListTestWindow");
    EXPECT_EQ(list.windowProcessId(w), GetCurrentProcessId());
    EXPECT_FALSE(list.isCloaked(w)) << "Wine cloaks nothing";
    EXPECT_EQ(list.ownProcessId(), GetCurrentProcessId());
    EXPECT_EQ(windowProcessPath(w, list, windows), ownExePath());
    EXPECT_EQ(windowStateText(w, list, windows), "Normal ( 100, 120, 700, 520 )");
    EXPECT_TRUE(list.canProbe());
    EXPECT_EQ(probeWindow(w, list, windows), (Size{600, 400}));

    // In the table, with the full title; offered to nobody, being a window of ours.
    const WindowTable t = collectWindows(list, windows);
    bool found = false;
    for (int i = 0; i < t.listed(); ++i) {
        if (t.slots[i].handleText != std::to_string(static_cast<int32_t>(w))) continue;
        found = true;
        EXPECT_EQ(t.slots[i].title, "记事本 — Veltrum list test");
        EXPECT_EQ(t.slots[i].className, "VeltrumListTestWindow");
        EXPECT_EQ(t.slots[i].processText, std::to_string(GetCurrentProcessId()));
    }
    EXPECT_TRUE(found);

    ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_EQ(windowStateText(w, list, windows), "Minimized");
    DestroyWindow(hwnd);
    EXPECT_EQ(list.windowTitle(w), "");
    EXPECT_EQ(windowProcessPath(w, list, windows), "");
}

TEST_F(WindowListTest, MaximisedWindowsStateNamesItsRectangle) {
    const HWND hwnd = create(L"Veltrum maximised", {10, 10, 300, 300}, SW_SHOWMAXIMIZED);
    ASSERT_NE(hwnd, nullptr);
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(windowStateText(toHandle(hwnd), list, windows),
              "Maximized ( " + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
                  std::to_string(r.right) + ", " + std::to_string(r.bottom) + " )");
}

// Another process, opened with the limited query right only (what an elevated one grants).
TEST_F(WindowListTest, TheExecutableOfAnotherProcess) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring exe = std::wstring(system) + L"\\notepad.exe";
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    const std::string path = list.processImagePath(pi.dwProcessId);
    // Its start, which with its id names the process: the system's creation time, and not this
    // process's.
    FILETIME created{}, exited{}, kernel{}, user{};
    ASSERT_TRUE(GetProcessTimes(pi.hProcess, &created, &exited, &kernel, &user));
    const uint64_t started = (uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
    EXPECT_NE(started, 0u);
    EXPECT_EQ(list.processStartTime(pi.dwProcessId), started);
    EXPECT_NE(list.processStartTime(GetCurrentProcessId()), 0u);
    EXPECT_NE(list.processStartTime(GetCurrentProcessId()), started);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(CompareStringOrdinal(toWide(path).c_str(), -1, exe.c_str(), -1, TRUE), CSTR_EQUAL)
        << path;
}

// --- a Store app: a frame window holding a content window of another process ---

constexpr const wchar_t* kFrameClass = L"ApplicationFrameWindow";
constexpr const wchar_t* kContentClass = L"Windows.UI.Core.CoreWindow";
constexpr const wchar_t* kFrameVariable = L"VELTRUM_TEST_FRAME";


// Run only as the helper process of the test below: puts a content window into the frame named
// by the environment and keeps it there until it is closed (or the frame is gone).
TEST(StoreAppContent, DISABLED_LivesInTheFrame) {
    wchar_t text[32] = {};
    ASSERT_GT(GetEnvironmentVariableW(kFrameVariable, text, 32), 0u);
    const HWND frame = reinterpret_cast<HWND>(static_cast<uintptr_t>(wcstoull(text, nullptr, 10)));
    test::registerTestClass({kContentClass});
    const HWND content = CreateWindowExW(0, kContentClass, L"Calculator", WS_CHILD | WS_VISIBLE, 0, 0,
                                         200, 100, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(content, nullptr);
    const ULONGLONG end = GetTickCount64() + 30000;
    MSG msg;
    while (IsWindow(content) && IsWindow(frame) && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

TEST_F(WindowListTest, AStoreAppsFrameIsListedByItsTitleWithTheProcessOfItsContent) {
    test::registerTestClass({kFrameClass});
    const HWND frame =
        CreateWindowExW(0, kFrameClass, L"Calculator", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 400,
                        500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    made_.push_back(frame);
    const WindowHandle w = toHandle(frame);
    EXPECT_EQ(windowProgramProcessId(w, list), GetCurrentProcessId()) << "no content yet";

    SetEnvironmentVariableW(kFrameVariable, std::to_wstring(reinterpret_cast<uintptr_t>(frame)).c_str());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_brief=1 --gtest_also_run_disabled_tests --gtest_filter=StoreAppContent.*";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    SetEnvironmentVariableW(kFrameVariable, nullptr);
    HWND content = nullptr;
    for (const ULONGLONG end = GetTickCount64() + 20000; !content && GetTickCount64() < end;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        content = FindWindowExW(frame, nullptr, kContentClass, nullptr);
        if (!content) Sleep(20);
    }
    ASSERT_NE(content, nullptr) << "the helper put no content window into the frame";

    EXPECT_EQ(list.childWindow(w, "Windows.UI.Core.CoreWindow"), toHandle(content));
    EXPECT_EQ(list.windowProcessId(w), GetCurrentProcessId());
    EXPECT_EQ(list.windowProcessId(toHandle(content)), pi.dwProcessId)
        << "the content window belongs to the helper process";
    EXPECT_EQ(windowProgramProcessId(w, list), pi.dwProcessId);
    EXPECT_EQ(windowProcessPath(w, list, windows), list.processImagePath(pi.dwProcessId));
    EXPECT_EQ(list.childWindow(w, "VeltrumListTestWindow"), 0u);

    // Listed once, by the frame's title; the content is no top-level window.
    const WindowTable t = collectWindows(list, windows);
    int frames = 0, contents = 0;
    for (int i = 0; i < t.listed(); ++i) {
        frames += t.slots[i].handleText == std::to_string(static_cast<int32_t>(w));
        contents += t.slots[i].handleText == std::to_string(static_cast<int32_t>(toHandle(content)));
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(contents, 0);
    EXPECT_EQ(list.windowTitle(w), "Calculator");

    // The content closed and its process ended: the frame is its own process's again.
    PostMessageW(content, WM_CLOSE, 0, 0);
    for (const ULONGLONG end = GetTickCount64() + 20000;
         WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT && GetTickCount64() < end;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 2);
    DWORD exitCode = 1;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(exitCode, 0u) << "the helper's own checks";
    EXPECT_EQ(list.childWindow(w, "Windows.UI.Core.CoreWindow"), 0u);
    EXPECT_EQ(windowProgramProcessId(w, list), GetCurrentProcessId());
}

TEST_F(WindowListTest, AProcessThatCannotBeOpenedHasNoPath) {
    EXPECT_EQ(list.processImagePath(0xFFFFFFFCu), "");
    EXPECT_EQ(list.processImagePath(WindowList::kNoProcess), "");
    EXPECT_EQ(list.processStartTime(0xFFFFFFFCu), 0u);
    EXPECT_EQ(list.processStartTime(WindowList::kNoProcess), 0u);
}

TEST_F(WindowListTest, TheLocaleOrderIgnoresCasePutsPunctuationBeforeDigitsBeforeLetters) {
    const struct {
        const char* a;
        const char* b;
    } lessThan[] = {
        {"Same=100", "Same=99"}, {"=5", "1abc"}, {"1abc", "abc"},   {"apple=1", "Banana=1"},
        {"*x", "0x"},            {"ABC=1", "abd=1"}, {"abc=2", "ABC=3"},
    };
    for (const auto& c : lessThan) {
        EXPECT_LT(list.compareText(c.a, c.b), 0) << c.a << " < " << c.b;
        EXPECT_GT(list.compareText(c.b, c.a), 0) << c.b << " > " << c.a;
        EXPECT_LT(compareSortKeys(c.a, c.b), 0) << "the portable order agrees: " << c.a;
    }
    EXPECT_EQ(list.compareText("Abc", "aBC"), 0);
}

// An icon of one colour, size x size.
HICON solidIcon(int size, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP colourBits = CreateCompatibleBitmap(screen, size, size);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, colourBits);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colourBits};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colourBits);
    return icon;
}

TEST_F(WindowListTest, AWindowsLargeIconIsDrawnAtItsOwnSize) {
    const struct {
        int size;
        int blue;  // pixels of the icon's colour on the 32 x 32 row picture
    } cases[] = {{32, 32 * 32}, {16, 16 * 16}, {48, 32 * 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const HWND hwnd = create(L"Veltrum icon test", {50, 50, 350, 250});
        HICON icon = solidIcon(c.size, RGB(0, 0, 255));
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        const auto picture = icons.windowIcon(toHandle(hwnd));
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->size, (Size{c.size, c.size}));
        const RowPicture row = rowIcon(toHandle(hwnd), icons, list, windows);
        EXPECT_TRUE(row.hasIcon);
        const auto blue = std::count(row.picture.pixels().begin(), row.picture.pixels().end(),
                                     0xFF0000FFu);
        EXPECT_EQ(blue, c.blue);
        DestroyWindow(hwnd);
        DestroyIcon(icon);
    }
}

TEST_F(WindowListTest, AWindowWithoutIconGivesNone) {
    const HWND hwnd = create(L"Veltrum no icon", {50, 50, 350, 250});
    EXPECT_FALSE(icons.windowIcon(toHandle(hwnd)).has_value());
}

// A window that sets no icon of its own (or whose answer the system filters, as for an elevated
// program) shows its class's large icon, or else its small one.
TEST_F(WindowListTest, AWindowWithoutAnIconOfItsOwnShowsItsClasssIcon) {
    const struct {
        const wchar_t* className;
        bool large;
    } cases[] = {{L"VeltrumLargeClassIcon", true}, {L"VeltrumSmallClassIcon", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.large ? "large" : "small");
        HICON icon = solidIcon(c.large ? 32 : 16, RGB(0, 0, 255));
        test::TestWindowClass wc{c.className};
        (c.large ? wc.icon : wc.smallIcon) = icon;
        ASSERT_NE(test::registerTestClass(wc), nullptr);
        HWND hwnd = CreateWindowExW(0, c.className, L"Veltrum class icon", WS_OVERLAPPEDWINDOW, 50,
                                    50, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hwnd, nullptr);
        const auto picture = icons.windowIcon(toHandle(hwnd));
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(std::count(picture->pixels.begin(), picture->pixels.end(), 0xFF0000FFu),
                  c.large ? 32 * 32 : 16 * 16);
        DestroyWindow(hwnd);
        UnregisterClassW(c.className, GetModuleHandleW(nullptr));
        DestroyIcon(icon);
    }
}

// A window whose thread stops taking messages: the icon request is not waited for, and the
// window counts as having no icon even when its class has one.
TEST_F(WindowListTest, AHungWindowIsNotWaitedFor) {
    std::atomic<HWND> hung{nullptr};
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HICON classIcon = solidIcon(32, RGB(0, 0, 255));
    test::registerTestClass({.name = L"VeltrumHungWithIcon", .icon = classIcon});
    std::thread t([&] {
        HWND h = CreateWindowExW(0, L"VeltrumHungWithIcon", L"Veltrum hung", WS_OVERLAPPEDWINDOW, 0, 0,
                                 200, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        hung = h;
        WaitForSingleObject(release, 10000);  // pumps nothing meanwhile
        DestroyWindow(h);
    });
    while (!hung) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(icons.windowIcon(toHandle(hung)).has_value());
    SetEvent(release);
    t.join();
    CloseHandle(release);
    UnregisterClassW(L"VeltrumHungWithIcon", GetModuleHandleW(nullptr));
    DestroyIcon(classIcon);
}

TEST_F(WindowListTest, TheFirstIconOfAnExecutable) {
    const std::string dir = ownExePath().substr(0, ownExePath().find_last_of('\\') + 1);
    const auto icon = icons.fileIcon(dir + "Veltrum.exe");
    ASSERT_TRUE(icon.has_value()) << "the program's own padlock";
    EXPECT_EQ(icon->size, icons.standardIconSize());
    const auto picture = executableIcon(dir + "Veltrum.exe", icons);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 32);
    EXPECT_FALSE(icons.fileIcon(dir + "no such file.exe").has_value());
}

// The explorer windows open now.
std::vector<HWND> explorerWindows() {
    std::vector<HWND> found;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        GetClassNameW(h, cls, 64);
        // Windows' folder windows, and Wine's.
        const std::wstring c = cls;
        if (IsWindowVisible(h) &&
            (c == L"CabinetWClass" || c == L"ExploreWClass" || c == L"ExplorerWClass")) {
            found.push_back(h);
        }
    }
    return found;
}

TEST(FolderView, ShowsTheFolderOfAFileInTheShellsOwnWindow) {
    const size_t before = explorerWindows().size();
    Win32FolderView folders;
    EXPECT_TRUE(folders.showInFolder(ownExePath()));
    const auto end = GetTickCount64() + 10000;
    std::vector<HWND> now;
    while ((now = explorerWindows()).size() <= before && GetTickCount64() < end) Sleep(50);
    EXPECT_GT(now.size(), before) << "a folder window opened";
    // Captioned with the name of the folder that holds the file.
    const std::string exe = ownExePath();
    const std::string dir = exe.substr(0, exe.find_last_of('\\'));
    const std::string folderName = dir.substr(dir.find_last_of('\\') + 1);
    bool named = false;
    for (HWND h : now) {
        wchar_t title[260] = {};
        InternalGetWindowText(h, title, 260);
        named = named || toUtf8(title) == folderName;
    }
    EXPECT_TRUE(named) << folderName;
    for (HWND h : now) PostMessageW(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(folders.showInFolder("C:\\no such folder\\nothing.exe"));
}

}  // namespace
}  // namespace veltrum::win32
