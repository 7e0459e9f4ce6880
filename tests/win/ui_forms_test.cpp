// Forms on the Win32 backend: the window's style and place, modal showings driven by keys and
// window messages, the keyboard interface, the error box, and a form of forty controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/timer.h"
#include "win/taskbar_rule.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

TEST(UiFormWindow, StyleFieldsReachTheWindow) {
    Win32App w;
    struct Bits {
        DWORD set, clear;
    };
    const struct {
        const char* what;
        std::function<void(Form&)> style;
        Bits window, extended;
    } cases[] = {
        {"borderless",
         [](Form& f) { f.borderStyle = BorderStyle::None; },
         {WS_POPUP, WS_CAPTION | WS_THICKFRAME},
         {0, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED}},
        {"dialog",
         [](Form& f) { f.borderStyle = BorderStyle::Dialog; },
         {WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX},
         {WS_EX_DLGMODALFRAME, 0}},
        {"sizeable",
         [](Form& f) { f.borderStyle = BorderStyle::Sizeable; },
         {WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0},
         {0, WS_EX_DLGMODALFRAME}},
        {"topmost tool window",
         [](Form& f) {
             f.borderStyle = BorderStyle::None;
             f.topMost = f.toolWindow = true;
         },
         {WS_POPUP, 0},
         {WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0}},
        {"translucent",
         [](Form& f) {
             f.borderStyle = BorderStyle::None;
             f.alpha = 200;
         },
         {WS_POPUP, 0},
         {WS_EX_LAYERED, 0}},
        {"colour key",
         [](Form& f) {
             f.borderStyle = BorderStyle::None;
             f.transparentColor = colors::kFuchsia;
         },
         {WS_POPUP, 0},
         {WS_EX_LAYERED, 0}},
        {"click-through",
         [](Form& f) {
             f.borderStyle = BorderStyle::None;
             f.clickThrough = true;
         },
         {WS_POPUP, 0},
         {WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, 0}},
    };
    for (const auto& c : cases) {
        Form f(c.what);
        c.style(f);
        f.setBounds(300, 200, 250, 120);
        f.show();
        settle(w.backend, 50);
        const HWND h = windowOf(f);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE));
        const auto ex = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE));
        EXPECT_EQ(style & c.window.set, c.window.set) << c.what << std::hex << " style " << style;
        EXPECT_EQ(style & c.window.clear, 0u) << c.what << std::hex << " style " << style;
        EXPECT_EQ(ex & c.extended.set, c.extended.set) << c.what << std::hex << " ex " << ex;
        EXPECT_EQ(ex & c.extended.clear, 0u) << c.what << std::hex << " ex " << ex;
        EXPECT_TRUE(IsWindowVisible(h)) << c.what;
        // The form's bounds: the window's top-left corner and the client area's size.
        EXPECT_EQ(clientSize(h), (Size{250, 120})) << c.what;
        const Rect r = windowRect(h);
        EXPECT_EQ((Point{r.left, r.top}), (Point{300, 200})) << c.what;
        EXPECT_EQ(f.outerSize(), (Size{r.width(), r.height()})) << c.what << ": frame included";
        // Owned by the hidden window: no taskbar button, no task-switcher entry.
        EXPECT_EQ(GetWindow(h, GW_OWNER), w.backend.window()) << c.what;
        EXPECT_FALSE(veltrum::test::taskbarShows(h)) << c.what;
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        GetLayeredWindowAttributes(h, &key, &alpha, &flags);
        if (f.alpha) {
            EXPECT_EQ(alpha, *f.alpha) << c.what;
            EXPECT_TRUE(flags & LWA_ALPHA) << c.what;
        }
        if (f.transparentColor) {
            EXPECT_EQ(key, *f.transparentColor) << c.what;
            EXPECT_TRUE(flags & LWA_COLORKEY) << c.what;
        }
        if (f.clickThrough && !f.alpha && !f.transparentColor) {
            // Layered only to pass the clicks: shown whole and opaque.
            EXPECT_EQ(flags, DWORD{LWA_ALPHA}) << c.what;
            EXPECT_EQ(alpha, 255) << c.what;
        }
    }
}

