#include "shared/texts.h"

#include <array>
#include <atomic>
#include <cctype>

namespace veltrum {

namespace {

using T = Text;

// Chinese: the windows' texts as they have always been, separators and spaces included. English:
// menu items in Title Case with an ellipsis where a window opens (three periods: the fonts of
// every Windows have them); texts that were English stay.
constexpr TextEntry kTexts[] = {
    {T::ProductName, "Nardeko工具", "Veltrum Tools"},
    {T::Ok, "确定", "OK"},
    {T::Cancel, "取消", "Cancel"},
    {T::Close, "关闭", "Close"},

    {T::MenuSelectAreaAndLock, "选择区域并锁定", "Select Area and Lock"},
    {T::MenuLockToggle, "锁定/解锁光标", "Lock/Unlock Cursor"},
    {T::MenuOptions, "选项", "Options..."},
    {T::MenuShortcuts, "快捷键", "Shortcuts..."},
    {T::MenuAdvancedOptions, "高级选项…", "Advanced Options..."},
    {T::MenuStartWithWindows, "开机启动", "Start with Windows"},
    {T::MenuMonitorDetails, "显示器详情", "Monitor Details..."},
    {T::MenuWebsite, "访问Nardeko工具网站 ", "Visit the Veltrum Tools Website"},
    {T::MenuAbout, "关于", "About..."},
    {T::MenuOurApps, "我们的应用程序", "Our Applications..."},
    {T::MenuExit, "退出", "Exit"},

    {T::AreaTooSmall, "The selected area is too small.", "The selected area is too small."},

    {T::OptionsHeader, " 选择光标锁定区域", " Choose Where the Cursor Is Locked"},
    {T::ModeUserDefined, "用户自定义", "User defined"},
    {T::ModeMonitor1, "显示器 1", "Monitor 1"},
    {T::ModeMonitor2, "显示器 2", "Monitor 2"},
    {T::ModeApplication, "Windows应用", "Windows application"},
    {T::SetArea, "设置区域", "Set Area..."},
    {T::NoSelection, "选择: 0,0", "Selection: 0,0"},
    {T::SelectApplication, "选择应用", "Choose App..."},
    {T::ShowUnlockButton, "在锁定区域的左上角显示解锁按钮（推荐）",
     "Show an unlock button at the top-left corner of the locked area (recommended)"},

    {T::GrabCaption, "选定区域", "Select Area"},
    {T::GrabInstructions, "按住桌面上的鼠标左键并拖动鼠标以定义边界区域，然后松开该按钮。",
     "Hold down the left mouse button on the desktop and drag to mark the area, then release "
     "the button."},

    {T::DetailsHeader, "  显示器详情", "  Monitor Details"},
    {T::DetailsMonitor, "Monitor ", "Monitor "},
    {T::DetailsInactive, "Monitor isn't active", "Monitor isn't active"},
    {T::DetailsResolution, "Resolution ", "Resolution "},
    {T::DetailsBitsPerPixel, "Bits per pixels ", "Bits per pixels "},

    {T::ShortcutsHeader, "   快捷方式", "   Shortcuts"},
    {T::ShortcutToggle, "锁定/解锁光标", "Lock/unlock cursor"},
    {T::ShortcutLock, "锁定光标", "Lock cursor"},
    {T::ShortcutUnlock, "解锁光标", "Unlock cursor"},
    {T::ShortcutSelectArea, "选择区域并锁定", "Select area and lock"},
    {T::ShortcutTaken, "已被占用", "In use"},
    {T::PrintShortcuts, "打印快捷键", "Print..."},
    {T::Confirm, "Confirm", "Confirm"},
    {T::PrintShortcutsHidden, "Print Shortcuts", "Print Shortcuts"},
    {T::PrintError, "Error Printing text.", "Error Printing text."},
    {T::PrintErrorCaption, "Error", "Error"},
    {T::ListTitle, "Veltrum Tools - ShortCuts    ( ", "Veltrum Tools - ShortCuts    ( "},
    {T::ListToggle, "Lock / Unlock Cursor", "Lock / Unlock Cursor"},
    {T::ListSelectArea, "Lock User Defined Area", "Lock User Defined Area"},
    {T::ListNone, "None", "None"},
    {T::KeyLeft, "左边", "Left"},
    {T::KeyRight, "右", "Right"},

    {T::PickerHeader, "   选择窗口  ", "   Select a Window  "},

    {T::UnlockHint, "解锁", "Unlock"},

    {T::FirstRunNotice, "Nardeko工具图标位于系统托盘中。点击图标开始。 ",
     "The Veltrum Tools icon is in the system tray.\nClick the icon to start. "},
    {T::DontShowAgain, "不再提示！", "Don't show this again"},

    {T::AboutCaption, "关于", "About"},
    {T::AboutProduct, "Nardeko工具", "Veltrum Tools"},
    {T::AboutCopyright, "Copyright © Pemberlo软件. All rights reserved.",
     "Copyright © Pemberlo Software. All rights reserved."},

    {T::OurAppsCaption, "Pemberlo软件", "Pemberlo Software"},
    {T::OurAppsHeader, " 我们的应用 - Pemberlo软件", " Our Applications - Pemberlo Software"},

    {T::AdvancedCaption, "高级选项", "Advanced Options"},
    {T::AdvancedHeader, " 高级选项", " Advanced Options"},
    {T::RulesLabel, "自动锁定：以下程序的窗口在前台时锁定光标",
     "Auto-lock: lock the cursor while a window of these programs is in front"},
    {T::AddRule, "添加…", "Add..."},
    {T::DeleteRule, "删除", "Delete"},
    {T::LockToLabel, "锁定到：", "Lock to:"},
    {T::AreaWindow, "窗口", "Window"},
    {T::AreaClientArea, "客户区", "Client area"},
    {T::AreaMonitor, "显示器", "Monitor"},
    {T::StartLabel, "开始锁定：", "Start:"},
    {T::WhenInFront, "置于前台时", "When in front"},
    {T::WhenCursorOver, "光标在窗口上时", "When the cursor is over it"},
    {T::ClientAreaOption, "Windows应用模式锁定到窗口的客户区（不含标题栏和边框）",
     "Windows application mode locks to the client area (no title bar or borders)"},
    {T::LockedIconOption, "锁定时显示托盘锁图标", "Show a padlock on the tray icon while locked"},
    {T::IndicatorOption, "锁定时显示边框指示", "Frame the locked area"},
    {T::IndicatorColor, "颜色", "Color"},
    {T::ColorRed, "红色", "Red"},
    {T::ColorGreen, "绿色", "Green"},
    {T::ColorBlue, "蓝色", "Blue"},
    {T::ColorYellow, "黄色", "Yellow"},
    {T::ColorOrange, "橙色", "Orange"},
    {T::ColorWhite, "白色", "White"},
    {T::ColorOther, "其他颜色…", "More Colors..."},
    {T::HoldKeyLabel, "按住释放键：", "Hold to free:"},
    {T::HoldKeyNone, "无", "None"},
    {T::MonitorsLabel, "锁定到显示器：", "Lock to monitors:"},
    {T::MonitorsNote, "不选：按选项对话框中的锁定方式",
     "None chosen: as the options dialog's mode"},
    {T::MonitorBox, "显示器 ", "Monitor "},
    {T::LanguageLabel, "界面语言 / Language", "Language"},
    {T::LanguageChinese, "简体中文", "Chinese (Simplified)"},
    {T::LanguageEnglish, "English", "English"},
    {T::ProgramUnreadable, "The program of the chosen window cannot be read.",
     "The program of the chosen window cannot be read."},
    {T::AlreadyListed, " is in the list already.", " is in the list already."},
};

// Every key has its row, in its place, with a text in both columns: a missing one does not build.
constexpr bool complete() {
    constexpr size_t count = static_cast<size_t>(Text::Count);
    if (std::size(kTexts) != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const TextEntry& e = kTexts[i];
        if (static_cast<size_t>(e.key) != i) return false;
        if (!e.chinese || !e.english || !*e.chinese || !*e.english) return false;
    }
    return true;
}
static_assert(complete(), "every text needs its row, in the order of the keys, in both languages");

std::atomic<Language> language{Language::Chinese};

bool startsWithoutCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

const char* tr(Text key, Language lang) {
    const auto i = static_cast<size_t>(key);
    if (i >= std::size(kTexts)) return "";
    return lang == Language::English ? kTexts[i].english : kTexts[i].chinese;
}

const char* tr(Text key) { return tr(key, currentLanguage()); }

Language currentLanguage() { return language.load(std::memory_order_relaxed); }

void setLanguage(Language l) { language.store(l, std::memory_order_relaxed); }

Language languageOf(std::string_view setting) {
    if (setting.size() == 2 && startsWithoutCase(setting, "en")) return Language::English;
    if (startsWithoutCase(setting, "en-")) return Language::English;
    return Language::Chinese;
}

const char* languageSetting(Language l) { return l == Language::English ? "en" : "zh-CN"; }

std::string shownShortcut(std::string_view stored) {
    // The key's name follows the last "+" (the modifiers come first).
    const size_t plus = stored.rfind('+');
    const size_t start = plus == std::string_view::npos ? 0 : plus + 1;
    const std::string_view key = stored.substr(start);
    std::string shown(stored.substr(0, start));
    for (const Text k : {Text::KeyLeft, Text::KeyRight}) {
        if (key == tr(k, Language::Chinese)) return shown + tr(k);
    }
    return std::string(stored);
}

const TextEntry* textTable() { return kTexts; }

}  // namespace veltrum
