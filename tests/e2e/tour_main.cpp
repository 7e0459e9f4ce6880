// A short scripted tour of the program for people to look at: start, the tray menu, lock,
// the options dialog, unlock, exit; a screenshot at each step into the folder given.
#include <cstdio>
#include <string>

#include "e2e/driver.h"

using namespace veltrum::e2e;

namespace {

std::wstring outDir;
int shots = 0;

void shot(const wchar_t* name) {
    Sleep(300);  // let the last show or hide reach the screen
    wchar_t file[64];
    swprintf(file, 64, L"%02d-%ls.bmp", ++shots, name);
    const std::wstring path = outDir + file;
    if (saveScreenshot(path)) wprintf(L"%ls\n", path.c_str());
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
    if (!waitFor([&] { return program.trayIconPresent(); }, 20000)) {
        fwprintf(stderr, L"tour: the tray icon did not appear\n");
        return 1;
    }
    shot(L"tray-icon");

    program.openMenu(2);  // the lock item selected
    shot(L"tray-menu");
    RunningProgram::key(VK_RETURN);
    waitFor([] { return clipRect() == veltrum::Rect{200, 150, 900, 600}; });
    SetCursorPos(210, 160);
    shot(L"locked");

    program.pickMenuItem(3);  // the options
    waitFor([&] { return program.visibleWindow(L"Nardeko工具") != nullptr; });
    shot(L"options");
    PostMessageW(program.visibleWindow(L"Nardeko工具"), WM_CLOSE, 0, 0);

    program.pickMenuItem(-1);  // exit
    const bool ended = program.waitExit(10000).has_value();
    shot(L"after-exit");
    return ended ? 0 : 1;
}
