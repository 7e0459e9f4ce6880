#include "advanced/advanced_options_window.h"

#include <algorithm>

#include "lock/monitor_set.h"

#include "shared/look.h"
#include "shared/picker_glyphs.h"
#include "shared/row_icon.h"
#include "shared/texts.h"
#include "shared/window_table.h"
#include "ui/application.h"

namespace veltrum {

namespace {

constexpr int kRowHeight = 41;  // a 32-pixel icon with a margin, and the separator
constexpr ui::Color kSelectedRow = ui::rgb(0xCC, 0xE8, 0xFF);
constexpr ui::Color kDetailColor = ui::rgb(0x55, 0x55, 0x55);
constexpr ui::Color kNoteColor = ui::rgb(0xBB, 0xBB, 0xBB);  // a quiet line on the dark panel

// The areas and starts in the order of their boxes.
constexpr AutoLockArea kAreas[] = {AutoLockArea::Window, AutoLockArea::ClientArea,
                                   AutoLockArea::Monitor};
constexpr AutoLockWhen kWhens[] = {AutoLockWhen::InFront, AutoLockWhen::CursorOver};

// The monitor boxes: five to a line (four in English), two lines before the note.
constexpr int kMonitorBoxWidth = 80;
constexpr int kMonitorsPerLine = 5;
constexpr int kMonitorsTop = 108;

// The window as designed, and what stays below the content: "关闭" and its margins.
constexpr int kWidth = 577;
constexpr int kHeight = 629;
constexpr int kContentTop = 43;
constexpr int kContentHeight = 526;
constexpr int kBelowContent = kHeight - kContentTop - kContentHeight;  // 60
constexpr int kCloseFromBottom = 43;

// Where the i-th monitor box goes in the settings panel. English names a monitor at more length:
// four wider boxes to a line.
Rect monitorBoxBounds(size_t i) {
    const bool english = currentLanguage() == Language::English;
    const int perLine = english ? 4 : kMonitorsPerLine;
    const int width = english ? 100 : kMonitorBoxWidth;
    const int line = static_cast<int>(i) / perLine;
    const int column = static_cast<int>(i) % perLine;
    const int left = 110 + column * width;
    const int top = kMonitorsTop + line * 24;
    return {left, top, left + width - 5, top + 22};
}

// A hold key as the file keeps it: "None" and nothing are the same.
std::string holdKeyText(const std::string& text) { return text.empty() ? "None" : text; }

}  // namespace

AdvancedOptions readAdvancedOptions(const SetFile& set) {
    AdvancedOptions o;
    o.autoLock = set.advanced();
    o.display = set.lockDisplay();
    o.holdKey = set.holdKey();
    o.monitors = parseMonitorNumbers(set.lockMonitors()).value_or(std::vector<int>{});
    o.language = languageOf(set.language());
    return o;
}

AdvancedOptionsWindow::AdvancedOptionsWindow(AdvancedServices services)
    : ui::Form("AdvancedOptionsWindow"), services_(std::move(services)) {
    borderStyle = ui::BorderStyle::Dialog;
    position = ui::FormPosition::Designed;  // placed by fitWorkArea
    setColor(palette::kCharcoal);
    setFont(whiteFont());
    setClientSize({kWidth, kHeight});
    applyStyle();

    darkHeader(Header, 33, tr(Text::AdvancedHeader));
    Content.setBounds(10, kContentTop, 557, kContentHeight);
    Content.setColor(palette::kDarkGrey);

    // The rules.
    RulesLabel.setBounds(20, 14, 400, 16);
    RulesLabel.setFont(whiteFont(true));
    Rules.setBounds(20, 38, 400, 210);
    Rules.setColor(ui::colors::kWhite);
    Rules.wheelStep = kRowHeight;
    AddRule.setBounds(432, 38, 105, 26);
    AddRule.onClick = [this] { addRule(); };
    DeleteRule.setBounds(432, 72, 105, 26);
    DeleteRule.onClick = [this] { deleteRule(); };

    AreaLabel.setBounds(20, 264, 90, 18);
    ui::RadioButton* areaButtons[] = {&AreaWindow, &AreaClient, &AreaMonitor};
    for (int i = 0; i < 3; ++i) {
        areaButtons[i]->setBounds(110 + i * 100, 262, 95, 22);
        areaButtons[i]->onClick = [this, i] { setArea(kAreas[i]); };
    }
    WhenLabel.setBounds(20, 294, 90, 18);
    ui::RadioButton* whenButtons[] = {&WhenInFront, &WhenCursorOver};
    for (int i = 0; i < 2; ++i) {
        whenButtons[i]->setBounds(110 + i * 150, 292, 145, 22);
        whenButtons[i]->onClick = [this, i] { setWhen(kWhens[i]); };
    }

    // The settings below the rules: each one a row of its own, in a panel that grows with them.
    SettingsLine.setBounds(20, 330, 517, 2);
    Settings.setBounds(20, 340, 517, 176);
    Settings.setColor(palette::kDarkGrey);
    ClientArea.setBounds(0, 0, 517, 22);
    ClientArea.onClick = [this] {
        const bool on = ClientArea.checked();
        change(AdvancedSetting::ClientArea,
               [on](AdvancedOptions& o) { o.autoLock.clientArea = on; });
    };
    LockedIcon.setBounds(0, 26, 517, 22);
    LockedIcon.onClick = [this] {
        const bool on = LockedIcon.checked();
        change(AdvancedSetting::LockedIcon,
               [on](AdvancedOptions& o) { o.display.lockedIcon = on; });
    };
    Indicator.setBounds(0, 52, 170, 22);
    Indicator.onClick = [this] {
        const bool on = Indicator.checked();
        change(AdvancedSetting::Indicator, [on](AdvancedOptions& o) { o.display.indicator = on; });
    };
    IndicatorColor.setBounds(176, 51, 70, 24);
    IndicatorColor.onClick = [this] { popupBelow(IndicatorColorMenu, IndicatorColor); };
    for (const IndicatorColorChoice& choice : indicatorColorChoices()) {
        const uint32_t rgb = choice.rgb;
        IndicatorColorMenu.add("Color" + colorText(rgb), {},
                               [this, rgb] { setIndicatorColor(rgb); });
    }
    IndicatorColorMenu.addSeparator("ColorLine");
    IndicatorColorMenu.add("ColorOther", {}, [this] { chooseIndicatorColor(); });
    IndicatorColorMenu.onPopup = [this] {
        for (auto& item : IndicatorColorMenu.items()) {
            item->checked = item->name == "Color" + colorText(options_.display.indicatorColor);
        }
    };
    HoldKeyLabel.setBounds(0, 82, 110, 18);
    HoldKey.setBounds(110, 78, 140, 24);
    HoldKey.onClick = [this] { popupBelow(HoldKeyMenu, HoldKey); };  // the stored key ticked
    for (const std::string& key : holdKeyChoices()) {
        HoldKeyMenu.add("HoldKey" + key, {}, [this, key] { setHoldKey(key); });
    }
    HoldKeyMenu.onPopup = [this] {
        for (auto& item : HoldKeyMenu.items()) {
            item->checked = item->name == "HoldKey" + holdKeyText(options_.holdKey);
        }
    };
    MonitorsLabel.setBounds(0, kMonitorsTop + 2, 110, 18);
    MonitorsNote.setBounds(110, kMonitorsTop + 50, 407, 16);
    MonitorsNote.setFont({font().family, font().height, false, kNoteColor});
    // The interface's language, on the hold key's line: its menu offers the two.
    LanguageLabel.setBounds(252, 82, 126, 18);
    LanguageLabel.alignment = ui::TextAlign::Right;
    LanguageButton.setBounds(382, 78, 135, 24);
    LanguageButton.onClick = [this] { popupBelow(LanguageMenu, LanguageButton); };
    for (const Language language : {Language::Chinese, Language::English}) {
        LanguageMenu.add(std::string("Language") + languageSetting(language), {},
                         [this, language] { chooseLanguage(language); });
    }
    LanguageMenu.onPopup = [this] {
        for (auto& item : LanguageMenu.items()) {
            item->checked = item->name == std::string("Language") +
                                              languageSetting(options_.language);
        }
    };
    buildSettingRows();

    CloseButton.setBounds(467, kHeight - kCloseFromBottom, 100, 30);
    CloseButton.isCancel = true;  // Esc closes
    CloseButton.onClick = [this] { close(); };

    showTexts();

    onCreate = [this] { reload({}, true); };
    // Shown again: the file may have changed meanwhile (another copy, an editor), and the
    // monitors too.
    onShow = [this] { reload(selectedProgram(), true); };
}

void AdvancedOptionsWindow::buildSettingRows() {
    using O = const AdvancedOptions&;
    settingRows_ = {
        {AdvancedSetting::ClientArea,
         [this](O o) { ClientArea.setChecked(o.autoLock.clientArea); },
         [](O a, O b) { return a.autoLock.clientArea == b.autoLock.clientArea; },
         [](SetFile& set, O o) { set.writeClientArea(o.autoLock.clientArea); },
         {}},
        {AdvancedSetting::LockedIcon,
         [this](O o) { LockedIcon.setChecked(o.display.lockedIcon); },
         [](O a, O b) { return a.display.lockedIcon == b.display.lockedIcon; },
         [](SetFile& set, O o) { set.writeLockedIcon(o.display.lockedIcon); },
         {}},
        {AdvancedSetting::Indicator,
         [this](O o) { Indicator.setChecked(o.display.indicator); },
         [](O a, O b) { return a.display.indicator == b.display.indicator; },
         [](SetFile& set, O o) { set.writeIndicator(o.display.indicator); },
         {}},
        {AdvancedSetting::IndicatorColor,
         [this](O o) {
             IndicatorColor.setGlyph(colorSwatch(o.display.indicatorColor));
             IndicatorColor.setHint(colorText(o.display.indicatorColor));  // RRGGBB, as in the file
         },
         [](O a, O b) { return a.display.indicatorColor == b.display.indicatorColor; },
         [](SetFile& set, O o) { set.writeIndicatorColor(o.display.indicatorColor); },
         {}},
        {AdvancedSetting::HoldKey,
         [this](O o) { HoldKey.setCaption(holdKeyCaption(o.holdKey)); },
         [](O a, O b) { return holdKeyText(a.holdKey) == holdKeyText(b.holdKey); },
         [](SetFile& set, O o) { set.writeHoldKey(holdKeyText(o.holdKey)); },
         {}},
        {AdvancedSetting::Language,
         [this](O o) { LanguageButton.setCaption(languageName(o.language)); },
         [](O a, O b) { return a.language == b.language; },
         [](SetFile& set, O o) { set.writeLanguage(languageSetting(o.language)); },
         {}},
        // The lock takes the set first: a set it refuses is never written.
        {AdvancedSetting::Monitors,
         [this](O) { showMonitors(false); },
         [](O a, O b) { return a.monitors == b.monitors; },
         [](SetFile& set, O o) { set.writeLockMonitors(formatMonitorNumbers(o.monitors)); },
         [this](O o) { return chooseMonitors ? chooseMonitors(o.monitors) : std::string(); }},
    };
}

void AdvancedOptionsWindow::showTexts() {
    setCaption(tr(Text::AdvancedCaption));
    Header.setCaption(tr(Text::AdvancedHeader));
    RulesLabel.setCaption(tr(Text::RulesLabel));
    // English runs longer: its line spans the content, and the second start takes more room.
    const bool english = currentLanguage() == Language::English;
    RulesLabel.setBounds(20, 14, english ? 517 : 400, 16);
    WhenCursorOver.setBounds(260, 292, english ? 220 : 145, 22);
    AddRule.setCaption(tr(Text::AddRule));
    DeleteRule.setCaption(tr(Text::DeleteRule));
    AreaLabel.setCaption(tr(Text::LockToLabel));
    ui::RadioButton* const areas[] = {&AreaWindow, &AreaClient, &AreaMonitor};
    for (size_t i = 0; i < std::size(areas); ++i) areas[i]->setCaption(areaText(kAreas[i]));
    WhenLabel.setCaption(tr(Text::StartLabel));
    ui::RadioButton* const whens[] = {&WhenInFront, &WhenCursorOver};
    for (size_t i = 0; i < std::size(whens); ++i) whens[i]->setCaption(whenText(kWhens[i]));
    ClientArea.setCaption(tr(Text::ClientAreaOption));
    LockedIcon.setCaption(tr(Text::LockedIconOption));
    Indicator.setCaption(tr(Text::IndicatorOption));
    IndicatorColor.setCaption(tr(Text::IndicatorColor));
    for (const IndicatorColorChoice& choice : indicatorColorChoices()) {
        if (ui::MenuItem* item = IndicatorColorMenu.find("Color" + colorText(choice.rgb))) {
            item->caption = tr(choice.caption);
        }
    }
    if (ui::MenuItem* other = IndicatorColorMenu.find("ColorOther")) {
        other->caption = tr(Text::ColorOther);
    }
    HoldKeyLabel.setCaption(tr(Text::HoldKeyLabel));
    for (const std::string& key : holdKeyChoices()) {
        if (ui::MenuItem* item = HoldKeyMenu.find("HoldKey" + key)) {
            item->caption = holdKeyCaption(key);
        }
    }
    LanguageLabel.setCaption(tr(Text::LanguageLabel));
    for (const Language language : {Language::Chinese, Language::English}) {
        if (ui::MenuItem* item =
                LanguageMenu.find(std::string("Language") + languageSetting(language))) {
            item->caption = languageName(language);
        }
    }
    MonitorsLabel.setCaption(tr(Text::MonitorsLabel));
    MonitorsNote.setCaption(tr(Text::MonitorsNote));
    CloseButton.setCaption(tr(Text::Close));
    // What shows the file's values: the hold key and the language named, the monitors' boxes,
    // the rules' rows.
    HoldKey.setCaption(holdKeyCaption(options_.holdKey));
    LanguageButton.setCaption(languageName(options_.language));
    for (size_t i = 0; i < monitorBoxes_.size() && i < monitorNumbers_.size(); ++i) {
        monitorBoxes_[i]->setCaption(tr(Text::MonitorBox) + std::to_string(monitorNumbers_[i]));
        monitorBoxes_[i]->setBounds(monitorBoxBounds(i));
    }
    if (!rows_.empty()) showRules();
}

const AdvancedOptionsWindow::SettingRow& AdvancedOptionsWindow::rowOf(AdvancedSetting what) const {
    for (const SettingRow& row : settingRows_) {
        if (row.what == what) return row;
    }
    throw std::logic_error("no row for a setting");
}

AdvancedOptionsWindow::~AdvancedOptionsWindow() {
    while (!rows_.empty()) rows_.pop_back();  // the last row first
    while (!monitorBoxes_.empty()) monitorBoxes_.pop_back();
}

void AdvancedOptionsWindow::open() {
    // A window already showing comes to the front as it is.
    if (!visible()) fitWorkArea();
    show();
}

void AdvancedOptionsWindow::fitWorkArea() {
    const Rect work = ui::app().backend().screenWorkArea();
    const Size frame{outerSize().width - width(), outerSize().height - height()};
    const int tallest = work.height() - frame.height;
    const int height = std::max(kContentTop + 80 + kBelowContent, std::min(kHeight, tallest));
    if (height != this->height()) {
        setClientSize({kWidth, height});
        Content.setBounds(10, kContentTop, 557, height - kContentTop - kBelowContent);
        CloseButton.setBounds(467, height - kCloseFromBottom, 100, 30);
    }
    // Centred the first time, the caption and borders counted; later where the user left it,
    // moved back into the work area when that shrank (the scale or the screen changed).
    const Size outer{width() + frame.width, height + frame.height};
    int x = work.left + (work.width() - outer.width) / 2;
    int y = work.top + (work.height() - outer.height) / 2;
    if (placed_) {
        x = std::max(work.left, std::min(left(), work.right - outer.width));
        y = std::max(work.top, std::min(top(), work.bottom - outer.height));
    }
    placed_ = true;
    if (x != left() || y != top()) setBounds({x, y, x + width(), y + height});
}

std::string AdvancedOptionsWindow::selectedProgram() const {
    return selected_ >= 0 ? options_.autoLock.rules[selected_].program : std::string();
}

void AdvancedOptionsWindow::reload(const std::string& program, bool fresh) {
    options_ = readAdvancedOptions(SetFile(services_.files, services_.programDir));
    selected_ = -1;
    const std::vector<AutoLockRule>& rules = options_.autoLock.rules;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (!program.empty() && rules[i].program == program) selected_ = static_cast<int>(i);
    }
    for (const SettingRow& row : settingRows_) {
        if (row.what != AdvancedSetting::Monitors) row.show(options_);
    }
    showMonitors(fresh);
    showRules();
}

