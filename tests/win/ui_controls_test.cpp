// The Win32 backend's controls under real input (SendInput) and read back as another program
// or the user would: window texts, BM_GETCHECK, the hot-key field's value, screen pixels.
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

constexpr Color kDarkForm = 1973790;
constexpr Color kPanel = 6118749;

// A form with one control of each kind, in the house colours.
class SampleForm : public Form {
public:
    SampleForm()
        : Form("sample"),
          header(this, "header"),
          area(this, "area"),
          hint(&area, "hint"),
          custom(this, "custom"),
          ok(this, "ok"),
          cancel(this, "cancel"),
          hotKey(this, "hotKey"),
          memo(this, "memo") {
        borderStyle = BorderStyle::Dialog;
        setCaption("Sample");
        setColor(kDarkForm);
        setBounds(200, 150, 420, 300);
        header.setBounds(0, 0, 420, 26);
        header.setAlign(Align::Top);
        header.setColor(kPanel);
        header.setCaption(" 选择光标锁定区域");
        header.captionAlign = TextAlign::Left;
        area.setBounds(10, 40, 200, 90);
        area.setColor(kPanel);
        hint.setBounds(10, 10, 100, 20);
        hint.setCaption("提示");
        hint.transparent = false;
        hint.setColor(0x00C000);
        custom.setBounds(10, 150, 150, 20);
        custom.setCaption("用户自定义");
        custom.setFont(Font{"Tahoma", 13, false, colors::kWhite});
        ok.setBounds(230, 250, 80, 26);
        ok.setCaption("确定");
        ok.isDefault = true;
        ok.modalResult = kModalOk;
        cancel.setBounds(320, 250, 80, 26);
        cancel.setCaption("取消");
        cancel.isCancel = true;
        cancel.modalResult = kModalCancel;
        hotKey.setBounds(230, 40, 170, 22);
        memo.setBounds(230, 80, 170, 100);
    }
    Panel header;
    Panel area;
    Label hint;
    CheckBox custom;
    Button ok;
    Button cancel;
    HotKeyEdit hotKey;
    Memo memo;
};

POINT screenAt(Control& c, Point local) {
    const Rect r = c.rectInForm();
    POINT p{r.left + local.x, r.top + local.y};
    ClientToScreen(windowOf(*c.form()), &p);
    return p;
}

void clickAt(POINT p) {
    moveMouse(p);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
}

class UiControls : public testing::Test {
protected:
    void SetUp() override {
        moveMouse({5, 1000});  // away from the form
        form.show();
        settle(w.backend);
    }
    Win32App w;
    SampleForm form;
};

TEST_F(UiControls, ClickOnCheckBoxTogglesItOnceAndItsWindowAgrees) {
    int clicks = 0;
    form.custom.onClick = [&] { ++clicks; };
    const HWND box = windowOf(form.custom);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(windowText(box), L"用户自定义");
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    clickAt(screenCenter(form.custom));
    ASSERT_TRUE(waitUntil(w.backend, [&] { return clicks == 1; }));
    settle(w.backend, 100);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form.custom.checked());
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);

    clickAt(screenCenter(form.custom));
    ASSERT_TRUE(waitUntil(w.backend, [&] { return clicks == 2; }));
    EXPECT_FALSE(form.custom.checked());
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Another program clicks it with a message.
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(form.custom.checked());

    // Set from code: the window follows, no click is raised.
    form.custom.setChecked(true);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    form.custom.setCaption("显示器 1");
    EXPECT_EQ(windowText(box), L"显示器 1");
    settle(w.backend, 100);
    EXPECT_EQ(clicks, 4);
}

TEST_F(UiControls, ClickOnWindowlessControlsReachesTheOneUnderTheMouse) {
    std::vector<std::string> clicked;
    for (Control* c :
         std::initializer_list<Control*>{&form, &form.header, &form.area, &form.hint}) {
        c->onClick = [&clicked, c] { clicked.push_back(c->name()); };
    }
    const struct {
        Control* on;
        Point at;
        const char* expected;
    } cases[] = {
        {&form.hint, {50, 10}, "hint"},
        {&form.area, {150, 70}, "area"},      // beside the label
        {&form.header, {300, 13}, "header"},  // the header strip
        {&form, {100, 230}, "sample"},        // the form's own background
    };
    for (const auto& c : cases) {
        clicked.clear();
        clickAt(screenAt(*c.on, c.at));
        EXPECT_TRUE(waitUntil(w.backend, [&] { return !clicked.empty(); })) << c.expected;
        settle(w.backend, 50);
        EXPECT_EQ(clicked, std::vector<std::string>{c.expected});
    }
}

