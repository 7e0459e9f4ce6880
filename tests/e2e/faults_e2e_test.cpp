// Faults of a real desktop that the program did not cause, seen from outside: settings files it
// cannot make sense of, two copies started at once, the shell restarting during a lock. Each
// checks that nothing the user had was lost and that the program still answers.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/driver.h"
#include "e2e/picker_steps.h"

#include <wtsapi32.h>

namespace veltrum::e2e {
namespace {

constexpr wchar_t kHintCaption[] = L"Veltrum Tools";
constexpr wchar_t kOptionsCaption[] = L"Nardeko工具";


bool iconShown(RunningProgram& p) {
    return waitFor([&] { return p.trayIconPresent(); }, 20000) && p.waitIdle(20000);
}

// The file's last write time, set back to a day long past so any write shows.
FILETIME ageFile(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    SYSTEMTIME st{2020, 1, 0, 1, 12, 0, 0, 0};
    FILETIME old{};
    SystemTimeToFileTime(&st, &old);
    SetFileTime(h, nullptr, nullptr, &old);
    CloseHandle(h);
    return old;
}

FILETIME writeTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d);
    return d.ftLastWriteTime;
}

bool sameTime(FILETIME a, FILETIME b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

TEST(FaultsE2E, A10MegabyteSettingsFileIsReadAndNotRewritten) {
    QuietProgram f(L"veltrum-big-settings");
    // The program's own values first, then 10 MB of notes with LF line ends: a rewrite would
    // change both the bytes (CRLF) and the time.
    std::string cfg = "[General]\nUnlock=1\n[Config]\nstart=0\n[Xy]\nx1=100\nx2=500\ny1=100\ny2=400\n";
    const std::string note = "; a note another tool left here, line after line after line\n";
    while (cfg.size() < 10u * 1024 * 1024) cfg += note;
    f.folder.write(L"Veltrum.cfg", cfg);
    const FILETIME old = ageFile(f.folder.file(L"Veltrum.cfg"));

    RunningProgram p(f.folder);
    ASSERT_TRUE(iconShown(p));
    // The file's rectangle is the one the lock uses.
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }))
        << "clip " << clipRect();
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); }));

    const auto now = f.folder.read(L"Veltrum.cfg");
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->size(), cfg.size());
    EXPECT_TRUE(*now == cfg) << "the file was rewritten";
    EXPECT_TRUE(sameTime(writeTime(f.folder.file(L"Veltrum.cfg")), old));
}

TEST(FaultsE2E, ABinarySettingsFileReadsAsDefaultsAndIsNotRewritten) {
    QuietProgram f(L"veltrum-binary-settings");
    // Bytes of no text encoding: NULs, stray UTF-8 continuations, control characters.
    std::string bin;
    uint32_t x = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        x = x * 1103515245u + 12345u;
        bin += static_cast<char>(x >> 24);
    }
    f.folder.write(L"Veltrum.set", bin);
    const FILETIME old = ageFile(f.folder.file(L"Veltrum.set"));

    RunningProgram p(f.folder);
    // [Display] DisplayOptions reads as its default: the unlock hint shows, as on a first start.
    HWND hint = p.waitWindow(kHintCaption, 20000);
    ASSERT_NE(hint, nullptr);
    // Closed from its title bar: the hint stores nothing (its OK would store the box).
    PostMessageW(hint, WM_CLOSE, 0, 0);
    ASSERT_TRUE(iconShown(p));
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));  // the default mode: monitor 1, the whole screen
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); }));
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(p.running());

    EXPECT_TRUE(f.folder.read(L"Veltrum.set") == bin) << "the file was rewritten";
    EXPECT_TRUE(sameTime(writeTime(f.folder.file(L"Veltrum.set")), old));
}

TEST(FaultsE2E, TwoCopiesStartedAtTheSameMomentLeaveExactlyOneRunning) {
    QuietProgram f(L"veltrum-two-at-once");
    // The first copy puts Veltrum.exe in the folder; the second starts the same file at once.
    RunningProgram a(f.folder);
    RunningProgram b(f.folder);
    ASSERT_TRUE(a.pid() != 0 && b.pid() != 0);
    EXPECT_TRUE(waitFor([&] { return a.running() + b.running() == 1; }, 20000))
        << "running: " << a.running() << b.running();
    RunningProgram& left = a.running() ? a : b;
    EXPECT_TRUE(iconShown(left));
    EXPECT_EQ(a.running() + b.running(), 1);
    // The one left answers: its lock works.
    ASSERT_TRUE(left.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); }));
    ASSERT_TRUE(left.pickMenuItem(menu::kLock));
}

TEST(FaultsE2E, TheShellRestartingDuringALockGetsTheIconBackAndTheLockHolds) {
    QuietProgram f(L"veltrum-shell-restart");
    f.folder.write(L"Veltrum.cfg",
                   "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
    RunningProgram p(f.folder);
    ASSERT_TRUE(iconShown(p));
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    ASSERT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }));

    // The shell goes away with every icon and comes back: it broadcasts "TaskbarCreated".
    p.dropTrayIcon();
    ASSERT_FALSE(p.trayIconPresent());
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    EXPECT_TRUE(waitFor([&] { return p.trayIconPresent(); }));
    EXPECT_EQ(clipRect(), (Rect{100, 100, 500, 400}));
    // Another program drops the clip meanwhile: the lock still puts it back.
    ClipCursor(nullptr);
    EXPECT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }));
    // And the menu from the new icon ends it.
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); }));
}