void AdvancedOptionsWindow::popupBelow(ui::PopupMenu& menu, const ui::Control& button) {
    // Where the button shows now, the content's scrolling included.
    const Rect r = button.rectInForm();
    menu.popup({left() + r.left, top() + r.bottom});
}

void AdvancedOptionsWindow::showMonitors(bool fresh) {
    // Every monitor attached to the desktop, numbered as the monitor details window numbers
    // them, and any chosen one gone since: its box can be cleared. While the window is open no
    // box goes away under the user's click; showing the window again drops the boxes of
    // monitors gone and not chosen.
    const std::vector<int>& monitors = options_.monitors;
    std::vector<int> numbers = fresh ? std::vector<int>{} : monitorNumbers_;
    for (int i = 0; i < kMostDisplayDevices; ++i) {
        const std::optional<DisplayDevice> d = services_.displays.device(i);
        if (d && d->attachedToDesktop) numbers.push_back(i + 1);
    }
    for (const int n : monitors) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const auto chosen = [&monitors](int n) {
        return std::find(monitors.begin(), monitors.end(), n) != monitors.end();
    };
    if (numbers == monitorNumbers_) {
        // The same monitors: the boxes stay (one of them may be running its click).
        for (size_t i = 0; i < numbers.size(); ++i) monitorBoxes_[i]->setChecked(chosen(numbers[i]));
        return;
    }
    monitorNumbers_ = numbers;
    while (!monitorBoxes_.empty()) monitorBoxes_.pop_back();
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        auto box = std::make_unique<ui::CheckBox>(&Settings, "Monitor" + std::to_string(n));
        box->setBounds(monitorBoxBounds(i));
        box->setCaption(tr(Text::MonitorBox) + std::to_string(n));
        box->setChecked(chosen(n));
        box->onClick = [this, n] {
            std::vector<int> next;
            bool had = false;
            for (const int m : options_.monitors) {
                if (m == n) had = true;
                else next.push_back(m);
            }
            if (!had) next.push_back(n);
            std::sort(next.begin(), next.end());
            setMonitors(next);
        };
        monitorBoxes_.push_back(std::move(box));
    }
}

