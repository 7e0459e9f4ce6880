// The global shortcuts of the real program, pressed from outside through SendInput while another
// program's window is in front, and the shortcuts dialog edited as a user edits it.
#include <gtest/gtest.h>

#include "e2e/driver.h"  // windows.h first
#include "e2e/test_printer.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace veltrum::e2e {
namespace {

constexpr wchar_t kDialogCaption[] = L"Nardeko工具";
constexpr Rect kArea{100, 100, 500, 400};

// A key going down or up, as a keyboard sends it.
INPUT keyInput(WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return i;
}

void key(WORD vk, bool up) {
    INPUT i = keyInput(vk, up);
    SendInput(1, &i, sizeof(INPUT));
}

// A chord as a keyboard sends it: the keys pressed in order, released in reverse.
void chord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> in;
    for (int up = 0; up < 2; ++up) {
        std::vector<WORD> order(keys);
        if (up) std::reverse(order.begin(), order.end());
        for (WORD vk : order) in.push_back(keyInput(vk, up != 0));
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    Sleep(50);
}

// A program folder whose settings say the notices were seen and whose user-defined area is
// kArea, the mode selected at start.
struct ProgramFolder {
    explicit ProgramFolder(const std::wstring& name, const std::string& set = {}) : folder(name) {
        folder.write(L"Veltrum.set", "[Display]\r\nDisplayOptions=1\r\n" + set);
        folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
        folder.write(L"Veltrum.cfg",
                     "[Config]\r\nstart=0\r\n[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n");
    }
    RunningProgram& start() {
        program = std::make_unique<RunningProgram>(folder);
        if (!waitFor([&] { return program->trayIconPresent(); }, 15000) || !program->waitIdle()) {
            ADD_FAILURE() << "no tray icon";
        }
        return *program;
    }
    ScratchFolder folder;
    std::unique_ptr<RunningProgram> program;
};

// Another program's window, in front.
struct FrontWindow {
    FrontWindow() {
        hwnd =
            CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600,
                            500, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(hwnd);
        waitFor([&] { return GetForegroundWindow() == hwnd; });
    }
    ~FrontWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
};

bool locked() {
    return waitFor([] { return clipRect() == kArea; });
}
bool unlocked() {
    return waitFor([] { return clipRect() == virtualScreen(); });
}

// The dialog's shortcut editors, top to bottom: toggle, lock, unlock, select area and lock.
std::vector<HWND> editors(HWND dialog) {
    struct Found {
        std::vector<HWND> list;
    } found;
    EnumChildWindows(
        dialog,
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t cls[64];
            GetClassNameW(h, cls, 64);
            if (lstrcmpiW(cls, L"msctls_hotkey32") == 0) {
                reinterpret_cast<Found*>(lp)->list.push_back(h);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    std::sort(found.list.begin(), found.list.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return found.list;
}

// Clicks into an editor and types a chord into it, as the user does.
void typeInto(HWND editor, std::initializer_list<WORD> keys) {
    RECT r;
    GetWindowRect(editor, &r);
    mouseMove({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    mouseButton(true);
    mouseButton(false);
    waitFor([&] { return GetForegroundWindow() == GetAncestor(editor, GA_ROOT); });
    Sleep(100);
    chord(keys);
}

// Red pixels of the note beside a row's editor: right of the editor, as high as it.
bool noteBeside(HWND editor) {
    RECT r;
    GetWindowRect(editor, &r);
    HDC screen = GetDC(nullptr);
    bool red = false;
    for (int y = r.top; y < r.bottom && !red; ++y) {
        for (int x = r.right + 2; x < r.right + 64 && !red; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            red = GetRValue(c) > 200 && GetGValue(c) < 130 && GetBValue(c) < 130;
        }
    }
    ReleaseDC(nullptr, screen);
    return red;
}

TEST(ShortcutsE2E, CtrlAltITogglesTheLockFromAnotherWindowInFront) {
    ProgramFolder s(L"veltrum-hotkey");
    RunningProgram& p = s.start();
    ASSERT_TRUE(p.running());
    FrontWindow front;
    ASSERT_EQ(GetForegroundWindow(), front.hwnd);

    chord({VK_CONTROL, VK_MENU, 'I'});
    EXPECT_TRUE(locked()) << "clip " << clipRect();
    EXPECT_EQ(GetForegroundWindow(), front.hwnd) << "the window in front keeps the keyboard";
    chord({VK_CONTROL, VK_MENU, 'I'});
    EXPECT_TRUE(unlocked()) << "clip " << clipRect();
}

// A key held down repeats; the toggle must act once per press, or the lock ends in whichever
// state the last repeat left it.
TEST(ShortcutsE2E, AHeldToggleShortcutTogglesOncePerPress) {
    ProgramFolder s(L"veltrum-hotkey-held");
    RunningProgram& p = s.start();
    ASSERT_TRUE(p.running());
    FrontWindow front;

    key(VK_CONTROL, false);
    key(VK_MENU, false);
    for (int i = 0; i < 4; ++i) {
        key('I', false);  // the keyboard's repeats
        Sleep(40);
    }
    EXPECT_TRUE(locked()) << "clip " << clipRect();
    Sleep(300);
    EXPECT_EQ(clipRect(), kArea) << "the repeats did not toggle it back";

    key('I', true);
    Sleep(200);
    key('I', false);
    EXPECT_TRUE(unlocked()) << "clip " << clipRect();
    key('I', true);
    key(VK_MENU, true);
    key(VK_CONTROL, true);
}

TEST(ShortcutsE2E, AShortcutChangedInTheDialogWorksAtOnceAndAfterARestart) {
    ProgramFolder s(L"veltrum-hotkey-edit");
    RunningProgram& p = s.start();
    ASSERT_TRUE(p.pickMenuItem(menu::kShortcuts));
    HWND dialog = p.waitWindow(kDialogCaption);
    ASSERT_NE(dialog, nullptr);
    const std::vector<HWND> rows = editors(dialog);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(SendMessageW(rows[0], HKM_GETHOTKEY, 0, 0),
              MAKEWORD('I', HOTKEYF_CONTROL | HOTKEYF_ALT));

    typeInto(rows[0], {VK_CONTROL, VK_MENU, 'K'});
    EXPECT_TRUE(waitFor([&] {
        return SendMessageW(rows[0], HKM_GETHOTKEY, 0, 0) ==
               MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT);
    }));
    HWND ok = childWithText(dialog, L"确定");
    ASSERT_NE(ok, nullptr);
    SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }));
    EXPECT_EQ(s.folder.read(L"Veltrum.set").value_or(""),
              "[Display]\r\nDisplayOptions=1\r\n\r\n[Options]\r\nHotKey1=Ctrl+Alt+K\r\n"
              "HotKey2=\r\nHotKey3=\r\nHotKey4=\r\n");

    {
        FrontWindow front;
        chord({VK_CONTROL, VK_MENU, 'I'});
        Sleep(300);
        EXPECT_EQ(clipRect(), virtualScreen()) << "the old shortcut is released";
        chord({VK_CONTROL, VK_MENU, 'K'});
        EXPECT_TRUE(locked()) << "clip " << clipRect();
        chord({VK_CONTROL, VK_MENU, 'K'});
        EXPECT_TRUE(unlocked()) << "clip " << clipRect();
    }

    ASSERT_TRUE(p.pickMenuItem(menu::kExit));
    ASSERT_EQ(p.waitExit(), 0u);
    s.start();
    FrontWindow front;
    chord({VK_CONTROL, VK_MENU, 'K'});
    EXPECT_TRUE(locked()) << "after a restart: clip " << clipRect();
}

TEST(ShortcutsE2E, AShortcutWorksWhileTheDialogIsOpen) {
    ProgramFolder s(L"veltrum-hotkey-modal");
    RunningProgram& p = s.start();
    ASSERT_TRUE(p.pickMenuItem(menu::kShortcuts));
    HWND dialog = p.waitWindow(kDialogCaption);
    ASSERT_NE(dialog, nullptr);
    SetForegroundWindow(dialog);
    waitFor([&] { return GetForegroundWindow() == dialog; });
    chord({VK_CONTROL, VK_MENU, 'I'});
    EXPECT_TRUE(locked()) << "clip " << clipRect();
    EXPECT_TRUE(IsWindowVisible(dialog));
    const std::vector<HWND> rows = editors(dialog);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(SendMessageW(rows[0], HKM_GETHOTKEY, 0, 0),
              MAKEWORD('I', HOTKEYF_CONTROL | HOTKEYF_ALT))
        << "the press went to the shortcut, not into the editor";
    chord({VK_CONTROL, VK_MENU, 'I'});
    EXPECT_TRUE(unlocked()) << "clip " << clipRect();
}

TEST(ShortcutsE2E, ACombinationAnotherProcessHoldsShowsTheNote) {
    // This process holds the toggle's combination before the program starts.
    HWND holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(RegisterHotKey(holder, 1, MOD_CONTROL | MOD_ALT, 'I'));
    ProgramFolder s(L"veltrum-hotkey-taken", "[Options]\r\nHotKey3=Ctrl+Alt+L\r\n");
    RunningProgram& p = s.start();

    ASSERT_TRUE(p.pickMenuItem(menu::kShortcuts));
    HWND dialog = p.waitWindow(kDialogCaption);
    ASSERT_NE(dialog, nullptr);
    const std::vector<HWND> rows = editors(dialog);
    ASSERT_EQ(rows.size(), 4u);
    Sleep(300);  // painted
    EXPECT_TRUE(noteBeside(rows[0])) << "the toggle's combination is held elsewhere";
    EXPECT_FALSE(noteBeside(rows[1])) << "the lock's works";
    postKey(dialog, VK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }));

