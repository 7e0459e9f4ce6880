// A short scripted tour of the program for people to look at: start, the tray menu, lock (the
// edge indicator framing the area), the options dialog, unlock, the advanced options with two
// auto-lock rules and every setting, the monitor details, the about window, the maker's
// products, exit; a screenshot at each step into the folder given. With "en" after the folder,
// the English interface instead: the tray menu, the options dialog, the picker, the shortcuts
// dialog and the advanced options.
#include "win/loopback_http.h"  // winsock before windows.h

#include <cstdio>
#include <string>

#include "e2e/driver.h"
#include "e2e/picker_steps.h"
#include "e2e/tour_picker.h"
#include "e2e/tour_installer.h"

using namespace veltrum::e2e;

namespace {

std::wstring outDir;
int shots = 0;

// Asks the script around the tour for a picture of the X screen (menus included, which a
// capture of the desktop window does not show) and waits until it is there.
void shot(const wchar_t* name) {
    Sleep(300);  // let the last show or hide reach the screen
    wchar_t file[64];
    swprintf(file, 64, L"%02d-%ls.png", ++shots, name);
    wprintf(L"shot %ls\n", file);
    fflush(stdout);
    const std::wstring path = outDir + file;
    waitFor([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000);
    Sleep(200);
}

// The English windows: a copy whose Veltrum.set chooses English, its notices seen.
int englishTour() {
    ScratchFolder folder(L"veltrum-tour-en");
    folder.write(L"Veltrumag.cfg", "[Options]\r\noptIkonAgain=1\r\n");
    folder.write(L"Veltrum.set",
                 "[Display]\r\nDisplayOptions=1\r\n[Options]\r\nHotKey2=Ctrl+Alt+A\r\n"
                 "[AutoLock]\r\nCount=1\r\nProgram1=C:\\windows\\system32\\notepad.exe\r\n"
                 "Area1=2\r\nWhen1=0\r\n[Advanced]\r\nLanguage=en\r\n");
    RunningProgram program(folder);
    if (!waitFor([&] { return program.trayIconPresent(); }, 20000) || !program.waitIdle()) {
        fwprintf(stderr, L"tour: the tray icon did not appear\n");
        return 1;
    }
    constexpr wchar_t kTitle[] = L"Veltrum Tools";
    mouseMove({12, 31});
    program.openMenu(menu::kAdvanced);
    shot(L"tray-menu");
    RunningProgram::key(VK_ESCAPE);
    Sleep(300);

    program.pickMenuItem(menu::kOptions);
    if (HWND dialog = program.waitWindow(kTitle)) {
        shot(L"options");
        // The picker, over the dialog, once its list is built.
        if (HWND choose = childWithText(dialog, L"Choose App...")) {
            PostMessageW(choose, BM_CLICK, 0, 0);
            HWND picker = nullptr;
            waitFor([&] {
                for (HWND h : visibleWindows(program.pid(), kTitle)) {
                    if (h != dialog && childWithText(h, L"Close")) picker = h;
                }
                return picker != nullptr;
            });
            if (picker) {
                Sleep(500);
                shot(L"picker");
                PostMessageW(picker, WM_CLOSE, 0, 0);
                waitFor([&] { return !IsWindowVisible(picker); });
            }
        }
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        waitFor([&] { return program.visibleWindow(kTitle) == nullptr; });
    }

    program.pickMenuItem(menu::kShortcuts);
    if (HWND shortcuts = program.waitWindow(kTitle)) {
        shot(L"shortcuts");
        postKey(shortcuts, VK_ESCAPE);
        waitFor([&] { return program.visibleWindow(kTitle) == nullptr; });
    }

    program.pickMenuItem(menu::kAdvanced);
    if (HWND advanced = program.waitWindow(L"Advanced Options")) {
        shot(L"advanced");
        PostMessageW(advanced, WM_CLOSE, 0, 0);
        waitFor([&] { return !IsWindowVisible(advanced); });
    }

    program.pickMenuItem(menu::kExit);
    return program.waitExit(10000).has_value() ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fwprintf(stderr, L"usage: veltrum_tour OUTPUT-FOLDER\n");
        return 2;
    }
    outDir = argv[1];
    if (!outDir.empty() && outDir.back() != L'\\') outDir += L'\\';
    if (argc >= 3 && std::wstring(argv[2]) == L"en") return englishTour();

    ScratchFolder folder(L"veltrum-tour");
    folder.write(L"Veltrum.cfg",
                 "[Config]\r\nstart=0\r\n[Xy]\r\nx1=200\r\nx2=900\r\ny1=150\r\ny2=600\r\n");
    // A shortcut for select area and lock too, so that the menu shows both items' shortcuts.
    // One auto-lock rule too, for Wine's notepad, so that the advanced options show a list. The
    // edge indicator on: the first lock shows its frame around the area.
    folder.write(L"Veltrum.set",
                 "[Options]\r\nHotKey2=Ctrl+Alt+A\r\n[AutoLock]\r\nCount=1\r\n"
                 "Program1=C:\\windows\\system32\\notepad.exe\r\nArea1=2\r\nWhen1=0\r\n"
                 "[Advanced]\r\nIndicator=1\r\n");
    // The maker's web site, on the loopback address: a copy of the program built for it
    // downloads three products at its start.
    veltrum::test::LoopbackHttp site(VELTRUM_TEST_SITE_PORT);
    site.answer(200,
                "[img]\r\ns1=1\r\ns2=1\r\ns3=1\r\n"
                "[title]\r\nN1=Veltrum Tools\r\nN2=Pemberlo Notes\r\nN3=Pemberlo Clock\r\n"
                "[txt]\r\nT1=Keeps the mouse cursor inside an area, a monitor or a window.\r\n"
                "T2=Small notes that stay on the desktop, saved as you type.\r\n"
                "T3=A clock in the notification area with the time of other cities.\r\n"
                "[link]\r\nL1=https://pemberlo.example/veltrum\r\n"
                "L2=https://pemberlo.example/notes\r\nL3=https://pemberlo.example/clock\r\n");
    const std::wstring built = builtExecutable();
    RunningProgram program(folder, site.listening()
                                       ? built.substr(0, built.find_last_of(L"\\/") + 1) +
                                             L"VeltrumSiteTest.exe"
                                       : built);

    // A first start: the unlock hint, then the first-run notice.
    if (HWND hint = program.waitWindow(L"Veltrum Tools", 20000)) {
        shot(L"unlock-hint");
        postKey(hint, VK_RETURN);
    }
    if (HWND notice = program.waitWindow(L"Nardeko工具")) {
        shot(L"first-run-notice");
        postKey(notice, VK_ESCAPE);
    }
    if (!waitFor([&] { return program.trayIconPresent(); }, 20000) || !program.waitIdle()) {
        fwprintf(stderr, L"tour: the tray icon did not appear\n");
        return 1;
    }
    shot(L"tray-icon");

    mouseMove({12, 31});  // over the icon, where a user opens the menu
    program.openMenu(menu::kLock);  // the lock item selected
    shot(L"tray-menu");
    RunningProgram::key(VK_RETURN);
    waitFor([] { return clipRect() == veltrum::Rect{200, 150, 900, 600}; });
    mouseMove({0, 0});  // held at the area's corner: the padlock shows
    waitFor([&] { return windowAt(program.pid(), {199, 149}) != nullptr; });
    Sleep(500);  // the padlock paints a moment after its window shows
    shot(L"locked-padlock-and-frame");
    program.pickMenuItem(menu::kLock);  // unlock

    program.clickTrayIcon();  // select area and lock: a frame being drawn
    if (program.waitWindow(L"选定区域")) {
        Sleep(300);
        mouseMove({300, 250});
        mouseButton(true);
        mouseMove({700, 500});
        mouseMove({1100, 700});
        shot(L"area-selection");
        mouseButton(false);
        waitFor([] { return clipRect() == veltrum::Rect{300, 250, 1100, 700}; });
        program.pickMenuItem(menu::kLock);  // unlock
    }

    program.pickMenuItem(menu::kOptions);
    waitFor([&] { return program.visibleWindow(L"Nardeko工具") != nullptr; });
    shot(L"options");
    PostMessageW(program.visibleWindow(L"Nardeko工具"), WM_CLOSE, 0, 0);

    waitFor([&] { return program.visibleWindow(L"Nardeko工具") == nullptr; });
    tourPicker(program, shot);

    // The shortcuts dialog.
    waitFor([&] { return program.visibleWindow(L"Nardeko工具") == nullptr; });
    program.pickMenuItem(menu::kShortcuts);
    if (HWND shortcuts = program.waitWindow(L"Nardeko工具")) {
        shot(L"shortcuts");
        postKey(shortcuts, VK_ESCAPE);
        waitFor([&] { return program.visibleWindow(L"Nardeko工具") == nullptr; });
    }

    tourAdvanced(program, shot);

    program.pickMenuItem(menu::kMonitorDetails);  // placed at (590, 285)
    if (waitFor([&] { return windowAt(program.pid(), {590, 285}) != nullptr; })) {
        shot(L"monitor-details");
        PostMessageW(windowAt(program.pid(), {590, 285}), WM_CLOSE, 0, 0);
    }

    program.pickMenuItem(menu::kAbout);
    if (HWND about = program.waitWindow(L"关于")) {
        shot(L"about");
        PostMessageW(about, WM_CLOSE, 0, 0);
    }

    waitFor([&] { return folder.read(L"oaps.dat").has_value(); });
    program.pickMenuItem(menu::kProducts);
    if (HWND products = program.waitWindow(L"Pemberlo软件")) {
        shot(L"products");
        PostMessageW(products, WM_CLOSE, 0, 0);
    }

    program.pickMenuItem(menu::kExit);
    const bool ended = program.waitExit(10000).has_value();
    // The installer's screens and the uninstaller's.
    tourInstaller(shot);
    return ended ? 0 : 1;
}