void AdvancedOptionsWindow::showRules() {
    while (!rows_.empty()) rows_.pop_back();
    const ui::Font base = font();
    const std::vector<AutoLockRule>& rules = options_.autoLock.rules;
    for (size_t i = 0; i < rules.size(); ++i) {
        const AutoLockRule& rule = rules[i];
        const int index = static_cast<int>(i);
        const std::string n = std::to_string(i);
        auto row = std::make_unique<Row>();
        row->panel = std::make_unique<ui::Panel>(&Rules, "Rule" + n);
        row->panel->setBounds(0, 0, Rules.width(), kRowHeight);
        row->panel->setAlign(ui::Align::Top);
        row->panel->bevel = ui::Bevel3D::None;
        row->panel->onClick = [this, index] { selectRule(index); };

        row->icon = std::make_unique<ui::Image>(row->panel.get(), "RuleIcon" + n);
        row->icon->setBounds(4, 4, kRowIconSize, kRowIconSize);
        row->icon->setPicture(iconOf(rule.program));
        row->icon->onClick = [this, index] { selectRule(index); };

        row->name = std::make_unique<ui::Label>(row->panel.get(), "RuleName" + n);
        row->name->setBounds(44, 5, 340, 15);
        row->name->setFont({base.family, base.height, true, ui::colors::kBlack});
        row->name->setCaption(std::string(fileNameOf(rule.program)));
        row->name->setHint(rule.program);
        row->name->onClick = [this, index] { selectRule(index); };

        row->detail = std::make_unique<ui::Label>(row->panel.get(), "RuleDetail" + n);
        row->detail->setBounds(44, 22, 340, 15);
        row->detail->setFont({base.family, base.height, false, kDetailColor});
        row->detail->setCaption(areaText(rule.area) + " · " + whenText(rule.when));
        row->detail->onClick = [this, index] { selectRule(index); };
        rows_.push_back(std::move(row));
    }
    showSelection();
}