TEST_F(UiControls, ButtonPaintsItsHoverAndPressedLooks) {
    int clicks = 0;
    form.ok.onClick = [&] { ++clicks; };
    // Left of the caption, inside the focus rectangle's inset.
    const POINT face = screenAt(form.ok, {8, 13});
    const Color normal = form.ok.normal.face, over = form.ok.over.face, down = form.ok.down.face;
    ASSERT_EQ(over, 4934475u);
    ASSERT_EQ(down, 10526880u);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return screenPixel(face) == normal; }))
        << std::hex << screenPixel(face);

    moveMouse(screenCenter(form.ok));
    EXPECT_TRUE(waitUntil(w.backend, [&] { return screenPixel(face) == over; }))
        << std::hex << screenPixel(face);
    EXPECT_TRUE(form.ok.hot());

    sendMouse(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return screenPixel(face) == down; }))
        << std::hex << screenPixel(face);
    EXPECT_TRUE(form.ok.pressed());
    EXPECT_EQ(clicks, 0);

    sendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return clicks == 1 && screenPixel(face) == over; }))
        << std::hex << screenPixel(face);
    EXPECT_FALSE(form.ok.pressed());

    moveMouse({5, 1000});
    EXPECT_TRUE(waitUntil(w.backend, [&] { return screenPixel(face) == normal; }))
        << std::hex << screenPixel(face);
    EXPECT_FALSE(form.ok.hot());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiControls, ThePointerTakesTheShapeOfTheControlUnderIt) {
    form.area.setCursor(Cursor::Cross);
    form.ok.setCursor(Cursor::Hand);
    const struct {
        Control* on;
        Point at;
        const wchar_t* shape;
    } cases[] = {
        {&form.area, {150, 70}, IDC_CROSS},  // windowless
        {&form.hint, {50, 10}, IDC_ARROW},   // a default child of the cross: the window's arrow
        {&form.ok, {40, 13}, IDC_HAND},      // native
        {&form.header, {300, 13}, IDC_ARROW},
        {&form.area, {20, 80}, IDC_CROSS},
    };
    for (const auto& c : cases) {
        moveMouse(screenAt(*c.on, c.at));
        const HCURSOR expected = LoadCursorW(nullptr, c.shape);
        EXPECT_TRUE(waitUntil(w.backend, [&] { return GetCursor() == expected; }))
            << c.on->name() << " at " << c.at.x << "," << c.at.y;
    }
}

TEST_F(UiControls, WindowlessControlsPaintParentsFirstEachClippedToItsParent) {
    Panel inner(&form.area, "inner");
    inner.setColor(0x0000C0);
    inner.setBounds(150, 60, 100, 60);  // runs past the area's right and bottom
    settle(w.backend);
    const struct {
        Point at;  // in the form
        Color expected;
        const char* what;
    } cases[] = {
        {{20, 45}, kPanel, "the area"},
        {{100, 60}, 0x00C000, "the label on the area, beside its text"},
        {{170, 110}, 0x0000C0, "the inner panel inside the area"},
        {{215, 110}, kDarkForm, "the inner panel beyond the area: cut off"},
        {{170, 135}, kDarkForm, "the inner panel below the area: cut off"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screenPixel(screenAt(form, c.at)), c.expected) << c.what;
    }
}

TEST_F(UiControls, HotKeyFieldShowsTheValueAndReportsTyping) {
    const HWND field = windowOf(form.hotKey);
    ASSERT_NE(field, nullptr);
    const struct {
        uint16_t value;
        WORD native;
    } cases[] = {
        {0x4000 | 'K', MAKEWORD('K', HOTKEYF_CONTROL)},
        {0x2000 | 0x8000 | VK_F5, MAKEWORD(VK_F5, HOTKEYF_SHIFT | HOTKEYF_ALT)},
        {0x4000 | 0x8000 | VK_UP, MAKEWORD(VK_UP, HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT)},
        {0, 0},
    };
    for (const auto& c : cases) {
        form.hotKey.setHotKey(c.value);
        EXPECT_EQ(SendMessageW(field, HKM_GETHOTKEY, 0, 0), c.native) << std::hex << c.value;
    }

    int changes = 0;
    form.hotKey.onChange = [&] { ++changes; };
    form.setFocus(form.hotKey);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return GetFocus() == field; }));
    pressKeys({VK_CONTROL, VK_SHIFT, 'L'});
    EXPECT_TRUE(waitUntil(w.backend, [&] { return form.hotKey.hotKey() == (0x6000 | 'L'); }))
        << std::hex << form.hotKey.hotKey();
    EXPECT_GE(changes, 1);
    EXPECT_EQ(form.focusedControl(), &form.hotKey);
}

TEST_F(UiControls, MemoIsAReadOnlyMultiLineEditWithTheText) {
    form.memo.setCaption("第一行\r\nsecond line\r\n第三行");
    const HWND edit = windowOf(form.memo);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(windowText(edit), L"第一行\r\nsecond line\r\n第三行");
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 3);
    const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & WS_VSCROLL);
}