TEST(UiFormWindow, StyleAndBoundsFollowLaterChangesBothWays) {
    Win32App w;
    Form f("f");
    f.borderStyle = BorderStyle::None;
    f.setBounds(100, 100, 300, 200);
    f.setCaption("锁定区域");
    f.show();
    settle(w.backend, 50);
    const HWND h = windowOf(f);
    EXPECT_EQ(windowText(h), L"锁定区域");

    f.borderStyle = BorderStyle::Dialog;
    f.topMost = true;
    f.applyStyle();
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(clientSize(h), (Size{300, 200}));  // the frame grows around the client area

    // Another program moves and sizes the window: the form follows.
    SetWindowPos(h, nullptr, 420, 310, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(f.left(), 420);
    EXPECT_EQ(f.top(), 310);
    EXPECT_EQ(f.clientSize(), clientSize(h));

    f.setClientSize({260, 140});
    EXPECT_EQ(clientSize(h), (Size{260, 140}));
    EXPECT_EQ(windowRect(h).left, 420);

    f.hide();
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_TRUE(IsWindow(h));  // the window lives as long as the form
}

// A dialog with OK (default) and Cancel (cancel) buttons.
class Dialog : public Form {
public:
    Dialog() : Form("dialog"), check(this, "check"), ok(this, "ok"), cancel(this, "cancel") {
        setCaption("Dialog");
        setBounds(500, 300, 300, 140);
        check.setBounds(20, 20, 200, 20);
        check.setCaption("用户自定义");
        ok.setBounds(110, 100, 80, 26);
        ok.setCaption("确定");
        ok.isDefault = true;
        ok.modalResult = kModalOk;
        cancel.setBounds(200, 100, 80, 26);
        cancel.setCaption("取消");
        cancel.isCancel = true;
        cancel.modalResult = kModalCancel;
        ok.onClick = [this] { ++okClicks; };
        cancel.onClick = [this] { ++cancelClicks; };
    }
    CheckBox check;
    Button ok;
    Button cancel;
    int okClicks = 0;
    int cancelClicks = 0;
};

// Runs `act` once from inside the modal loop, as soon as the dialog is the active window; ends
// the showing with -1 when nothing else has ended it long after.
int showModalAndDo(Dialog& d, const std::function<void()>& act) {
    Timer poll(30, true);
    int ticks = 0;
    bool done = false;
    poll.onTimer = [&] {
        ++ticks;
        if (!done && (GetForegroundWindow() == windowOf(d) || ticks > 100)) {
            done = true;
            act();
        } else if (ticks > 300) {
            d.setModalResult(-1);
        }
    };
    return d.showModal();
}

TEST(UiModal, EscEnterAndTheCloseBoxEndAModalShowing) {
    Win32App w;
    Form main("main");
    main.setBounds(100, 100, 200, 100);
    main.show();
    Dialog d;
    const struct {
        const char* what;
        std::function<void()> act;
        int result, okClicks, cancelClicks;
    } cases[] = {
        {"Esc", [] { pressKeys({VK_ESCAPE}); }, kModalCancel, 0, 1},
        {"Enter", [] { pressKeys({VK_RETURN}); }, kModalOk, 1, 0},
        {"WM_CLOSE", [&] { PostMessageW(windowOf(d), WM_CLOSE, 0, 0); }, kModalCancel, 0, 0},
    };
    for (const auto& c : cases) {
        d.okClicks = d.cancelClicks = 0;
        bool mainDisabled = false;
        const int result = showModalAndDo(d, [&] {
            mainDisabled = !IsWindowEnabled(windowOf(main));
            c.act();
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(d.okClicks, c.okClicks) << c.what;
        EXPECT_EQ(d.cancelClicks, c.cancelClicks) << c.what;
        EXPECT_TRUE(mainDisabled) << c.what << ": the other form is disabled while modal";
        EXPECT_TRUE(IsWindowEnabled(windowOf(main))) << c.what;
        EXPECT_FALSE(IsWindowVisible(windowOf(d))) << c.what;
        EXPECT_TRUE(IsWindow(windowOf(d))) << c.what;
    }
}

TEST(UiModal, TabMovesTheFocusAndEnterPressesTheFocusedButton) {
    Win32App w;
    Dialog d;
    const int result = showModalAndDo(d, [&] {
        d.setFocus(d.check);
        pressKeys({VK_TAB});  // to OK
        pressKeys({VK_TAB});  // to Cancel
        pressKeys({VK_RETURN});
    });
    EXPECT_EQ(result, kModalCancel);
    EXPECT_EQ(d.cancelClicks, 1);
    EXPECT_EQ(d.okClicks, 0);
    EXPECT_EQ(d.focusedControl(), &d.cancel);
}

TEST(UiKeys, KeyPreviewSeesTheCharactersTypedIntoControls) {
    Win32App w;
    Dialog d;
    d.keyPreview = true;
    std::u32string typed;
    d.onKeyPress = [&](char32_t& ch) { typed += ch; };
    d.show();
    d.setFocus(d.check);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return GetFocus() == windowOf(d.check); }));
    pressKeys({'A'});
    pressKeys({'B'});
    EXPECT_TRUE(waitUntil(w.backend, [&] { return typed.size() == 2; }));
    EXPECT_EQ(typed, U"ab");
}