void AdvancedOptionsWindow::selectRule(int index) {
    const int count = static_cast<int>(options_.autoLock.rules.size());
    selected_ = index >= 0 && index < count ? index : -1;
    showSelection();
}

void AdvancedOptionsWindow::showSelection() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->panel->setColor(static_cast<int>(i) == selected_ ? kSelectedRow
                                                                   : ui::colors::kWhite);
    }
    const AutoLockRule* rule = selected_ >= 0 ? &options_.autoLock.rules[selected_] : nullptr;
    DeleteRule.setEnabled(rule != nullptr);
    ui::RadioButton* const areas[] = {&AreaWindow, &AreaClient, &AreaMonitor};
    for (size_t i = 0; i < std::size(areas); ++i) {
        areas[i]->setEnabled(rule != nullptr);
        areas[i]->setChecked(rule && rule->area == kAreas[i]);
    }
    ui::RadioButton* const whens[] = {&WhenInFront, &WhenCursorOver};
    for (size_t i = 0; i < std::size(whens); ++i) {
        whens[i]->setEnabled(rule != nullptr);
        whens[i]->setChecked(rule && rule->when == kWhens[i]);
    }
}

ui::Bitmap AdvancedOptionsWindow::iconOf(const std::string& program) {
    auto it = icons_.find(program);
    if (it == icons_.end()) {
        std::optional<ui::Bitmap> icon = executableIcon(program, services_.icons);
        it = icons_.emplace(program, icon ? std::move(*icon) : missingIconPicture()).first;
    }
    return it->second;
}

