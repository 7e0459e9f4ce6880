// The advanced options window, in two parts: the programs whose windows lock the cursor while
// they are in front (auto-lock rules), and below them the settings beyond the options dialog's,
// each a row of one table. Created hidden at start-up and shown, not modal, from the tray menu.
// Every change is written to Veltrum.set at once; the window then shows the file as it is and
// tells its one listener which setting changed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advanced/advanced_choices.h"
#include "platform/desktop.h"
#include "platform/display_devices.h"
#include "platform/window_list.h"
#include "settings/settings_files.h"
#include "shared/texts.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "util/program_path.h"

namespace veltrum {

// What the window reaches: the settings file, and the look-ups that turn a chosen window into
// its program (its executable and that file's icon).
struct AdvancedServices {
    Files& files;
    std::string programDir;  // with its trailing separator
    WindowList& list;
    TopWindows& windows;
    IconSource& icons;
    DisplayDevices& displays;  // the monitors the system reports, numbered from 1
};

// Everything the window shows, as Veltrum.set holds it.
struct AdvancedOptions {
    AdvancedSettings autoLock;    // the rules and the application mode's client area
    LockDisplaySettings display;  // the tray padlock, the edge indicator and its colour
    std::string holdKey;          // in the shortcut text form; empty for none
    std::vector<int> monitors;    // what every lock holds; none: the options dialog's mode
    Language language = Language::Chinese;  // the interface's
    friend bool operator==(const AdvancedOptions&, const AdvancedOptions&) = default;
};
// Reads them from the file.
AdvancedOptions readAdvancedOptions(const SetFile& set);

// What one change touched.
enum class AdvancedSetting {
    Rules,
    ClientArea,
    LockedIcon,
    Indicator,
    IndicatorColor,
    HoldKey,
    Monitors,
    Language,
};

class AdvancedOptionsWindow : public ui::Form {
public:
    explicit AdvancedOptionsWindow(AdvancedServices services);
    ~AdvancedOptionsWindow() override;

    // The window picker: the window the user chose, or nothing when it closed without a choice.
    std::function<std::optional<WindowHandle>()> selectWindow;
    // The one listener: told after every change that reached the file, which setting it was and
    // everything the file now holds. A refused write tells nothing.
    std::function<void(AdvancedSetting what, const AdvancedOptions& now)> onSettingsChanged;
    // Asked before the monitors are written: empty when they are taken (and hold from now on,
    // none giving the options dialog's mode back), else the message that says why not. A set
    // taken whose write is refused is handed back the file's set.
    std::function<std::string(const std::vector<int>&)> chooseMonitors;

    ui::Panel Header{this, "Header"};
    // Everything between the header and "关闭"; it scrolls when the work area is too short
    // for it.
    ui::ScrollBox Content{this, "Content"};
    // The auto-lock rules: the list, its buttons and the selected rule's area and start.
    ui::Label RulesLabel{&Content, "RulesLabel"};
    ui::ScrollBox Rules{&Content, "Rules"};
    ui::Button AddRule{&Content, "AddRule"};
    ui::Button DeleteRule{&Content, "DeleteRule"};
    ui::Label AreaLabel{&Content, "AreaLabel"};
    ui::RadioButton AreaWindow{&Content, "AreaWindow", kAreaGroup};
    ui::RadioButton AreaClient{&Content, "AreaClient", kAreaGroup};
    ui::RadioButton AreaMonitor{&Content, "AreaMonitor", kAreaGroup};
    ui::Label WhenLabel{&Content, "WhenLabel"};
    ui::RadioButton WhenInFront{&Content, "WhenInFront", kWhenGroup};
    ui::RadioButton WhenCursorOver{&Content, "WhenCursorOver", kWhenGroup};
    // The settings, one row below the other under the rules.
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
    ui::Label LanguageLabel{&Settings, "LanguageLabel"};
    ui::Button LanguageButton{&Settings, "LanguageButton"};  // opens LanguageMenu
    ui::PopupMenu LanguageMenu{"LanguageMenu"};
    ui::Label MonitorsLabel{&Settings, "MonitorsLabel"};
    ui::Label MonitorsNote{&Settings, "MonitorsNote"};
    ui::Button CloseButton{this, "CloseButton"};