// Options, "选择应用", the first row of the picker, "Windows应用", OK, then lock from the menu.
testing::AssertionResult lockToFirstListedWindow(RunningProgram& p) {
    const auto failed = [](const char* step) { return testing::AssertionFailure() << step; };
    if (!p.pickMenuItem(menu::kOptions)) return failed("the options item");
    HWND dialog = p.waitWindow(kOptionsCaption);
    if (!dialog) return failed("the options dialog");
    HWND picker = openPicker(p, dialog);
    if (!picker) return failed("the picker");
    if (!chooseFirstRow(picker)) return failed("the click on the row");
    HWND rb3 = childWithText(dialog, L"Windows应用");
    HWND ok = childWithText(dialog, L"确定");
    if (!rb3 || !ok) return failed("the mode's button");
    SendMessageW(rb3, BM_CLICK, 0, 0);
    PostMessageW(ok, BM_CLICK, 0, 0);
    if (!waitFor([&] { return !IsWindowVisible(dialog); })) return failed("OK");
    if (!p.pickMenuItem(menu::kLock)) return failed("the lock item");
    return testing::AssertionSuccess();
}

TEST(FaultsE2E, TheSessionLockedDuringALockFreesTheCursorUntilItIsUnlocked) {
    QuietProgram f(L"veltrum-session-lock");
    f.folder.write(L"Veltrum.cfg",
                   "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
    RunningProgram p(f.folder);
    ASSERT_TRUE(iconShown(p));
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    ASSERT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }));

    // Wine never locks a session: the system's notice is sent as the system sends it.
    const DWORD session = WTSGetActiveConsoleSessionId();
    SendMessageW(p.trayHost(), WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, session);
    EXPECT_EQ(clipRect(), virtualScreen()) << "the cursor is free on the lock screen";
    Sleep(500);  // several ticks of the lock meanwhile
    EXPECT_EQ(clipRect(), virtualScreen()) << "a tick confined the cursor on the lock screen";

    SendMessageW(p.trayHost(), WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, session);
    EXPECT_TRUE(waitFor([] { return clipRect() == Rect{100, 100, 500, 400}; }))
        << "clip " << clipRect();
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); }));
}

TEST(FaultsE2E, TheLockedToWindowHangingKeepsItsLastRectangleAndTheMenuStillOpens) {
    // ")" sorts before digits and letters: the first row.
    AppWindows target(L")) stalling target", Rect{300, 200, 900, 650});
    QuietProgram f(L"veltrum-target-hangs");
    RunningProgram p(f.folder);
    ASSERT_TRUE(iconShown(p));
    ASSERT_TRUE(lockToFirstListedWindow(p));
    const Rect held = target.rect();
    ASSERT_TRUE(waitFor([&] { return clipRect() == held; })) << "clip " << clipRect();

    target.hang();
    Sleep(300);  // several ticks with the target taking no message
    ClipCursor(nullptr);  // and another program drops the clip meanwhile
    EXPECT_TRUE(waitFor([&] { return clipRect() == held; })) << "clip " << clipRect();
    EXPECT_TRUE(p.running());

    // The program still answers: its menu opens, and its lock item ends the lock.
    ASSERT_TRUE(p.pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
}

// Many visible windows of the driver's own, each with its own title.
std::vector<AppWindows::Place> manyPlaces(int count) {
    std::vector<AppWindows::Place> places;
    for (int i = 0; i < count; ++i) {
        const int x = 700 + i % 50, y = 500 + i % 40;
        places.push_back({L"many " + std::to_wstring(i), Rect{x, y, x + 160, y + 90}});
    }
    return places;
}

TEST(FaultsE2E, SixHundredVisibleWindowsStillLetThePickerBuildItsListAndAnswer) {
    AppWindows many(manyPlaces(600));
    ASSERT_EQ(many.count(), 600);
    QuietProgram f(L"veltrum-many-windows");
    RunningProgram p(f.folder);
    ASSERT_TRUE(iconShown(p));
    ASSERT_TRUE(p.pickMenuItem(menu::kOptions));
    HWND dialog = p.waitWindow(kOptionsCaption);
    ASSERT_NE(dialog, nullptr);
    HWND picker = openPicker(p, dialog, 40000);
    ASSERT_NE(picker, nullptr) << "the picker shows with its list built";
    // Which 501 of them are listed is the window table's own test; here the program answers.

    // It still answers: Esc, pressed again if need be, closes it.
    EXPECT_TRUE(waitFor([&] {
        postKey(picker, VK_ESCAPE);
        Sleep(100);
        return !IsWindowVisible(picker);
    }, 20000)) << "Esc closes it";
    EXPECT_TRUE(p.running());
}

}  // namespace
}  // namespace veltrum::e2e