void AdvancedOptionsWindow::addRule() {
    if (!selectWindow) return;
    const std::optional<WindowHandle> chosen = selectWindow();
    if (!chosen) return;
    const std::string path = windowProcessPath(*chosen, services_.list, services_.windows);
    if (path.empty()) {
        ui::app().messageBox(this, tr(Text::ProgramUnreadable), "",
                             ui::mb::kOk | ui::mb::kIconError);
        return;
    }
    const std::vector<AutoLockRule>& rules = options_.autoLock.rules;
    for (size_t i = 0; i < rules.size(); ++i) {
        // One program, however its path is written: compared as the auto-lock matches it.
        if (samePath(rules[i].program, path)) {
            selectRule(static_cast<int>(i));
            ui::app().messageBox(this, std::string(fileNameOf(path)) + tr(Text::AlreadyListed), "",
                                 ui::mb::kOk | ui::mb::kIconInformation);
            return;
        }
    }
    const auto add = [&path](AdvancedOptions& o) {
        o.autoLock.rules.push_back(AutoLockRule{.program = path});
    };
    change(AdvancedSetting::Rules, add, path);  // the new rule selected
}

void AdvancedOptionsWindow::deleteRule() {
    if (selected_ < 0) return;
    const int index = selected_;
    const auto erase = [index](AdvancedOptions& o) {
        o.autoLock.rules.erase(o.autoLock.rules.begin() + index);
    };
    change(AdvancedSetting::Rules, erase, {});
}

