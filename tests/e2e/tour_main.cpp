// A short scripted tour of the program for people to look at: start, the tray menu, lock,
// the options dialog, unlock, exit; a screenshot at each step into the folder given.
#include <cstdio>
#include <string>

#include "e2e/driver.h"
#include "e2e/tour_picker.h"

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fwprintf(stderr, L"usage: veltrum_tour OUTPUT-FOLDER\n");
        return 2;
    }
    outDir = argv[1];
    if (!outDir.empty() && outDir.back() != L'\\') outDir += L'\\';

    ScratchFolder folder(L"veltrum-tour");
    folder.write(L"Veltrum.cfg",
                 "[Config]\r\nstart=0\r\n[Xy]\r\nx1=200\r\nx2=900\r\ny1=150\r\ny2=600\r\n");
    RunningProgram program(folder);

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
    program.openMenu(2);  // the lock item selected
    shot(L"tray-menu");
    RunningProgram::key(VK_RETURN);
    waitFor([] { return clipRect() == veltrum::Rect{200, 150, 900, 600}; });
    mouseMove({0, 0});  // held at the area's corner: the padlock shows
    waitFor([&] { return windowAt(program.pid(), {199, 149}) != nullptr; });
    Sleep(500);  // the padlock paints a moment after its window shows
    shot(L"locked-padlock");
    program.pickMenuItem(2);  // unlock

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
        program.pickMenuItem(2);  // unlock
    }

    program.pickMenuItem(3);  // the options
    waitFor([&] { return program.visibleWindow(L"Nardeko工具") != nullptr; });
    shot(L"options");
    PostMessageW(program.visibleWindow(L"Nardeko工具"), WM_CLOSE, 0, 0);

    waitFor([&] { return program.visibleWindow(L"Nardeko工具") == nullptr; });
    tourPicker(program, shot);

    program.pickMenuItem(-1);  // exit
    const bool ended = program.waitExit(10000).has_value();
    return ended ? 0 : 1;
}
