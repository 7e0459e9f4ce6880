// The options dialog: the view of the lock configuration. Created hidden at start-up, where it
// loads the configuration; shown from the tray menu.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "lock/lock_engine.h"
#include "platform/desktop.h"
#include "platform/window_list.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace veltrum {

// What the dialog looks up about a chosen application window: its executable and that file's
// icon.
struct OptionsServices {
    WindowList& list;
    TopWindows& windows;
    IconSource& icons;
};

class Tfmain : public ui::Form, public OptionsDialogView {
public:
    // The program attaches the dialog to the engine as its options view.
    Tfmain(LockEngine& engine, Screens& screens, OptionsServices apps);

    // The area selection: the rectangle the user drew on a snapshot, or nothing when cancelled.
    std::function<std::optional<Rect>()> selectArea;
    // The window picker: the window the user chose, or nothing when it closed without a choice.
    std::function<std::optional<WindowHandle>()> selectWindow;
    // Closes the window picker when it is still open.
    std::function<void()> closePicker;

    ui::Panel Panel11{this, "Panel11"};
    ui::Panel Panel1{this, "Panel1"};  // the content area
    ui::CheckBox RB0{&Panel1, "RB0"};
    ui::Button XiButton6{&Panel1, "XiButton6"};
    ui::Label Label6{&Panel1, "Label6"};
    ui::CheckBox RB1{&Panel1, "RB1"};
    ui::CheckBox RB2{&Panel1, "RB2"};
    ui::CheckBox RB3{&Panel1, "RB3"};
    ui::Button XiButton5{&Panel1, "XiButton5"};
    ui::Image Image100{&Panel1, "Image100"};
    ui::Label Label1{&Panel1, "Label1"};
    ui::CheckBox rb4{&Panel1, "rb4"};
    ui::Button XiButton4{this, "XiButton4"};
    ui::Timer Timer1{250, true};

    // The tray menu's options command: the cursor is free and no lock is enforced while the
    // dialog is open.
    void open();
    // The captions in the program's language.
    void showTexts();

    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& canClose);
    void RBClick(int mode);
    void rb4Click();
    void XiButton4Click();
    // "设置区域": draw the rectangle on a desktop snapshot, with the dialog off the screen.
    void XiButton6Click();
    // "选择应用": pick the application window, then show its executable and icon.
    void xselectClick();
    // Another program may confine the cursor while the dialog is open: it is released.
    void keepCursorFree();

    // The hidden holders of the start-up rectangle: x1, x2, y1, y2, 16 bits each.
    int16_t ud1() const { return engine_.config().startupXy[0]; }
    int16_t UD2() const { return engine_.config().startupXy[1]; }
    int16_t UD3() const { return engine_.config().startupXy[2]; }
    int16_t UD4() const { return engine_.config().startupXy[3]; }

    // OptionsDialogView
    void showDialog() override { show(); }
    bool dialogVisible() const override { return visible(); }
    // The boxes and the labels show the lock configuration: the mode, the stored selection,
    // the chosen application.
    void showConfiguration() override;

private:
    ui::CheckBox* modeBox(int mode);

    void showApplicationIcon(const std::string& path);

    LockEngine& engine_;
    OptionsServices apps_;
    Screens& screens_;
};

// "Selection: x1, y1 ;  width x height"
std::string selectionText(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace veltrum