void AdvancedOptionsWindow::setArea(AutoLockArea area) {
    if (selected_ < 0) return showSelection();
    const int index = selected_;
    change(AdvancedSetting::Rules,
           [index, area](AdvancedOptions& o) { o.autoLock.rules[index].area = area; });
}

void AdvancedOptionsWindow::setWhen(AutoLockWhen when) {
    if (selected_ < 0) return showSelection();
    const int index = selected_;
    change(AdvancedSetting::Rules,
           [index, when](AdvancedOptions& o) { o.autoLock.rules[index].when = when; });
}

void AdvancedOptionsWindow::setIndicatorColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    change(AdvancedSetting::IndicatorColor,
           [rgb](AdvancedOptions& o) { o.display.indicatorColor = rgb; });
}

void AdvancedOptionsWindow::chooseIndicatorColor() {
    const std::optional<ui::Color> chosen =
        ui::app().chooseColor(this, ui::Bitmap::toColor(options_.display.indicatorColor));
    if (chosen) setIndicatorColor(ui::Bitmap::toArgb(*chosen) & 0xFFFFFF);
}

void AdvancedOptionsWindow::setHoldKey(const std::string& text) {
    change(AdvancedSetting::HoldKey, [&text](AdvancedOptions& o) { o.holdKey = text; });
}