    // The press reaches the holder, not the program; the lock shortcut works.
    chord({VK_CONTROL, VK_MENU, 'I'});
    Sleep(300);
    EXPECT_EQ(clipRect(), virtualScreen());
    chord({VK_CONTROL, VK_MENU, 'L'});
    EXPECT_TRUE(locked()) << "clip " << clipRect();
    UnregisterHotKey(holder, 1);
    DestroyWindow(holder);
}

TEST(ShortcutsE2E, PrintingSendsTheEightLinesToThePrinter) {
    testprinter::TestPrinter printer;
    ASSERT_TRUE(printer.ready()) << "test printer, error " << GetLastError();
    ProgramFolder s(L"veltrum-print");
    RunningProgram& p = s.start();
    ASSERT_TRUE(p.pickMenuItem(menu::kShortcuts));
    HWND dialog = p.waitWindow(kDialogCaption);
    ASSERT_NE(dialog, nullptr);
    HWND print = childWithText(dialog, L"打印快捷键");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(IsWindowVisible(print));
    PostMessageW(print, BM_CLICK, 0, 0);

    // The printer setup dialog: OK.
    HWND setup = nullptr;
    ASSERT_TRUE(waitFor([&] { return (setup = dialogBoxOf(p.pid())) != nullptr; }));
    PostMessageW(setup, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

    const std::vector<std::string> lines = testprinter::printedLines(printer.job());
    ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1].rfind("Veltrum Tools - ShortCuts    ( ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].back(), ')');
    EXPECT_EQ(lines[2], std::string(56, '_'));
    EXPECT_EQ(lines[4], "  Ctrl+Alt+I : Lock / Unlock Cursor ");
    EXPECT_EQ(lines[6], "  None : Lock User Defined Area ");
    EXPECT_EQ(lines[7], " ");
    EXPECT_EQ(dialogBoxOf(p.pid()), nullptr) << "no error message";
}

}  // namespace
}  // namespace veltrum::e2e
