// The tour's steps for the window picker: two application windows of the tour's own, the
// options dialog's "选择应用", the picker with its rows, a row's locate frame, the choice shown
// in the options dialog; then the advanced options' "添加…", the rules list and every setting.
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

void tourAdvanced(RunningProgram& program, void (*shot)(const wchar_t*)) {
    AppWindows windows(L")) Racing 2027", Rect{200, 160, 1000, 760});
    program.pickMenuItem(menu::kAdvanced);
    HWND window = program.waitWindow(L"高级选项");
    if (!window) return;
    shot(L"advanced-one-rule");
    HWND picker = openPicker(program, window, 10000, L"添加…");
    if (!picker) return;
    chooseFirstRow(picker);
    if (HWND client = childWithText(window, L"客户区")) SendMessageW(client, BM_CLICK, 0, 0);
    Sleep(300);
    shot(L"advanced-two-rules");

    // Every setting below the rules: the client area, the locked icon and the edge indicator (on
    // already) with the indicator now green, Scroll Lock to hold, monitor 1.
    const wchar_t* const boxes[] = {L"Windows应用模式锁定到窗口的客户区（不含标题栏和边框）",
                                    L"显示器 1"};
    for (const wchar_t* caption : boxes) {
        if (HWND box = childWithText(window, caption)) SendMessageW(box, BM_CLICK, 0, 0);
    }
    if (HWND color = childWithText(window, L"颜色")) program.pickFromButtonMenu(color, 2);
    if (HWND holdKey = childWithText(window, L"无")) program.pickFromButtonMenu(holdKey, 2);
    Sleep(300);
    shot(L"advanced-every-setting");
    PostMessageW(window, WM_CLOSE, 0, 0);
    waitFor([&] { return !IsWindowVisible(window); });
}

}  // namespace veltrum::e2e