void AdvancedOptionsWindow::chooseLanguage(Language language) {
    change(AdvancedSetting::Language, [language](AdvancedOptions& o) { o.language = language; });
}

void AdvancedOptionsWindow::setMonitors(const std::vector<int>& numbers) {
    change(AdvancedSetting::Monitors, [&numbers](AdvancedOptions& o) { o.monitors = numbers; });
}

void AdvancedOptionsWindow::change(AdvancedSetting what,
                                   const std::function<void(AdvancedOptions&)>& edit,
                                   const std::string& select) {
    AdvancedOptions next = options_;
    edit(next);
    // The rules have no row of their own: the list is the other half of the window.
    static const SettingRow rulesRow{
        AdvancedSetting::Rules, {},
        [](const AdvancedOptions& a, const AdvancedOptions& b) {
            return a.autoLock.rules == b.autoLock.rules;
        },
        [](SetFile& set, const AdvancedOptions& o) { set.writeAutoLockRules(o.autoLock.rules); },
        {}};
    const SettingRow& row = what == AdvancedSetting::Rules ? rulesRow : rowOf(what);
    // A click on the choice already made changes nothing: it stays shown, nothing is written.
    if (row.same(options_, next)) {
        showSelection();
        for (const SettingRow& r : settingRows_) r.show(options_);
        return;
    }
    if (row.ask) {
        const std::string refusal = row.ask(next);
        if (!refusal.empty()) {
            for (const SettingRow& r : settingRows_) r.show(options_);  // as they were
            ui::app().messageBox(this, refusal, "", ui::mb::kOk | ui::mb::kIconWarning);
            return;
        }
    }
    try {
        SetFile set(services_.files, services_.programDir);
        row.write(set, next);
    } catch (...) {
        // The window shows what the file holds, the same rule selected, then the error box
        // tells why; what was asked to take the new value gets the file's back.
        const AdvancedOptions before = options_;
        reload(selectedProgram());
        if (row.ask) row.ask(before);
        throw;
    }
    reload(select);
    if (onSettingsChanged) onSettingsChanged(what, options_);
}

}  // namespace veltrum
