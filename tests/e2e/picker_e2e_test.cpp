// Lock to an application window, end to end: the options dialog picks a window of the driver
// through the picker, OK, lock; the clip is the window's rectangle and follows it; the window
// closed ends the lock. A hung window does not keep the list from opening. Every row of a long
// list shows its icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/driver.h"
#include "e2e/picker_steps.h"

namespace veltrum::e2e {
namespace {

constexpr wchar_t kCaption[] = L"Nardeko工具";

struct PickerFolder : QuietProgram {
    explicit PickerFolder(const std::wstring& name) : QuietProgram(name) { start(); }
    // Opens the options dialog from the tray menu.
    HWND openOptions() {
        if (!program->pickMenuItem(menu::kOptions)) return nullptr;
        return program->waitWindow(kCaption);
    }
};

TEST(PickerE2E, LockToAWindowChosenInThePickerFollowsItAndEndsWhenItCloses) {
    // ")" sorts before digits and letters: the first row.
    auto target = std::make_unique<AppWindows>(L")) picker target", Rect{300, 200, 900, 650});
    PickerFolder s(L"veltrum-picker");
    ASSERT_TRUE(s.ready());
    HWND dialog = s.openOptions();
    ASSERT_NE(dialog, nullptr);
    HWND picker = openPicker(*s.program, dialog);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(chooseFirstRow(picker)) << "a click on a row chooses";

    HWND rb3 = childWithText(dialog, L"Windows应用");
    ASSERT_NE(rb3, nullptr);
    SendMessageW(rb3, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(rb3, BM_GETCHECK, 0, 0), BST_CHECKED);
    HWND ok = childWithText(dialog, L"确定");
    ASSERT_NE(ok, nullptr);
    PostMessageW(ok, BM_CLICK, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(dialog); }));

    ASSERT_TRUE(s.program->pickMenuItem(menu::kLock));
    EXPECT_TRUE(waitFor([&] { return clipRect() == target->rect(); }))
        << "clip " << clipRect() << " window " << target->rect();

    SetWindowPos(target->hwnd(), nullptr, 400, 250, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(waitFor([&] { return clipRect() == target->rect(); }))
        << "clip " << clipRect() << " window " << target->rect();

    target.reset();  // the application closes its window
    EXPECT_TRUE(waitFor([] { return clipRect() == virtualScreen(); })) << "clip " << clipRect();
}

TEST(PickerE2E, AHungWindowDoesNotKeepTheListFromOpening) {
    AppWindows hung(L")) hung target", Rect{100, 100, 500, 400});
    hung.hang();
    AppWindows fine(L")) fine target", Rect{150, 150, 550, 450});
    PickerFolder s(L"veltrum-picker-hung");
    ASSERT_TRUE(s.ready());
    HWND dialog = s.openOptions();
    ASSERT_NE(dialog, nullptr);
    HWND picker = openPicker(*s.program, dialog, 4000);
    ASSERT_NE(picker, nullptr) << "the picker opens and builds its list within 4 seconds";
    // The program is not stuck on the hung window: Esc, pressed again if need be, closes it.
    EXPECT_TRUE(waitFor([&] {
        postKey(picker, VK_ESCAPE);
        Sleep(100);
        return !IsWindowVisible(picker);
    })) << "Esc closes it";
}

// The picker's list: its window with the vertical scroll bar.
HWND listWindow(HWND picker) {
    HWND found = nullptr;
    EnumChildWindows(
        picker,
        [](HWND h, LPARAM out) {
            if (GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) {
                *reinterpret_cast<HWND*>(out) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the screen shows of the list's rows: for each row wholly in view (found by the silver
// line under each row), whether its icon's place (42 pixels at the row's left) holds a picture.
struct ListView {
    int rows = 0;
    int withIcon = 0;
    uint64_t picture = 0;  // a checksum of the whole list as shown
};

ListView lookAtList(HWND list) {
    ListView v;
    RECT c{};
    GetClientRect(list, &c);
    POINT at{0, 0};
    ClientToScreen(list, &at);
    const int w = c.right, h = c.bottom;
    if (w <= 0 || h <= 0) return v;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, at.x, at.y, SRCCOPY);
    const auto* px = static_cast<const uint32_t*>(bits);
    const auto pixel = [&](int x, int y) { return px[y * w + x] & 0xFFFFFF; };
    for (int i = 0; i < w * h; ++i) v.picture = v.picture * 1000003u + (px[i] & 0xFFFFFF);
    // The 1-pixel line under each row, in silver across the row.
    std::vector<int> lines;
    for (int y = 0; y < h; ++y) {
        if (pixel(2, y) == 0xC0C0C0 && pixel(200, y) == 0xC0C0C0) lines.push_back(y);
    }
    // A row at the very top has no line above it.
    if (!lines.empty() && lines[0] == 69) lines.insert(lines.begin(), -1);
    for (size_t i = 1; i < lines.size(); ++i) {
        const int top = lines[i - 1] + 1, bottom = lines[i];
        if (bottom - top != 69) continue;
        ++v.rows;
        int drawn = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 42; ++x) drawn += pixel(x, y) != 0xFFFFFF;
        }
        if (drawn > 64) ++v.withIcon;
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return v;
}

TEST(PickerE2E, EveryRowOfALongListShowsItsIconInTheEnd) {
    std::vector<AppWindows::Place> places;
    for (int i = 0; i < 40; ++i) {
        wchar_t title[32];
        std::swprintf(title, 32, L")) icon row %02d", i);
        places.push_back({title, Rect{40 + i * 4, 40 + i * 3, 440 + i * 4, 340 + i * 3}});
    }
    AppWindows windows(places);
    PickerFolder s(L"veltrum-picker-icons");
    ASSERT_TRUE(s.ready());
    HWND dialog = s.openOptions();
    ASSERT_NE(dialog, nullptr);
    HWND picker = openPicker(*s.program, dialog);
    ASSERT_NE(picker, nullptr);
    HWND list = listWindow(picker);
    ASSERT_NE(list, nullptr);

    // At once, while the rows below the fold may still be waiting for their icons: four rows
    // down at a time (a wheel notch moves the list 8 pixels), to the end of the list.
    int pages = 0, rowsSeen = 0;
    for (; pages < 40; ++pages) {
        ListView v;
        EXPECT_TRUE(waitFor(
            [&] {
                v = lookAtList(list);
                return v.rows >= 4 && v.withIcon == v.rows;
            },
            3000))
            << "page " << pages << ": " << v.withIcon << " of " << v.rows << " rows with an icon";
        rowsSeen += v.rows;
        RECT c{};
        GetClientRect(list, &c);
        const int y = (c.bottom - c.top) / 2;
        SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120 * 35)),
                     MAKELPARAM(0, y));
        // The end: the list no longer moves.
        if (!waitFor([&] { return lookAtList(list).picture != v.picture; }, 3000)) break;
    }
    EXPECT_GE(pages, (40 * 70 - 414) / 280) << "the whole list was looked at";
    EXPECT_GE(rowsSeen, 40) << "rows looked at over all pages";
    postKey(picker, VK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(picker); }));
}

}  // namespace
}  // namespace veltrum::e2e
