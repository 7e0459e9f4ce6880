#include "advanced/advanced_form.h"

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

// The areas and starts in the order of their boxes.
constexpr AutoLockArea kAreas[] = {AutoLockArea::Window, AutoLockArea::ClientArea,
                                   AutoLockArea::Monitor};
constexpr AutoLockWhen kWhens[] = {AutoLockWhen::InFront, AutoLockWhen::CursorOver};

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
    setClientSize({577, 533});
    applyStyle();

    darkHeader(Header, 33, " 高级选项");
    Content.setBounds(10, 43, 557, 430);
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
    Settings.setBounds(20, 340, 517, 80);
    Settings.setColor(palette::kDarkGrey);
    ClientArea.setBounds(0, 0, 517, 22);
    ClientArea.setCaption("Windows应用模式锁定到窗口的客户区（不含标题栏和边框）");
    ClientArea.onClick = [this] { ClientAreaClick(); };

    CloseButton.setBounds(467, 490, 100, 30);
    CloseButton.setCaption("关闭");
    CloseButton.isCancel = true;  // Esc closes
    CloseButton.onClick = [this] { close(); };

    onCreate = [this] { reload({}); };
    // Shown again: the file may have changed meanwhile (another copy, an editor).
    onShow = [this] { reload(selectedProgram()); };
}

TfAdvanced::~TfAdvanced() {
    while (!rows_.empty()) rows_.pop_back();  // the last row first
}

void TfAdvanced::open() {
    // A window already showing comes to the front as it is.
    show();
}

std::string TfAdvanced::selectedProgram() const {
    return selected_ >= 0 ? settings_.rules[selected_].program : std::string();
}

void TfAdvanced::reload(const std::string& program) {
    settings_ = SetFile(context_.files, context_.programDir).advanced();
    selected_ = -1;
    for (size_t i = 0; i < settings_.rules.size(); ++i) {
        if (!program.empty() && settings_.rules[i].program == program) selected_ = static_cast<int>(i);
    }
    ClientArea.setChecked(settings_.clientArea);
    showRules();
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
