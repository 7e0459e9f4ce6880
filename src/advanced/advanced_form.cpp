#include "advanced/advanced_form.h"

#include <algorithm>

#include "lock/monitor_set.h"

#include "shared/look.h"
#include "shared/picker_glyphs.h"
#include "shared/row_icon.h"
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

// The monitor boxes: five to a line, two lines before the panel ends.
constexpr int kMonitorBoxWidth = 80;
constexpr int kMonitorsPerLine = 5;
constexpr int kMonitorsTop = 108;

constexpr int kSwatchWidth = 22;
constexpr int kSwatchHeight = 12;

}  // namespace

std::string areaText(AutoLockArea area) {
    switch (area) {
    case AutoLockArea::Window: return "窗口";
    case AutoLockArea::ClientArea: return "客户区";
    case AutoLockArea::Monitor: return "显示器";
    }
    return {};
}

std::string whenText(AutoLockWhen when) {
    return when == AutoLockWhen::InFront ? "置于前台时" : "光标在窗口上时";
}

// Not Pause: most laptop keyboards cannot hold it (its release comes with its press and it does
// not repeat; with Ctrl it is Break). A file naming it still counts.
const std::vector<std::string>& holdKeyChoices() {
    static const std::vector<std::string> choices{
        "None", "Scroll Lock", "F13", "F14",      "F15",     "F16", "F17", "F18",
        "F19",  "F20",         "F21", "F22",      "F23",     "F24", "XButton1", "XButton2"};
    return choices;
}

std::string holdKeyCaption(const std::string& text) {
    return text.empty() || text == "None" ? "无" : text;
}

const std::vector<IndicatorColorChoice>& indicatorColorChoices() {
    static const std::vector<IndicatorColorChoice> choices{
        {"红色", 0xFF0000}, {"绿色", 0x00C000}, {"蓝色", 0x0078FF},
        {"黄色", 0xFFE000}, {"橙色", 0xFF8000}, {"白色", 0xFFFFFF}};
    return choices;
}

