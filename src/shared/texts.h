// The program's texts, in one table keyed by what each text is for: the Chinese the windows have
// always shown, and their English. The language is the program's one choice ([Advanced] Language
// in Veltrum.set); every window takes its texts from here when it is built and again when the
// choice changes.
#pragma once

#include <string>
#include <string_view>

namespace veltrum {

enum class Language { Chinese, English };

enum class Text {
    // Shared by several windows.
    ProductName,  // the caption of most windows
    Ok,
    Cancel,
    Close,
    // The tray menu.
    MenuSelectAreaAndLock,
    MenuLockToggle,
    MenuOptions,
    MenuShortcuts,
    MenuAdvancedOptions,
    MenuStartWithWindows,
    MenuMonitorDetails,
    MenuWebsite,
    MenuAbout,
    MenuOurApps,
    MenuExit,
    // Messages of the tray form (English in both).
    AreaTooSmall,
    // The options dialog.
    OptionsHeader,
    ModeUserDefined,
    ModeMonitor1,
    ModeMonitor2,
    ModeApplication,
    SetArea,
    NoSelection,
    SelectApplication,
    ShowUnlockButton,
    // The area selection.
    GrabCaption,
    GrabInstructions,
    // The monitor details.
    DetailsHeader,
    DetailsMonitor,     // followed by its number
    DetailsInactive,
    DetailsResolution,  // followed by "width x height"
    DetailsBitsPerPixel,
    // The shortcuts dialog and its printed list.
    ShortcutsHeader,
    ShortcutToggle,
    ShortcutLock,
    ShortcutUnlock,
    ShortcutSelectArea,
    ShortcutTaken,
    PrintShortcuts,
    Confirm,            // the hidden one-row confirmations
    PrintShortcutsHidden,
    PrintError,
    PrintErrorCaption,
    ListTitle,          // followed by "( date time )"
    ListToggle,
    ListSelectArea,
    ListNone,
    KeyLeft,            // the names of two keys in the shortcuts' texts, as shown
    KeyRight,
    // The window picker.
    PickerHeader,
    // The padlock.
    UnlockHint,
    // The first-run notice.
    FirstRunNotice,
    DontShowAgain,
    // The about window.
    AboutCaption,
    AboutProduct,
    AboutCopyright,
    // The other products window.
    OurAppsCaption,
    OurAppsHeader,
    // The advanced options.
    AdvancedCaption,
    AdvancedHeader,
    RulesLabel,
    AddRule,
    DeleteRule,
    LockToLabel,
    AreaWindow,
    AreaClientArea,
    AreaMonitor,
    StartLabel,
    WhenInFront,
    WhenCursorOver,
    ClientAreaOption,
    LockedIconOption,
    IndicatorOption,
    IndicatorColor,
    ColorRed,
    ColorGreen,
    ColorBlue,
    ColorYellow,
    ColorOrange,
    ColorWhite,
    ColorOther,
    HoldKeyLabel,
    HoldKeyNone,
    MonitorsLabel,
    MonitorsNote,
    MonitorBox,         // followed by its number
    LanguageLabel,
    LanguageChinese,
    LanguageEnglish,
    ProgramUnreadable,
    AlreadyListed,      // after the program's file name
    Count
};

// The text in the program's language.
const char* tr(Text key);
// The text in a given language.
const char* tr(Text key, Language language);

// The program's language: Chinese until told otherwise.
Language currentLanguage();
void setLanguage(Language language);

// The setting's value: "en" (or "en-…", any case) is English; anything else, nothing included,
// is Chinese.
Language languageOf(std::string_view setting);
// The value the file keeps: "zh-CN" or "en".
const char* languageSetting(Language language);

// How a shortcut's text shows: the two key names that are Chinese in the stored form ("左边",
// "右") in the program's language; the stored form itself never changes.
std::string shownShortcut(std::string_view stored);

// One row of the table.
struct TextEntry {
    Text key;
    const char* chinese;
    const char* english;
};
// The table, in the order of the keys.
const TextEntry* textTable();

}  // namespace veltrum