TEST(UiErrorBox, AnExceptionInAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
    Win32App w;
    Dialog d;
    d.check.onClick = [] { throw std::runtime_error("Unable to write to C:\\Veltrum\\lock.ini"); };
    d.show();
    settle(w.backend);

    // The box is modal: a timer, running inside its loop, reads it and presses OK.
    std::wstring title;
    std::vector<std::wstring> texts;
    Timer reader(30, true);
    reader.onTimer = [&] {
        const std::vector<HWND> boxes = ownWindows(L"#32770");
        if (boxes.empty()) return;
        reader.setEnabled(false);
        title = windowText(boxes[0]);
        texts = childTexts(boxes[0]);
        PostMessageW(boxes[0], WM_COMMAND, IDOK, 0);
    };
    const HWND box = windowOf(d.check);
    POINT p = screenCenter(d.check);
    moveMouse(p);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return !title.empty(); }));
    EXPECT_EQ(title, L"Veltrum Tools");
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Unable to write to C:\\Veltrum\\lock.ini"),
              texts.end());
    // The click itself happened; the program goes on and takes the next one.
    EXPECT_TRUE(waitUntil(w.backend, [&] { return d.check.checked(); }));
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    int clicks = 0;
    d.check.onClick = [&] { ++clicks; };
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(waitUntil(w.backend, [&] { return clicks == 1; }));
    EXPECT_FALSE(d.check.checked());
}

// Forty controls of every kind, as the larger dialogs have.
class FortyControls : public Form {
public:
    FortyControls() : Form("forty") {
        setBounds(200, 100, 640, 480);
        setColor(1973790);
        for (int i = 0; i < 6; ++i) {  // 18
            auto& panel = add<Panel>(this, i * 100, 0, 96, 60);
            panel.setColor(6118749);
            add<Label>(&panel, 4, 4, 88, 16).setCaption("标签 " + std::to_string(i));
            add<Image>(&panel, 4, 24, 32, 32).setPicture(Bitmap(32, 32, 0x3060C0));
        }
        for (int i = 0; i < 6; ++i) {  // 12
            add<Button>(this, 10 + i * 100, 80, 90, 26).setCaption("确定");
            add<CheckBox>(this, 10 + i * 100, 120, 90, 20)
                .setCaption("显示器 " + std::to_string(i));
        }
        add<Bevel>(this, 10, 150, 620, 2);  // 5
        add<Bevel>(this, 10, 160, 300, 100).shape = Bevel::Shape::Frame;
        add<HotKeyEdit>(this, 10, 270, 200, 22);
        add<Memo>(this, 10, 300, 300, 100).setCaption("第一行\r\n第二行");
        add<Label>(this, 10, 410, 300, 16).setCaption("说明文字");
        auto& box = add<ScrollBox>(this, 330, 160, 300, 240);  // 5
        for (int i = 0; i < 2; ++i) {
            auto& row = add<Panel>(&box, 0, 0, 10, 40);
            row.setAlign(Align::Top);
            add<Label>(&row, 8, 12, 150, 16).setCaption("行 " + std::to_string(i));
        }
    }
    template <class C>
    C& add(Control* parent, int x, int y, int width, int height) {
        auto c = std::make_unique<C>(parent);
        c->setBounds(x, y, width, height);
        C& ref = *c;
        owned.push_back(std::move(c));
        return ref;
    }
    std::vector<std::unique_ptr<Control>> owned;
};

int countNative(const Control& c) {
    int n = 0;
    for (const Control* child : c.children()) {
        n += (child->isNative() ? 1 : 0) + countNative(*child);
    }
    return n;
}

TEST(UiFormWindow, FortyControlsAreCreatedAndShown) {
    Win32App w;
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    FortyControls f;
    f.show();
    UpdateWindow(windowOf(f));
    w.backend.processMessages();
    QueryPerformanceCounter(&end);
    const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                      static_cast<double>(frequency.QuadPart);
    std::printf("[ figure   ] %zu-control form: create and show in %.1f ms\n", f.owned.size(), ms);
    ASSERT_EQ(f.owned.size(), 40u);

    std::vector<HWND> shown;
    EnumChildWindows(
        windowOf(f),
        [](HWND h, LPARAM lp) -> BOOL {
            if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(static_cast<int>(shown.size()), countNative(f));
    EXPECT_TRUE(IsWindowVisible(windowOf(f)));
}

}  // namespace
}  // namespace veltrum::ui::win32::test