ui::Bitmap colorSwatch(uint32_t rgb) {
    // A button's glyph leaves out fuchsia: a swatch of that colour is drawn one step off it.
    ui::Color c = ui::Bitmap::toColor(rgb);
    if (c == ui::colors::kFuchsia) c = ui::rgb(0xFE, 0x00, 0xFF);
    ui::Bitmap swatch(kSwatchWidth, kSwatchHeight, c);
    swatch.frame({0, 0, kSwatchWidth, kSwatchHeight}, ui::rgb(0x30, 0x30, 0x30));
    return swatch;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TfAdvanced::TfAdvanced(AdvancedContext context)
    : ui::Form("fAdvanced"), context_(std::move(context)) {
    setCaption("高级选项");
    borderStyle = ui::BorderStyle::Dialog;
    position = ui::FormPosition::ScreenCenter;
    setColor(palette::kCharcoal);
    setFont(whiteFont());
    setClientSize({577, 629});
    applyStyle();

    darkHeader(Header, 33, " 高级选项");
    Content.setBounds(10, 43, 557, 526);
    Content.setColor(palette::kDarkGrey);

    RulesLabel.setBounds(20, 14, 400, 16);
    RulesLabel.setFont(whiteFont(true));
    RulesLabel.setCaption("自动锁定：以下程序的窗口在前台时锁定光标");
    Rules.setBounds(20, 38, 400, 210);
    Rules.setColor(ui::colors::kWhite);
    Rules.wheelStep = kRowHeight;
    AddRule.setBounds(432, 38, 105, 26);
    AddRule.setCaption("添加…");
    AddRule.onClick = [this] { addRule(); };
    DeleteRule.setBounds(432, 72, 105, 26);
    DeleteRule.setCaption("删除");
    DeleteRule.onClick = [this] { deleteRule(); };

    AreaLabel.setBounds(20, 264, 90, 18);
    AreaLabel.setCaption("锁定到：");
    ui::CheckBox* areaBoxes[] = {&AreaWindow, &AreaClient, &AreaMonitor};
    for (int i = 0; i < 3; ++i) {
        areaBoxes[i]->setBounds(110 + i * 100, 262, 95, 22);
        areaBoxes[i]->setCaption(areaText(kAreas[i]));
        areaBoxes[i]->onClick = [this, i] { setArea(kAreas[i]); };
    }
    WhenLabel.setBounds(20, 294, 90, 18);
    WhenLabel.setCaption("开始锁定：");
    ui::CheckBox* whenBoxes[] = {&WhenInFront, &WhenCursorOver};
    for (int i = 0; i < 2; ++i) {
        whenBoxes[i]->setBounds(110 + i * 150, 292, 145, 22);
        whenBoxes[i]->setCaption(whenText(kWhens[i]));
        whenBoxes[i]->onClick = [this, i] { setWhen(kWhens[i]); };
    }

    // The settings below the rules: each one a row of its own, in a panel that grows with them.
    SettingsLine.setBounds(20, 330, 517, 2);
    Settings.setBounds(20, 340, 517, 176);
    Settings.setColor(palette::kDarkGrey);
    ClientArea.setBounds(0, 0, 517, 22);
    ClientArea.setCaption("Windows应用模式锁定到窗口的客户区（不含标题栏和边框）");
    ClientArea.onClick = [this] { ClientAreaClick(); };
    LockedIcon.setBounds(0, 26, 517, 22);
    LockedIcon.setCaption("锁定时显示托盘锁图标");
    LockedIcon.onClick = [this] { LockedIconClick(); };
    Indicator.setBounds(0, 52, 170, 22);
    Indicator.setCaption("锁定时显示边框指示");
    Indicator.onClick = [this] { IndicatorClick(); };
    IndicatorColor.setBounds(176, 51, 70, 24);
    IndicatorColor.setCaption("颜色");
    IndicatorColor.onClick = [this] { popupBelow(IndicatorColorMenu, IndicatorColor); };
    for (const IndicatorColorChoice& choice : indicatorColorChoices()) {
        const uint32_t rgb = choice.rgb;
        IndicatorColorMenu.add("Color" + colorText(rgb), choice.caption,
                               [this, rgb] { setIndicatorColor(rgb); });
    }
    IndicatorColorMenu.addSeparator("ColorLine");
    IndicatorColorMenu.add("ColorOther", "其他颜色…", [this] { chooseIndicatorColor(); });
    IndicatorColorMenu.onPopup = [this] {
        for (auto& item : IndicatorColorMenu.items()) {
            item->checked = item->name == "Color" + colorText(display_.indicatorColor);
        }
    };
    HoldKeyLabel.setBounds(0, 82, 110, 18);
    HoldKeyLabel.setCaption("按住释放键：");
    HoldKey.setBounds(110, 78, 140, 24);
    HoldKey.onClick = [this] { popupBelow(HoldKeyMenu, HoldKey); };  // the stored key ticked
    for (const std::string& key : holdKeyChoices()) {
        HoldKeyMenu.add("HoldKey" + key, holdKeyCaption(key), [this, key] { setHoldKey(key); });
    }
    HoldKeyMenu.onPopup = [this] {
        for (auto& item : HoldKeyMenu.items()) {
            item->checked = item->name == "HoldKey" + (holdKey_.empty() ? "None" : holdKey_);
        }
    };
    MonitorsLabel.setBounds(0, kMonitorsTop + 2, 110, 18);
    MonitorsLabel.setCaption("锁定到显示器：");
    MonitorsNote.setBounds(110, kMonitorsTop + 50, 407, 16);
    MonitorsNote.setFont({font().family, font().height, false, kNoteColor});
    MonitorsNote.setCaption("不选：按选项对话框中的锁定方式");

    CloseButton.setBounds(467, 586, 100, 30);
    CloseButton.setCaption("关闭");
    CloseButton.isCancel = true;  // Esc closes
    CloseButton.onClick = [this] { close(); };

    onCreate = [this] { reload({}, true); };
    // Shown again: the file may have changed meanwhile (another copy, an editor), and the
    // monitors too.
    onShow = [this] { reload(selectedProgram(), true); };
}

TfAdvanced::~TfAdvanced() {
    while (!rows_.empty()) rows_.pop_back();  // the last row first
    while (!monitorBoxes_.empty()) monitorBoxes_.pop_back();
}

void TfAdvanced::open() {
    // A window already showing comes to the front as it is.
    show();
}

std::string TfAdvanced::selectedProgram() const {
    return selected_ >= 0 ? settings_.rules[selected_].program : std::string();
}

void TfAdvanced::reload(const std::string& program, bool fresh) {
    settings_ = SetFile(context_.files, context_.programDir).advanced();
    selected_ = -1;
    for (size_t i = 0; i < settings_.rules.size(); ++i) {
        if (!program.empty() && settings_.rules[i].program == program) selected_ = static_cast<int>(i);
    }
    ClientArea.setChecked(settings_.clientArea);
    const SetFile set(context_.files, context_.programDir);
    display_ = set.lockDisplay();
    LockedIcon.setChecked(display_.lockedIcon);
    Indicator.setChecked(display_.indicator);
    IndicatorColor.setGlyph(colorSwatch(display_.indicatorColor));
    IndicatorColor.setHint(colorText(display_.indicatorColor));  // RRGGBB, as in the file
    holdKey_ = set.holdKey();
    HoldKey.setCaption(holdKeyCaption(holdKey_));
    monitors_ = parseMonitorNumbers(set.lockMonitors()).value_or(std::vector<int>{});
    showMonitors(fresh);
    showRules();
}

void TfAdvanced::popupBelow(ui::PopupMenu& menu, const ui::Control& button) {
    Point at{button.left(), button.top() + button.height()};
    for (const ui::Control* c = button.parent(); c; c = c->parent()) {
        at.x += c->left();
        at.y += c->top();
    }
    menu.popup(at);
}

void TfAdvanced::showMonitors(bool fresh) {
    // Every monitor attached to the desktop, numbered as the monitor details window numbers
    // them, and any chosen one gone since: its box can be cleared. While the window is open no
    // box goes away under the user's click; showing the window again drops the boxes of
    // monitors gone and not chosen.
    std::vector<int> numbers = fresh ? std::vector<int>{} : monitorNumbers_;
    for (int i = 0; i < kMostDisplayDevices; ++i) {
        const std::optional<DisplayDevice> d = context_.displays.device(i);
        if (d && d->attachedToDesktop) numbers.push_back(i + 1);
    }
    for (const int n : monitors_) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const auto chosen = [this](int n) {
        return std::find(monitors_.begin(), monitors_.end(), n) != monitors_.end();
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
        const int line = static_cast<int>(i) / kMonitorsPerLine;
        const int column = static_cast<int>(i) % kMonitorsPerLine;
        box->setBounds(110 + column * kMonitorBoxWidth, kMonitorsTop + line * 24,
                       kMonitorBoxWidth - 5, 22);
        box->setCaption("显示器 " + std::to_string(n));
        box->setChecked(chosen(n));
        box->onClick = [this, n] {
            std::vector<int> next;
            bool had = false;
            for (const int m : monitors_) {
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

void TfAdvanced::showRules() {
    while (!rows_.empty()) rows_.pop_back();
    const ui::Font base = font();
    for (size_t i = 0; i < settings_.rules.size(); ++i) {
        const AutoLockRule& rule = settings_.rules[i];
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
        row->name->setCaption(fileNameOf(rule.program));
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

void TfAdvanced::selectRule(int index) {
    selected_ = index >= 0 && index < static_cast<int>(settings_.rules.size()) ? index : -1;
    showSelection();
}

void TfAdvanced::showSelection() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->panel->setColor(static_cast<int>(i) == selected_ ? kSelectedRow
                                                                   : ui::colors::kWhite);
    }
    const AutoLockRule* rule = selected_ >= 0 ? &settings_.rules[selected_] : nullptr;
    ui::Control* const ruleControls[] = {&DeleteRule,  &AreaWindow,  &AreaClient,
                                         &AreaMonitor, &WhenInFront, &WhenCursorOver};
    for (ui::Control* c : ruleControls) c->setEnabled(rule != nullptr);
    AreaWindow.setChecked(rule && rule->area == AutoLockArea::Window);
    AreaClient.setChecked(rule && rule->area == AutoLockArea::ClientArea);
    AreaMonitor.setChecked(rule && rule->area == AutoLockArea::Monitor);
    WhenInFront.setChecked(rule && rule->when == AutoLockWhen::InFront);
    WhenCursorOver.setChecked(rule && rule->when == AutoLockWhen::CursorOver);
}

ui::Bitmap TfAdvanced::iconOf(const std::string& program) {
    auto it = icons_.find(program);
    if (it == icons_.end()) {
        std::optional<ui::Bitmap> icon = executableIcon(program, context_.icons);
        it = icons_.emplace(program, icon ? std::move(*icon) : missingIconPicture()).first;
    }
    return it->second;
}

void TfAdvanced::addRule() {
    if (!selectWindow) return;
    const std::optional<WindowHandle> chosen = selectWindow();
    if (!chosen) return;
    const std::string path = WindowProcessPath(*chosen, context_.list, context_.windows);
    if (path.empty()) {
        ui::app().messageBox(this, "The program of the chosen window cannot be read.", "",
                             ui::mb::kOk | ui::mb::kIconError);
        return;
    }
    for (size_t i = 0; i < settings_.rules.size(); ++i) {
        // One program, however its path is written: the system's paths ignore letter case.
        if (context_.list.compareText(settings_.rules[i].program, path) == 0) {
            selectRule(static_cast<int>(i));
            ui::app().messageBox(this, fileNameOf(path) + " is in the list already.", "",
                                 ui::mb::kOk | ui::mb::kIconInformation);
            return;
        }
    }
    AdvancedSettings next = settings_;
    next.rules.push_back(AutoLockRule{.program = path});
    store(next, path);  // the new rule selected
}

void TfAdvanced::deleteRule() {
    if (selected_ < 0) return;
    AdvancedSettings next = settings_;
    next.rules.erase(next.rules.begin() + selected_);
    store(next, {});
}

void TfAdvanced::setArea(AutoLockArea area) {
    if (selected_ < 0) return showSelection();
    AdvancedSettings next = settings_;
    next.rules[selected_].area = area;
    store(next, selectedProgram());
}

void TfAdvanced::setWhen(AutoLockWhen when) {
    if (selected_ < 0) return showSelection();
    AdvancedSettings next = settings_;
    next.rules[selected_].when = when;
    store(next, selectedProgram());
}

void TfAdvanced::ClientAreaClick() {
    AdvancedSettings next = settings_;
    next.clientArea = ClientArea.checked();
    store(next, selectedProgram());
}

void TfAdvanced::write(const std::function<void(SetFile&)>& change) {
    try {
        SetFile set(context_.files, context_.programDir);
        change(set);
    } catch (...) {
        reload(selectedProgram());
        throw;
    }
    reload(selectedProgram());
}

void TfAdvanced::LockedIconClick() {
    const bool on = LockedIcon.checked();
    write([on](SetFile& set) { set.writeLockedIcon(on); });
    if (onLockedIcon) onLockedIcon(display_.lockedIcon);
}

void TfAdvanced::IndicatorClick() {
    const bool on = Indicator.checked();
    write([on](SetFile& set) { set.writeIndicator(on); });
    if (onIndicator) onIndicator(display_.indicator, display_.indicatorColor);
}

void TfAdvanced::setIndicatorColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == display_.indicatorColor) return;
    write([rgb](SetFile& set) { set.writeIndicatorColor(rgb); });
    if (onIndicator) onIndicator(display_.indicator, display_.indicatorColor);
}

void TfAdvanced::chooseIndicatorColor() {
    const std::optional<ui::Color> chosen =
        ui::app().chooseColor(this, ui::Bitmap::toColor(display_.indicatorColor));
    if (chosen) setIndicatorColor(ui::Bitmap::toArgb(*chosen) & 0xFFFFFF);
}

void TfAdvanced::setHoldKey(const std::string& text) {
    if (text == (holdKey_.empty() ? "None" : holdKey_)) return;
    write([&text](SetFile& set) { set.writeHoldKey(text); });
    if (onHoldKey) onHoldKey(holdKey_);
}

void TfAdvanced::setMonitors(const std::vector<int>& numbers) {
    if (numbers == monitors_) return showMonitors(false);
    // The lock takes the set first: a set it refuses is never written.
    const std::string refusal = chooseMonitors ? chooseMonitors(numbers) : std::string();
    if (!refusal.empty()) {
        showMonitors(false);  // the boxes as they were
        ui::app().messageBox(this, refusal, "", ui::mb::kOk | ui::mb::kIconWarning);
        return;
    }
    const std::vector<int> before = monitors_;
    try {
        write([&numbers](SetFile& set) { set.writeLockMonitors(formatMonitorNumbers(numbers)); });
    } catch (...) {
        // The file keeps the old set: so does the lock.
        if (chooseMonitors) chooseMonitors(before);
        throw;
    }
}

void TfAdvanced::store(const AdvancedSettings& next, const std::string& select) {
    // A click on the box already chosen changes nothing: it stays chosen, nothing is written.
    if (next == settings_) return showSelection();
    try {
        SetFile set(context_.files, context_.programDir);
        if (next.rules != settings_.rules) set.writeAutoLockRules(next.rules);
        if (next.clientArea != settings_.clientArea) set.writeClientArea(next.clientArea);
    } catch (...) {
        // The window shows what the file holds, the same rule selected, then the error box
        // tells why.
        reload(selectedProgram());
        throw;
    }
    reload(select);
    if (onChanged) onChanged(settings_);
}

}  // namespace veltrum
