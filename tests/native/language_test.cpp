// The interface's two languages: the table of texts, the setting, and the whole program in
// English (no Chinese left in any window, menu or message) and back in Chinese (every text as it
// was).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "advanced/advanced_options_window.h"
#include "area/monitor_details.h"
#include "info/about_form.h"
#include "info/our_apps_form.h"
#include "notices/edge_frame_window.h"
#include "picker/frame_overlay.h"
#include "picker/picker_form.h"
#include "shared/texts.h"
#include "support/program_rig.h"

namespace veltrum::test {
namespace {

// The first Chinese, Japanese or Korean character of a UTF-8 text (its code point), 0 for none.
char32_t firstCjk(std::string_view s) {
    // Steps over whole sequences, so continuation bytes are not taken for characters of their own.
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = b;
        int more = 0;
        // The lead byte gives the number of bytes to follow and the top bits of the code point.
        // For E4 B8 AD it leaves 4 with two to follow; adding six bits each time gives 0x138 and
        // then 0x4E2D, which lies in the first range below.
        if (b >= 0xF0) c = b & 0x07, more = 3;
        else if (b >= 0xE0) c = b & 0x0F, more = 2;
        else if (b >= 0xC0) c = b & 0x1F, more = 1;
        // The size check keeps a sequence cut off at the end of the text from being read past it.
        for (int k = 1; k <= more && i + k < s.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += 1 + more;
        // The ranges also take in CJK punctuation and full-width forms, so a full-width colon
        // (U+FF1A) left in an English text is found as well as an ideograph.
        const bool cjk = (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
                         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
        if (cjk) return c;
    }
    return 0;
}

TEST(TextTable, EveryKeyHasItsRowWithATextInBothColumns) {
    const TextEntry* table = textTable();
    for (int i = 0; i < static_cast<int>(Text::Count); ++i) {
        SCOPED_TRACE(i);
        // A missing or misplaced row puts every row after it at the wrong index, and this names
        // the first one that slipped.
        EXPECT_EQ(static_cast<int>(table[i].key), i) << "in the order of the keys";
        // Fatal, because the checks below turn the pointers into strings, which a null pointer
        // does not allow.
        ASSERT_NE(table[i].chinese, nullptr);
        ASSERT_NE(table[i].english, nullptr);
        EXPECT_STRNE(table[i].chinese, "");
        EXPECT_STRNE(table[i].english, "");
        EXPECT_EQ(firstCjk(table[i].english), 0u) << table[i].english;
    }
}

TEST(TextTable, TheLanguageSettingReadsEnglishOnlyWhenItSaysSo) {
    // English needs "en" alone or followed by a region, in either case. "english" merely begins
    // with it and "e" is too short, so both fall back to Chinese like any other value.
    const struct {
        const char* value;
        Language language;
    } cases[] = {
        {"en", Language::English},     {"EN", Language::English},
        {"en-US", Language::English},  {"zh-CN", Language::Chinese},
        {"", Language::Chinese},       {"fr", Language::Chinese},
        {"english", Language::Chinese}, {"e", Language::Chinese},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageOf(c.value), c.language) << '"' << c.value << '"';
    }
    EXPECT_STREQ(languageSetting(Language::English), "en");
    EXPECT_STREQ(languageSetting(Language::Chinese), "zh-CN");
}

struct InLanguage : ::testing::Test {
    // The chosen language is shared by the whole test process and outlives a test. TearDown also
    // runs after a fatal failure, so the next test still begins in Chinese.
    void TearDown() override { setLanguage(Language::Chinese); }
};

TEST_F(InLanguage, AShortcutShowsItsArrowKeysInTheLanguageAndIsStoredAsEver) {
    // Only a complete key name between the plus signs is translated: "左边" becomes Left, while
    // "左边x" stays untouched.
    const struct {
        const char* stored;
        const char* english;
    } cases[] = {
        {"Ctrl+Alt+左边", "Ctrl+Alt+Left"}, {"Shift+右", "Shift+Right"}, {"右", "Right"},
        {"Ctrl+Alt+I", "Ctrl+Alt+I"},       {"", ""},                    {"Ctrl+左边x", "Ctrl+左边x"},
    };
    for (const auto& c : cases) {
        setLanguage(Language::Chinese);
        EXPECT_EQ(shownShortcut(c.stored), c.stored);
        setLanguage(Language::English);
        EXPECT_EQ(shownShortcut(c.stored), c.english);
    }
}

// A rule and a chosen monitor, so that the rows built for them show too, and the shortcuts the
// menu shows with the arrows' names; then the lines given.
void settingsWith(FakeDesktop& desk, const std::string& advanced) {
    // Replaces the whole file, so it has to run before the program starts. The extra lines land in
    // [Advanced] because that section comes last, and each must bring its own line end.
    desk.files.files[kSetPath] =
        "[Options]\r\nHotKey1=Ctrl+Alt+左边\r\nHotKey2=Ctrl+Alt+右\r\n"
        "[AutoLock]\r\nCount=1\r\nProgram1=C:\\Games\\Quake.exe\r\nArea1=1\r\nWhen1=0\r\n"
        "[Advanced]\r\nMonitors=1\r\n" + advanced;
}

struct LanguageRig : ::testing::Test, ProgramRig {
    void TearDown() override { setLanguage(Language::Chinese); }

