/*
 * Lets the user choose what the cursor is locked to: a drawn area, a monitor or an application's
 * window. The engine holds the configuration; the handlers pass each choice to it and then call
 * showConfiguration(), which copies the engine's state back into the controls. open() suspends the
 * engine before the dialog shows, the OK button confirms the mode, and the close query ends the
 * configuration. A timer keeps the cursor free while the dialog is visible.
 */
#include "area/options_dialog.h"

#include "shared/picker_glyphs.h"
#include "shared/row_icon.h"
#include "shared/window_table.h"
#include "shared/look.h"
#include "shared/texts.h"
#include "ui/application.h"

namespace veltrum {

// The corners 100, 50 and 300, 250 give "Selection: 100, 50 ;  200 x 200". Corners in the wrong
// order give a negative size, which is shown as it is.
std::string selectionText(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // 64-bit differences: a file may hold any 32-bit values.
    return "Selection: " + std::to_string(x1) + ", " + std::to_string(y1) + " ;  " +
           std::to_string(int64_t{x2} - x1) + " x " + std::to_string(int64_t{y2} - y1);
}

Tfmain::Tfmain(LockEngine& engine, Screens& screens, OptionsServices apps)
    : ui::Form("fmain"), engine_(engine), apps_(apps), screens_(screens) {
    borderStyle = ui::BorderStyle::Dialog;
    topMost = true;
    position = ui::FormPosition::ScreenCenter;
    setColor(palette::kCharcoal);
    setFont(whiteFont());
    setClientSize({577, 533});
    applyStyle();

    darkHeader(Panel11, 33, tr(Text::OptionsHeader));
    Panel1.setBounds(10, 43, 557, 430);
    Panel1.setColor(palette::kDarkGrey);

    const int tops[kModeCount] = {20, 110, 150, 190};
    // The lambda takes a copy of the mode, so each box reports its own index after the loop has
    // ended.
    for (int mode = 0; mode < kModeCount; ++mode) {
        modeBox(mode)->setBounds(20, tops[mode], 220, 22);
        modeBox(mode)->onClick = [this, mode] { RBClick(mode); };
    }
    XiButton6.setBounds(260, 18, 110, 26);
    XiButton6.onClick = [this] { XiButton6Click(); };
    Label6.setBounds(44, 52, 480, 20);
    Label6.setCaption(tr(Text::NoSelection));
    XiButton5.setBounds(260, 188, 110, 26);
    XiButton5.onClick = [this] { xselectClick(); };
    Image100.setBounds(20, 230, 32, 32);
    Image100.transparent = true;
    Label1.setBounds(60, 238, 481, 20);
    rb4.setBounds(20, 300, 520, 22);
    rb4.setChecked(true);
    rb4.onClick = [this] { rb4Click(); };
    XiButton4.setBounds(467, 490, 100, 30);
    XiButton4.onClick = [this] { XiButton4Click(); };

    showTexts();

    onActivate = [this] { FormActivate(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    Timer1.onTimer = [this] { keepCursorFree(); };
    onCreate = [this] { FormCreate(); };
}

void Tfmain::showTexts() {
    setCaption(tr(Text::ProductName));
    Panel11.setCaption(tr(Text::OptionsHeader));
    const Text modes[kModeCount] = {Text::ModeUserDefined, Text::ModeMonitor1, Text::ModeMonitor2,
                                    Text::ModeApplication};
    for (int mode = 0; mode < kModeCount; ++mode) modeBox(mode)->setCaption(tr(modes[mode]));
    XiButton6.setCaption(tr(Text::SetArea));
    XiButton5.setCaption(tr(Text::SelectApplication));
    rb4.setCaption(tr(Text::ShowUnlockButton));
    XiButton4.setCaption(tr(Text::Ok));
}

// The order of the boxes is the mode numbering: the same index picks the caption, the entry in
// modeFlags and the mode given to the engine. Any other index gives null, which the loops here
// never meet because they stop at kModeCount.
ui::CheckBox* Tfmain::modeBox(int mode) {
    ui::CheckBox* boxes[kModeCount] = {&RB0, &RB1, &RB2, &RB3};
    return mode >= 0 && mode < kModeCount ? boxes[mode] : nullptr;
}

void Tfmain::open() {
    Timer1.setEnabled(true);
    engine_.suspendForOptions();
    show();
}

void Tfmain::FormCreate() {
    // The load ends as an OK and a close do, although the dialog never showed.
    engine_.loadConfiguration();
    Timer1.setEnabled(false);
    showConfiguration();
}

void Tfmain::showConfiguration() {
    const LockConfiguration& c = engine_.config();
    for (int mode = 0; mode < kModeCount; ++mode) modeBox(mode)->setChecked(c.modeFlags[mode]);
    rb4.setChecked(c.unlockButtonOption);
    Label6.setCaption(selectionText(c.storedArea.left, c.storedArea.top, c.storedArea.right,
                                    c.storedArea.bottom));
    Label1.setCaption(c.chosenApplication);
    Label1.setHint(c.chosenApplication);
    // Only clears the picture. When an application is named, the picture stays as it was, since
    // showApplicationIcon() is what draws one.
    if (c.chosenApplication.empty()) Image100.setPicture({});
}

void Tfmain::FormActivate() {
    if (closePicker) closePicker();
    if (visible()) bringToFront();
    // The mode must be confirmed again: a lock running meanwhile ends at its next tick.
    engine_.optionsActivated();
    Timer1.setEnabled(true);
    const int monitors = screens_.monitorCount();
    // Only the boxes' visibility follows the monitor count, read anew at each activation; the mode
    // flags are left alone.
    RB1.setVisible(monitors >= 1);
    RB2.setVisible(monitors >= 2);
    showConfiguration();
}

// Does not confirm the mode: that is done by the OK button's handler before it calls close(). The
// close is never refused.
void Tfmain::FormCloseQuery(bool& canClose) {
    Timer1.setEnabled(false);
    engine_.finishConfiguration();
    canClose = true;
}

void Tfmain::RBClick(int mode) {
    // The engine decides first, then all the boxes are set from its flags, so they show its answer
    // and not merely the click.
    engine_.selectMode(mode);
    showConfiguration();
    // Choosing the application mode with no application chosen yet opens the picker.
    if (mode == kApplication && Label1.caption().empty()) xselectClick();
}

void Tfmain::XiButton6Click() {
    if (!selectArea) return;
    const int top = this->top();
    ui::app().processMessages();
    // Off the screen, so that the snapshot shows what lies under the dialog.
    setBounds(left(), -1500, width(), height());
    const std::optional<Rect> drawn = selectArea();
    // The dialog returns to its place before the result is looked at, so a cancelled drawing
    // brings it back too.
    setBounds(left(), top, width(), height());
    if (!drawn) return;
    engine_.recordDrawing(*drawn);
    showConfiguration();
}

void Tfmain::xselectClick() {
    if (!selectWindow) return;
    const std::optional<WindowHandle> chosen = selectWindow();
    // Closing the picker without a choice keeps the window chosen before, shown as it is now.
    const WindowHandle target = chosen ? *chosen : engine_.config().targetWindow;
    // Zero means that nothing was picked now or earlier, so there is no process to look up.
    if (target == 0) return;
    const std::string path = windowProcessPath(target, apps_.list, apps_.windows);
    engine_.chooseWindow(target, path);
    // This comes before the icon is drawn: with no application name it empties the picture, which
    // would wipe out an icon set earlier.
    showConfiguration();
    showApplicationIcon(path);
}

void Tfmain::showApplicationIcon(const std::string& path) {
    std::optional<ui::Bitmap> icon;
    if (!path.empty()) icon = executableIcon(path, apps_.icons);
    // An empty path and a program whose icon can't be had both end with the substitute picture.
    Image100.setPicture(icon ? std::move(*icon) : missingIconPicture());
}

// The option goes to the engine at the click, without waiting for OK.
void Tfmain::rb4Click() { engine_.setUnlockButtonOption(rb4.checked()); }

void Tfmain::XiButton4Click() {
    engine_.confirmMode();
    close();
}

// Runs at each tick of Timer1, which open() and FormActivate() start and FormCloseQuery() stops.
// The visibility test matters because a tick with the dialog hidden would otherwise release a
// cursor that a lock may be holding.
void Tfmain::keepCursorFree() {
    // Another program may confine the cursor while the dialog is open: the user must reach it.
    if (visible()) screens_.releaseCursor();
}

}  // namespace veltrum