TEST_F(UiControls, ControlsShowHideAndDisableTheirWindows) {
    const HWND ok = windowOf(form.ok), box = windowOf(form.custom);
    EXPECT_TRUE(IsWindowVisible(ok));
    form.ok.setVisible(false);
    EXPECT_FALSE(IsWindowVisible(ok));
    form.custom.setEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(box));
    form.ok.setVisible(true);
    form.custom.setEnabled(true);
    EXPECT_TRUE(IsWindowVisible(ok));
    EXPECT_TRUE(IsWindowEnabled(box));
    // A hidden parent hides the native windows below it.
    CheckBox onArea(&form.area, "onArea");
    onArea.setBounds(10, 50, 120, 20);
    const HWND child = windowOf(onArea);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(IsWindowVisible(child));
    form.area.setVisible(false);
    settle(w.backend, 50);
    EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(UiControls, ScrollBoxScrollsItsRowsWithItsScrollBarAndTheWheel) {
    ScrollBox box(&form, "box");
    box.setBounds(10, 180, 200, 60);
    const Color colours[] = {0x0000A0, 0x00A000, 0xA00000, 0x00A0A0, 0xA000A0, 0xA0A000};
    std::vector<std::unique_ptr<Panel>> rows;
    std::vector<std::unique_ptr<Button>> buttons;
    int clickedRow = -1;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(std::make_unique<Panel>(&box, "row" + std::to_string(i)));
        rows[i]->setBounds(0, 0, 10, 30);
        rows[i]->setAlign(Align::Top);
        rows[i]->setColor(colours[i]);
        rows[i]->onClick = [&clickedRow, i] { clickedRow = i; };
        buttons.push_back(std::make_unique<Button>(rows[i].get()));
        buttons[i]->setBounds(140, 5, 20, 20);
    }
    settle(w.backend);
    const HWND window = windowOf(box);
    ASSERT_NE(window, nullptr);
    const auto scrollInfo = [&] {
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_VERT, &si);
        return si;
    };
    EXPECT_EQ(scrollInfo().nMax, 6 * 30 - 1);
    EXPECT_EQ(scrollInfo().nPage, 60u);
    EXPECT_EQ(scrollInfo().nPos, 0);
    // The rows leave the scroll bar its room.
    EXPECT_GT(box.scrollBarWidth(), 0);
    EXPECT_EQ(rows[0]->width(), 200 - box.scrollBarWidth());

    const auto buttonTop = [&](int i) {
        RECT r{};
        GetWindowRect(windowOf(*buttons[i]), &r);
        POINT p{r.left, r.top};
        ScreenToClient(window, &p);
        return p.y;
    };
    const auto rowAtTop = [&] { return screenPixel(screenAt(box, {5, 5})); };
    EXPECT_EQ(rowAtTop(), colours[0]);
    EXPECT_EQ(buttonTop(1), 35);

    SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(box.scrollY(), box.wheelStep / 2);
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);  // towards the user
    EXPECT_EQ(box.scrollY(), 60);
    // The scroll bar and the native windows follow once the waiting messages have run.
    EXPECT_TRUE(waitUntil(w.backend, [&] { return rowAtTop() == colours[2]; }))
        << std::hex << rowAtTop();
    EXPECT_EQ(scrollInfo().nPos, 60);
    EXPECT_EQ(buttonTop(1), 35 - 60);

    clickAt(screenAt(box, {5, 45}));  // 60 + 45: the fourth row
    EXPECT_TRUE(waitUntil(w.backend, [&] { return clickedRow == 3; })) << clickedRow;

    box.scrollTo(1000);
    settle(w.backend, 100);
    EXPECT_EQ(scrollInfo().nPos, 6 * 30 - 60);
    EXPECT_TRUE(IsWindowVisible(windowOf(*buttons[5])));
    EXPECT_EQ(rowAtTop(), colours[4]);
    box.scrollTo(0);
    settle(w.backend, 100);
    EXPECT_EQ(scrollInfo().nPos, 0);
    EXPECT_EQ(buttonTop(1), 35);
}