    // Every text the program shows: each window's caption, its controls' captions and hints
    // (the rows built for the file's rules and monitors included), every menu item, by where
    // it is.
    std::map<std::string, std::string> texts() {
        // Keyed by place and not by text, so that snapshots taken in different languages can be
        // compared entry by entry.
        std::map<std::string, std::string> out;
        // A std::function, since the lambda calls itself for the children and could not name
        // itself if declared with auto.
        const std::function<void(const std::string&, const ui::Control&)> walk =
            [&](const std::string& where, const ui::Control& c) {
                const std::string at = where + "/" + c.name();
                // Empty captions are left out, so the size of the map counts real texts.
                if (!c.caption().empty()) out[at] = c.caption();
                if (!c.hint().empty()) out[at + " hint"] = c.hint();
                for (ui::Control* child : c.children()) walk(at, *child);
            };
        const auto menu = [&](const ui::PopupMenu& m) {
            for (const auto& item : m.items()) {
                out[m.name() + "/" + item->name] = item->caption;
                if (!item->shortcutText.empty()) {
                    out[m.name() + "/" + item->name + " key"] = item->shortcutText;
                }
            }
        };
        Program& p = *program;
        // The element type is spelled out because the pointers are of different window classes and
        // a bare list would have no common type to deduce.
        for (ui::Form* f : std::initializer_list<ui::Form*>{
                 p.StartForm.get(), p.fmain.get(), p.fGrab.get(), p.FHOT.get(),
                 p.FselectWindow.get(), p.fmessage.get(), p.fClose.get(), p.fRisiOkno.get(),
                 p.fabout.get(), p.fDetail.get(), p.advancedOptions.get(), p.fOurApps.get()}) {
            walk("", *f);
        }
        for (const ui::Form& edge : p.edgeFrame->edges()) walk("", edge);
        menu(p.StartForm->popupA);
        menu(p.advancedOptions->IndicatorColorMenu);
        menu(p.advancedOptions->HoldKeyMenu);
        menu(p.advancedOptions->LanguageMenu);
        for (const auto& box : headless.backend.messageBoxes) {
            // Keyed by its own text, so a message stays in the language it was given in and later
            // choices do not alter its entry.
            out["message " + box.text] = box.text + " | " + box.caption;
        }
        return out;
    }

    // Every window that fills itself when it shows, shown once; the tray menu opened; and the
    // messages the program can give.
    void showEverything() {
        pick(*tray().popupA.find("N1"));  // a separator: the menu opens, nothing runs
        program->fDetail->open();
        program->fDetail->userActivate();
        program->fDetail->close();
        // The handler goes in before open(): a modal window holds its caller until something
        // closes it.
        headless.backend.onModal(*program->fabout, [](ui::Form& f) { f.userClose(); });
        program->fabout->open();
        pick(tray().AdvancedOptions1);
        program->advancedOptions->userActivate();
        // This message and the next are the two that the English test counts on finding among the
        // message boxes.
        tray().tellAreaTooSmall();
        tray().tellLockRefused("Monitor 3 is not on the desktop.");
        settle();
    }

    void chooseLanguage(Language language) {
        AdvancedOptionsWindow& w = *program->advancedOptions;
        // Menu items are named after the stored setting, such as "Languageen" or "Languagezh-CN".
        ui::MenuItem* item =
            w.LanguageMenu.find(std::string("Language") + languageSetting(language));
        // Leaves only this helper; the calling test goes on, and its own checks then fail.
        ASSERT_NE(item, nullptr);
        // The click below opens the menu, and this answers it with the wanted item, so the choice
        // runs the same way as a user's.
        headless.backend.onPopupMenu = [item](ui::PopupMenu&) { return item; };
        ui::test::click(w.LanguageButton);
        // Cleared so that a menu opened later is not answered with this item.
        headless.backend.onPopupMenu = nullptr;
        settle();
    }

