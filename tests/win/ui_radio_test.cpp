// Radio buttons on the Win32 backend under real input: the group as the windows show it
// (BM_GETCHECK, WS_TABSTOP), a click, the arrows moving the choice, Tab stopping once per group,
// and the focus alone choosing nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "ui/control.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

// A check box, a group of three with the middle one chosen, and a button after them.
class Choices : public Form {
public:
    Choices() : Form("choices") {
        borderStyle = BorderStyle::Dialog;
        setCaption("Choices");
        setBounds(200, 150, 360, 160);
        before.setBounds(10, 10, 120, 20);
        before.setCaption("之前");
        RadioButton* const all[] = {&window, &client, &monitor};
        const char* const captions[] = {"窗口", "客户区", "显示器"};
        for (int i = 0; i < 3; ++i) {
            all[i]->setBounds(10 + i * 100, 50, 95, 20);
            all[i]->setCaption(captions[i]);
            all[i]->onClick = [this, i] { clicks.push_back(i); };
        }
        client.setChecked(true);
        after.setBounds(10, 100, 90, 26);
        after.setCaption("之后");
    }
    CheckBox before{this, "before"};
    RadioButton window{this, "window", 1};
    RadioButton client{this, "client", 1};
    RadioButton monitor{this, "monitor", 1};
    Button after{this, "after"};
    std::vector<int> clicks;

    // What the windows show: the checked one's index, -1 for none, -2 for more than one.
    int shownChoice() {
        int chosen = -1;
        RadioButton* const all[] = {&window, &client, &monitor};
        for (int i = 0; i < 3; ++i) {
            if (SendMessageW(windowOf(*all[i]), BM_GETCHECK, 0, 0) == BST_CHECKED) {
                chosen = chosen == -1 ? i : -2;
            }
        }
        return chosen;
    }
    std::vector<bool> shownTabStops() {
        std::vector<bool> out;
        for (RadioButton* b : {&window, &client, &monitor}) {
            out.push_back((GetWindowLongPtrW(windowOf(*b), GWL_STYLE) & WS_TABSTOP) != 0);
        }
        return out;
    }
};

// The button as Windows has it: a radio button taking the focus unchecked tells its parent a
// click (Wine's does not). Put under the backend's subclass of the window, in place of the
// class's own procedure.
std::map<HWND, WNDPROC>& buttonProcs() {
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

LRESULT CALLBACK windowsLikeRadioButton(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const LRESULT result = CallWindowProcW(buttonProcs().at(h), h, msg, wp, lp);
    if (msg == WM_SETFOCUS && SendMessageW(h, BM_GETCHECK, 0, 0) != BST_CHECKED &&
        !(SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED)) {
        SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED),
                     reinterpret_cast<LPARAM>(h));
    }
    return result;
}

void behaveAsOnWindows(HWND radio) {
    const auto proc = reinterpret_cast<WNDPROC>(GetPropW(radio, L"Veltrum.Proc"));
    ASSERT_NE(proc, nullptr) << "the backend keeps the class's procedure under its subclass";
    buttonProcs()[radio] = proc;
    SetPropW(radio, L"Veltrum.Proc", reinterpret_cast<HANDLE>(&windowsLikeRadioButton));
}

class UiRadio : public testing::Test {
protected:
    void SetUp() override {
        moveMouse({5, 1000});
        form.show();
        settle(w.backend);
    }
    bool focusOn(Control& c) {
        return waitUntil(w.backend, [&] { return GetFocus() == windowOf(c); });
    }
    Win32App w;
    Choices form;
};

TEST_F(UiRadio, TheWindowsShowTheGroupsChoiceAndItsOneTabStop) {
    EXPECT_EQ(windowText(windowOf(form.client)), L"客户区");
    EXPECT_EQ(GetWindowLongPtrW(windowOf(form.client), GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON);
    EXPECT_EQ(form.shownChoice(), 1);
    EXPECT_EQ(form.shownTabStops(), (std::vector<bool>{false, true, false}));

    form.monitor.setChecked(true);
    EXPECT_EQ(form.shownChoice(), 2);
    EXPECT_EQ(form.shownTabStops(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(form.clicks.empty());
}

TEST_F(UiRadio, AClickOrBmClickChoosesItAndClearsTheOthers) {
    moveMouse(screenCenter(form.window));
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return form.clicks.size() == 1; }));
    EXPECT_EQ(form.shownChoice(), 0);
    EXPECT_TRUE(form.window.checked());
    EXPECT_FALSE(form.client.checked());

    SendMessageW(windowOf(form.monitor), BM_CLICK, 0, 0);
    EXPECT_EQ(form.shownChoice(), 2);
    EXPECT_EQ(form.shownTabStops(), (std::vector<bool>{false, false, true}));
    settle(w.backend, 100);
    EXPECT_EQ(form.clicks, (std::vector<int>{0, 2}));
}

TEST_F(UiRadio, TheArrowsMoveTheChoiceAndTheFocusWithinTheGroup) {
    form.setFocus(form.client);
    ASSERT_TRUE(focusOn(form.client));
    pressKeys({VK_DOWN});
    ASSERT_TRUE(focusOn(form.monitor));
    EXPECT_EQ(form.shownChoice(), 2);
    pressKeys({VK_RIGHT});  // round to the first
    ASSERT_TRUE(focusOn(form.window));
    EXPECT_EQ(form.shownChoice(), 0);
    pressKeys({VK_UP});
    ASSERT_TRUE(focusOn(form.monitor));
    EXPECT_EQ(form.shownChoice(), 2);
    settle(w.backend, 100);
    EXPECT_EQ(form.clicks, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(form.focusedControl(), &form.monitor);
}

TEST_F(UiRadio, TabStopsOnceInTheGroupAtItsChoiceAndTheFocusAloneChoosesNothing) {
    form.setFocus(form.before);
    ASSERT_TRUE(focusOn(form.before));
    pressKeys({VK_TAB});
    EXPECT_TRUE(focusOn(form.client)) << "the chosen one, not the first";
    pressKeys({VK_TAB});
    EXPECT_TRUE(focusOn(form.after)) << "out of the group in one step";

    // An arrow on the check box before the group: the dialog manager moves the focus onto the
    // unchosen first button, which on Windows then tells a click; nothing is chosen by it.
    for (RadioButton* b : {&form.window, &form.client, &form.monitor}) {
        behaveAsOnWindows(windowOf(*b));
    }
    form.setFocus(form.before);
    ASSERT_TRUE(focusOn(form.before));
    pressKeys({VK_DOWN});
    EXPECT_TRUE(focusOn(form.window));
    settle(w.backend, 200);
    EXPECT_EQ(form.shownChoice(), 1);
    EXPECT_TRUE(form.client.checked());
    EXPECT_TRUE(form.clicks.empty());

    // A click still chooses.
    moveMouse(screenCenter(form.monitor));
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(waitUntil(w.backend, [&] { return form.clicks.size() == 1; }));
    EXPECT_EQ(form.shownChoice(), 2);
}

}  // namespace
}  // namespace veltrum::ui::win32::test