// Rows wider than the box scroll sideways with the bar at the bottom; the rows' own colours and
// their native buttons move with it.
TEST_F(UiControls, ScrollBoxScrollsWideRowsSidewaysWithItsLowerBar) {
    ScrollBox box(&form, "box");
    box.scrollsHorizontally = true;
    box.setBounds(10, 180, 200, 60);
    Panel row(&box, "row");
    row.setBounds(0, 0, 10, 40);
    row.setAlign(Align::Top);
    row.setColor(0x0000A0);
    Panel right(&row, "right");  // the far end of the row: 300 to 360, and 20 beyond
    right.setBounds(300, 10, 60, 20);
    right.setColor(0x00A000);
    Button button(&row, "button");
    button.setBounds(20, 10, 40, 20);
    settle(w.backend);
    const HWND window = windowOf(box);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_HSCROLL);
    const auto scrollInfo = [&] {
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_HORZ, &si);
        return si;
    };
    EXPECT_TRUE(box.horizontalBar());
    EXPECT_FALSE(box.verticalBar()) << "40 pixels of row in the 60 less the lower bar";
    EXPECT_EQ(row.width(), 380);
    EXPECT_EQ(scrollInfo().nMax, 380 - 1);
    EXPECT_EQ(scrollInfo().nPage, 200u);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, 60 - box.scrollBarWidth()) << "the bar at the bottom";
    const auto buttonLeft = [&] {
        RECT r{};
        GetWindowRect(windowOf(button), &r);
        POINT p{r.left, r.top};
        ScreenToClient(window, &p);
        return p.x;
    };
    EXPECT_EQ(buttonLeft(), 20);

    SendMessageW(window, WM_HSCROLL, SB_PAGEDOWN, 0);  // a page right: the end of the row
    EXPECT_EQ(box.scrollX(), 380 - 200);
    EXPECT_TRUE(waitUntil(w.backend, [&] {
        return screenPixel(screenAt(box, {150, 20})) == right.color();
    })) << std::hex << screenPixel(screenAt(box, {150, 20}));
    EXPECT_EQ(scrollInfo().nPos, 180);
    EXPECT_EQ(buttonLeft(), 20 - 180);
    SendMessageW(window, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(box.scrollX(), 0);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return buttonLeft() == 20; }));
}

TEST_F(UiControls, HintsShowInATooltipOverTheirControls) {
    form.ok.setHint("保存设置");
    form.area.setHint("锁定区域");  // also over the label on it, which has none
    form.hint.setHint({});
    const struct {
        Control* over;
        Point at;
        const wchar_t* tip;
    } cases[] = {
        {&form.ok, {40, 13}, L"保存设置"},
        {&form.area, {150, 70}, L"锁定区域"},
        {&form.hint, {50, 10}, L"锁定区域"},
    };
    for (const auto& c : cases) {
        moveMouse({5, 1000});
        settle(w.backend, 100);
        moveMouse(screenAt(*c.over, c.at));
        EXPECT_TRUE(waitUntil(
            w.backend,
            [&] {
                for (HWND h : ownWindows(TOOLTIPS_CLASSW)) {
                    if (windowText(h) == c.tip) return true;
                }
                return false;
            },
            8000))
            << c.over->name();
    }
}

TEST_F(UiControls, LabelSizedToItsTextGrowsWithIt) {
    Label label(&form, "sized");
    label.setBounds(20, 200, 10, 10);
    label.autoSize = true;
    label.setCaption("短");
    settle(w.backend, 50);
    const Size one = label.clientSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 8);
    label.setCaption("短短短短");
    settle(w.backend, 50);
    EXPECT_GT(label.width(), 3 * one.width);
    EXPECT_EQ(label.height(), one.height);
}

TEST_F(UiControls, PartOfAnImageIsRepaintedAlone) {
    Image image(&form, "image");
    image.setBounds(20, 190, 100, 60);
    image.setPicture(Bitmap(100, 60, 0x0000C0));
    settle(w.backend);
    const auto at = [&](int x) { return screenPixel(screenAt(image, {x, 30})); };
    ASSERT_EQ(at(25), 0x0000C0u);

    // The whole picture changes; only its right half is said to have changed.
    image.editPicture().fill({0, 0, 100, 60}, 0x00C000);
    image.editPicture().fill({50, 0, 75, 60}, 0xC00000);
    image.editPicture().fill({75, 0, 100, 60}, 0x00C0C0);
    image.repaint(Rect{50, 0, 100, 60});
    EXPECT_TRUE(waitUntil(w.backend, [&] { return at(60) == 0xC00000; })) << std::hex << at(60);
    EXPECT_EQ(at(90), 0x00C0C0u);
    EXPECT_EQ(at(25), 0x0000C0u);  // not painted again
}

TEST(UiText, TheBackendMeasuresTextInItsFont) {
    Win32App w;
    const Font font{"Tahoma", 13, false, colors::kBlack};
    const Size wide = w.backend.textExtent("WWWWWWWW", font);
    const Size narrow = w.backend.textExtent("iiiiiiii", font);
    EXPECT_GT(wide.width, 2 * narrow.width);
    EXPECT_EQ(wide.height, narrow.height);
    EXPECT_GE(wide.height, 13);
    const Size larger = w.backend.textExtent("WWWWWWWW", Font{"Tahoma", 26, false, 0});
    EXPECT_GT(larger.width, wide.width * 3 / 2);
}

}  // namespace
}  // namespace veltrum::ui::win32::test