    void setUpDesktop(const std::string& extra = {}) { settingsWith(desk, extra); }
};

TEST_F(LanguageRig, WithEnglishChosenNoWindowMenuOrMessageShowsChinese) {
    setUpDesktop("Language=en\r\n");
    start();
    showEverything();
    EXPECT_EQ(tray().LockKurzor.caption, "Lock/Unlock Cursor");
    EXPECT_EQ(tray().LockKurzor.shortcutText, "Ctrl+Alt+Left");
    EXPECT_EQ(program->advancedOptions->LanguageButton.caption(), "English");
    const std::map<std::string, std::string> shown = texts();
    // Guards the loop below, which would pass without checking anything if the walk had found no
    // texts.
    ASSERT_GE(shown.size(), 80u);
    for (const auto& [where, text] : shown) {
        EXPECT_EQ(firstCjk(text), 0u) << where << ": " << text;
    }
    // Likewise for the messages: they are part of the map only if they were really given.
    EXPECT_GE(headless.backend.messageBoxes.size(), 2u);
}

TEST_F(InLanguage, WithoutTheSettingOrWithAnUnknownOneTheTextsAreTheChineseOnes) {
    for (const char* setting : {"", "Language=fr\r\n", "Language=zh-CN\r\n"}) {
        SCOPED_TRACE(setting);
        setLanguage(Language::English);  // what a program before chose: this start reads its own
        // Built inside the loop, so each setting is read by a fresh program and not by one that
        // has already started.
        ProgramRig rig;
        settingsWith(rig.desk, setting);
        rig.start();
        EXPECT_EQ(currentLanguage(), Language::Chinese);
        EXPECT_EQ(rig.tray().LockKurzor.caption, "锁定/解锁光标");
        EXPECT_EQ(rig.program->fmain->caption(), "Nardeko工具");
        EXPECT_EQ(rig.program->advancedOptions->LanguageLabel.caption(), "界面语言 / Language");
        EXPECT_EQ(rig.program->advancedOptions->LanguageButton.caption(), "简体中文");
    }
}

TEST_F(LanguageRig, ChosenInTheAdvancedOptionsItAppliesAtOnceAndBackAgainEveryTextIsAsBefore) {
    setUpDesktop();
    start();
    showEverything();
    // Taken after everything was shown, so it includes the windows that fill themselves and the
    // messages; the last check needs all of them.
    const std::map<std::string, std::string> chinese = texts();
    ASSERT_EQ(chinese.at("popupA/LockKurzor"), "锁定/解锁光标");

    chooseLanguage(Language::English);
    EXPECT_NE(file(kSetPath).find("Language=en\r\n"), std::string::npos) << file(kSetPath);
    EXPECT_EQ(currentLanguage(), Language::English);
    // No restart: the menu, the hidden windows and the open one already speak English.
    EXPECT_EQ(tray().LockKurzor.caption, "Lock/Unlock Cursor");
    EXPECT_EQ(tray().AdvancedOptions1.caption, "Advanced Options...");
    EXPECT_EQ(program->fmain->XiButton4.caption(), "OK");
    EXPECT_EQ(program->advancedOptions->CloseButton.caption(), "Close");
    // The row comes from the rule in the settings file: Area1=1 shows as "Client area" and When1=0
    // as "When in front".
    EXPECT_EQ(program->advancedOptions->rows().at(0)->detail->caption(),
              "Client area · When in front");
    pick(*tray().popupA.find("N1"));  // the menu opened again: its shortcuts' names too
    EXPECT_EQ(tray().LockKurzor.shortcutText, "Ctrl+Alt+Left");
    const std::map<std::string, std::string> english = texts();
    for (const auto& [where, text] : english) {
        if (where.starts_with("message ")) continue;  // given while Chinese was chosen
        EXPECT_EQ(firstCjk(text), 0u) << where << ": " << text;
    }

    chooseLanguage(Language::Chinese);
    EXPECT_NE(file(kSetPath).find("Language=zh-CN\r\n"), std::string::npos) << file(kSetPath);
    // The shortcut texts follow the language when the menu opens. Without this they would still
    // read "Ctrl+Alt+Left" and the comparison below would fail.
    pick(*tray().popupA.find("N1"));
    // Comparing the whole maps also shows that switching there and back added no text and gave no
    // new message.
    EXPECT_EQ(texts(), chinese) << "every text as it was";
}

}  // namespace
}  // namespace veltrum::test