    // The tray menu's command: shows the window, not modal, sized to the work area, or brings
    // it to the front.
    void open();
    // The captions in the program's language, the rows' and the menus' included.
    void showTexts();
    // "添加…": the user picks a window; its program becomes a new rule, unless it is listed
    // already or cannot be read.
    void addRule();
    // "删除": the selected rule goes.
    void deleteRule();
    // The selected rule locks to this area / starts at this moment.
    void setArea(AutoLockArea area);
    void setWhen(AutoLockWhen when);
    // The frame's colour (0xRRGGBB); the frame takes it at once if it is shown.
    void setIndicatorColor(uint32_t rgb);
    // "其他颜色…": the system's colour dialog, opened on the stored colour.
    void chooseIndicatorColor();
    // The hold-to-free key, in the shortcut text form ("None" for none).
    void setHoldKey(const std::string& text);
    // The interface's language; the program applies it to every window.
    void chooseLanguage(Language language);
    // The monitors every lock holds the cursor to; none for the options dialog's mode.
    void setMonitors(const std::vector<int>& numbers);
    // Selects a rule's row (-1: none); the area and start buttons show that rule.
    void selectRule(int index);

    // One row of the rules list.
    struct Row {
        std::unique_ptr<ui::Panel> panel;
        std::unique_ptr<ui::Image> icon;
        std::unique_ptr<ui::Label> name, detail;
    };
    const std::vector<std::unique_ptr<Row>>& rows() const { return rows_; }
    int selected() const { return selected_; }
    // What the window shows: the file as last read.
    const AdvancedOptions& options() const { return options_; }
    const AdvancedSettings& settings() const { return options_.autoLock; }
    // One box per monitor the system reports ("显示器 n"), and one for a chosen monitor gone.
    const std::vector<std::unique_ptr<ui::CheckBox>>& monitorBoxes() const { return monitorBoxes_; }

    static constexpr int kAreaGroup = 1;
    static constexpr int kWhenGroup = 2;

private:
    // One setting below the rules: how its controls show what the file holds, how a new value
    // is written, and (the monitors only) whom to ask first. The listener is told its `what`.
    struct SettingRow {
        AdvancedSetting what;
        std::function<void(const AdvancedOptions&)> show;
        std::function<bool(const AdvancedOptions& a, const AdvancedOptions& b)> same;
        std::function<void(SetFile&, const AdvancedOptions&)> write;
        // Empty when the value may be written, else why not; asked again with the file's value
        // when the write is refused.
        std::function<std::string(const AdvancedOptions&)> ask;
    };
    void buildSettingRows();
    const SettingRow& rowOf(AdvancedSetting what) const;

    // Reads the file and shows it, with the rule of this program selected when it is listed.
    // Fresh: the window is being shown, its monitor boxes built anew.
    void reload(const std::string& program, bool fresh = false);
    std::string selectedProgram() const;
    void showRules();
    void showSelection();
    // One change: the edited options' part of `what` is written (nothing when it is the same),
    // then the file is shown, `select` the selected rule, and the listener told. A refused
    // write raises after the window shows the file.
    void change(AdvancedSetting what, const std::function<void(AdvancedOptions&)>& edit,
                const std::string& select);
    void change(AdvancedSetting what, const std::function<void(AdvancedOptions&)>& edit) {
        change(what, edit, selectedProgram());
    }
    ui::Bitmap iconOf(const std::string& program);
    void showMonitors(bool fresh);
    // Sizes the window to the primary screen's work area: the content scrolls when it is too
    // short, "关闭" stays in sight.
    void fitWorkArea();
    // Opens a menu just below one of the window's buttons.
    void popupBelow(ui::PopupMenu& menu, const ui::Control& button);

    AdvancedServices services_;
    AdvancedOptions options_;
    std::vector<SettingRow> settingRows_;
    int selected_ = -1;
    std::vector<std::unique_ptr<Row>> rows_;
    std::map<std::string, ui::Bitmap> icons_;  // by program path
    bool placed_ = false;                      // shown once: the user's place is kept
    std::vector<int> monitorNumbers_;          // of the boxes, in order
    std::vector<std::unique_ptr<ui::CheckBox>> monitorBoxes_;
};

}  // namespace veltrum
