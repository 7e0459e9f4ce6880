// The tour's steps for the window picker: two application windows of the tour's own, the
// options dialog's "选择应用", the picker with its rows, a row's locate frame, the choice shown
// in the options dialog.
#include "e2e/tour_picker.h"

#include "e2e/picker_steps.h"

#include <atomic>
#include <thread>

namespace veltrum::e2e {

namespace {

constexpr wchar_t kCaption[] = L"Nardeko工具";

}  // namespace

void tourPicker(RunningProgram& program, void (*shot)(const wchar_t*)) {
    AppWindows windows({{L"Quarterly report - Editor", Rect{120, 420, 820, 870}},
                        {L"Budget 2027 - Sheets", Rect{1000, 160, 1760, 680}}});
    program.pickMenuItem(menu::kOptions);
    HWND dialog = program.waitWindow(kCaption);
    if (!dialog) return;
    HWND picker = openPicker(program, dialog);
    if (!picker) return;
    shot(L"picker");

    // The first row's locate button: the frame overlay outlines its window for a second.
    clickClient(picker, {1 + 645 + 15, 33 + 12 + 12});
    shot(L"picker-locate");
    Sleep(1200);

    chooseFirstRow(picker);
    Sleep(300);
    shot(L"options-application");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    waitFor([&] { return !IsWindowVisible(dialog); });
}

}  // namespace veltrum::e2e
