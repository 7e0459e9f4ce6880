// The advanced options window: the programs whose windows lock the cursor while they are in
// front (auto-lock rules) and the settings beyond the options dialog's. Created hidden at
// start-up and shown, not modal, from the tray menu. Every change is written to Veltrum.set at
// once; the window then shows the file as it is and tells its listener.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/display_devices.h"
#include "platform/window_list.h"
#include "settings/settings_files.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace veltrum {

// What the window reaches: the settings file, and the look-ups that turn a chosen window into
// its program (its executable and that file's icon).
struct AdvancedContext {
    Files& files;
    std::string programDir;  // with its trailing separator
    WindowList& list;
    TopWindows& windows;
    IconSource& icons;
    DisplayDevices& displays;  // the monitors the system reports, numbered from 1
};

// The hold-to-free keys offered, in the shortcut text form the file keeps; "None" first.
const std::vector<std::string>& holdKeyChoices();
// How the window names a hold key: "无" for none, else the text as stored.
std::string holdKeyCaption(const std::string& text);

// The frame colours the indicator's menu offers, in its order, before "其他颜色…".
struct IndicatorColorChoice {
    std::string caption;
    uint32_t rgb;  // 0xRRGGBB
};
const std::vector<IndicatorColorChoice>& indicatorColorChoices();
// The picture on the indicator's colour button: the colour, framed.
ui::Bitmap colorSwatch(uint32_t rgb);

// How a rule's list row names what it locks to and when.
std::string areaText(AutoLockArea area);
std::string whenText(AutoLockWhen when);
// The file name of a full path: what follows its last separator.
std::string fileNameOf(const std::string& path);

class TfAdvanced : public ui::Form {
public:
    explicit TfAdvanced(AdvancedContext context);
    ~TfAdvanced() override;

    // The window picker: the window the user chose, or nothing when it closed without a choice.
    std::function<std::optional<WindowHandle>()> selectWindow;
    // Runs after every change that reached the file, with the settings as the file now holds them.
    std::function<void(const AdvancedSettings&)> onChanged;
    // Each setting below, once the file holds it, applies at once through its listener.
    std::function<void(bool)> onLockedIcon;
    std::function<void(bool on, uint32_t rgb)> onIndicator;
    std::function<void(const std::string& text)> onHoldKey;
    // Asked before the monitors are written: empty when they are taken (and hold from now on,
    // none giving the options dialog's mode back), else the message that says why not.
    std::function<std::string(const std::vector<int>&)> chooseMonitors;

    ui::Panel Header{this, "Header"};
    ui::Panel Content{this, "Content"};
    // The auto-lock rules: the list, its buttons and the selected rule's area and start.
    ui::Label RulesLabel{&Content, "RulesLabel"};
    ui::ScrollBox Rules{&Content, "Rules"};
    ui::Button AddRule{&Content, "AddRule"};
    ui::Button DeleteRule{&Content, "DeleteRule"};
    ui::Label AreaLabel{&Content, "AreaLabel"};
    ui::CheckBox AreaWindow{&Content, "AreaWindow"};
    ui::CheckBox AreaClient{&Content, "AreaClient"};
    ui::CheckBox AreaMonitor{&Content, "AreaMonitor"};
    ui::Label WhenLabel{&Content, "WhenLabel"};
    ui::CheckBox WhenInFront{&Content, "WhenInFront"};
    ui::CheckBox WhenCursorOver{&Content, "WhenCursorOver"};
    // The settings, one below the other under the rules.
    ui::Bevel SettingsLine{&Content, "SettingsLine"};
    ui::Panel Settings{&Content, "Settings"};
    ui::CheckBox ClientArea{&Settings, "ClientArea"};
    ui::CheckBox LockedIcon{&Settings, "LockedIcon"};
    ui::CheckBox Indicator{&Settings, "Indicator"};
    ui::Button IndicatorColor{&Settings, "IndicatorColor"};  // opens IndicatorColorMenu
    ui::PopupMenu IndicatorColorMenu{"IndicatorColorMenu"};
    ui::Label HoldKeyLabel{&Settings, "HoldKeyLabel"};
    ui::Button HoldKey{&Settings, "HoldKey"};  // opens HoldKeyMenu
    ui::PopupMenu HoldKeyMenu{"HoldKeyMenu"};
    ui::Label MonitorsLabel{&Settings, "MonitorsLabel"};
    ui::Label MonitorsNote{&Settings, "MonitorsNote"};
    ui::Button CloseButton{this, "CloseButton"};

    // The tray menu's command: shows the window, not modal, or brings it to the front.
    void open();
    // "添加…": the user picks a window; its program becomes a new rule, unless it is listed
    // already or cannot be read.
    void addRule();
    // "删除": the selected rule goes.
    void deleteRule();
    // The selected rule locks to this area / starts at this moment.
    void setArea(AutoLockArea area);
    void setWhen(AutoLockWhen when);
    void ClientAreaClick();
    void LockedIconClick();
    void IndicatorClick();
    // The frame's colour (0xRRGGBB); the frame takes it at once if it is shown.
    void setIndicatorColor(uint32_t rgb);
    // "其他颜色…": the system's colour dialog, opened on the stored colour.
    void chooseIndicatorColor();
    // The hold-to-free key, in the shortcut text form ("None" for none).
    void setHoldKey(const std::string& text);
    // The monitors every lock holds the cursor to; none for the options dialog's mode.
    void setMonitors(const std::vector<int>& numbers);
    // Selects a rule's row (-1: none); the area and start boxes show that rule.
    void selectRule(int index);

    // One row of the rules list.
    struct Row {
        std::unique_ptr<ui::Panel> panel;
        std::unique_ptr<ui::Image> icon;
        std::unique_ptr<ui::Label> name, detail;
    };
    const std::vector<std::unique_ptr<Row>>& rows() const { return rows_; }
    int selected() const { return selected_; }
    // What the window shows: the settings as last read from the file.
    const AdvancedSettings& settings() const { return settings_; }
    // One box per monitor the system reports ("显示器 n"), and one for a chosen monitor gone.
    const std::vector<std::unique_ptr<ui::CheckBox>>& monitorBoxes() const { return monitorBoxes_; }

private:
    // Reads the file and shows it, with the rule of this program selected when it is listed.
    // Fresh: the window is being shown, its monitor boxes built anew.
    void reload(const std::string& program, bool fresh = false);
    std::string selectedProgram() const;
    void showRules();
    void showSelection();
    // Writes the changed part of the settings, then shows the file; the listener hears of a
    // change that reached the file. A refused write raises after the window shows the file.
    void store(const AdvancedSettings& next, const std::string& select);
    ui::Bitmap iconOf(const std::string& program);
    void showMonitors(bool fresh);
    // Opens a menu just below one of the window's buttons.
    void popupBelow(ui::PopupMenu& menu, const ui::Control& button);
    // One setting's write, then the file shown; a refused write raises after the window shows
    // the file.
    void write(const std::function<void(SetFile&)>& change);

    AdvancedContext context_;
    AdvancedSettings settings_;
    int selected_ = -1;
    std::vector<std::unique_ptr<Row>> rows_;
    std::map<std::string, ui::Bitmap> icons_;  // by program path
    LockDisplaySettings display_;
    std::string holdKey_;
    std::vector<int> monitors_;
    std::vector<int> monitorNumbers_;  // of the boxes, in order
    std::vector<std::unique_ptr<ui::CheckBox>> monitorBoxes_;
};

}  // namespace veltrum
