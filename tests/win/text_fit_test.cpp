// Every caption fits its control, in both languages, at 96 and 144 DPI: each text measured with
// the font the backend makes for it (the fonts installed in the prefix, the same cache the
// windows paint with), against the room its control gives it.
#include <windows.h>
// after windows.h
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "advanced/advanced_options_window.h"
#include "area/grab_form.h"
#include "area/monitor_details.h"
#include "area/options_dialog.h"
#include "info/about_form.h"
#include "info/our_apps_form.h"
#include "lock/lock_engine.h"
#include "notices/first_run_notice.h"
#include "picker/picker_form.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_services.h"
#include "shared/texts.h"
#include "shortcuts/shortcuts_dialog.h"
#include "ui/win32/gdi_painter.h"
#include "ui/win32/geometry.h"
#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

// The shortcuts dialog's spare buttons: they never show.
const std::set<std::string> kNeverShown{"XiButton7", "xcancel", "XiButton10", "XiButton2",
                                        "xb3",       "XiButton3", "XiButton5"};

struct Misfit {
    std::string where;
    std::string text;
    int need = 0;  // pixels
    int room = 0;
};

// The room a control gives its caption, in pixels at a scale: a label or a panel its width; a
// button its face inside the frame; a check box or a radio button what its box and the gap
// after it leave.
int roomFor(const Control& c, const Scale& s) {
    switch (c.kind()) {
        case ControlKind::Button: {
            // A glyph comes first, 6 units from the left; the text is centred in what is left.
            const Bitmap& glyph = static_cast<const Button&>(c).glyph;
            const int left = glyph.empty() ? s.px(3) : s.px(6) + s.px(glyph.width());
            return s.px(c.width()) - left - s.px(3);
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: return s.px(c.width()) - s.px(13) - s.px(5);
        default: return s.px(c.width());
    }
}

struct Measure {
    FontCache& fonts;
    HDC dc;
    Size text(const Control& c, const Scale& s, int wrapWidth = 0) const {
        const std::wstring w = veltrum::win32::toWide(c.caption());
        HGDIOBJ old = SelectObject(dc, fonts.get(c.font(), s));
        RECT r{0, 0, wrapWidth, 0};
        const bool lines = wrapWidth || w.find(L'\n') != std::wstring::npos;
        const UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth ? DT_WORDBREAK : 0u) |
                            (lines ? 0u : DT_SINGLELINE);
        DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, format);
        SelectObject(dc, old);
        return {r.right - r.left, r.bottom - r.top};
    }
};

void collect(const Control& c, const std::string& where, const Scale& s, const Measure& m,
             std::vector<Misfit>& out, int& captions) {
    const std::string at = where + "/" + c.name();
    const bool measured = c.kind() == ControlKind::Label || c.kind() == ControlKind::Panel ||
                          c.kind() == ControlKind::Button || c.kind() == ControlKind::CheckBox ||
                          c.kind() == ControlKind::RadioButton;
    if (measured && !c.caption().empty() && !kNeverShown.contains(c.name())) {
        ++captions;
        const auto* label = c.kind() == ControlKind::Label ? static_cast<const Label*>(&c) : nullptr;
        if (label && label->wordWrap) {
            const Size need = m.text(c, s, s.px(c.width()));
            if (need.height > s.px(c.height())) {
                out.push_back({at + " (height)", c.caption(), need.height, s.px(c.height())});
            }
        } else if (label && label->autoSize) {
            // Sized to its text when it shows: the text must stay inside its parent.
            const int need = s.px(c.left()) + m.text(c, s).width;
            const int room = c.parent() ? s.px(c.parent()->width()) : need;
            if (need > room) out.push_back({at + " (in its parent)", c.caption(), need, room});
        } else {
            const int need = m.text(c, s).width;
            const int room = roomFor(c, s);
            if (need > room) out.push_back({at, c.caption(), need, room});
        }
    }
    for (const Control* child : c.children()) collect(*child, at, s, m, out, captions);
}

// Every window whose captions the program sets, built in the language given.
struct Windows {
    explicit Windows(veltrum::win32::Win32Services& s, const std::string& folder)
        : engine({.screens = s.screens,
                  .windows = s.windows,
                  .files = s.files,
                  .keyWatch = s.keyWatch,
                  .displays = s.displays},
                 folder),
          options(engine, s.screens, OptionsServices{s.windowList, s.windows, s.icons}),
          grab(s.screens, s.capture),
          shortcuts(engine, ShortcutsServices{s.hotKeys, s.keyNames, s.printer, s.clock, s.files,
                                              folder}),
          picker(PickerServices{s.windows, s.windowList, s.icons, s.folders, s.screens,
                                s.capture}),
          about(s.screens, s.shell, s.versions, "C:\\x.exe", "https://social.example"),
          details(s.screens, s.displays),
          advanced(AdvancedServices{s.files, folder, s.windowList, s.windows, s.icons,
                                    s.displays}),
          notice(s.files, folder),
          apps(s.shell, s.files, s.internet, folder, "https://pemberlo.example") {
        advanced.create();  // its rows: the rule and the monitors of the file
    }
    std::vector<const Form*> all() const {
        return {&options, &grab, &shortcuts, &picker, &about, &details, &advanced, &notice, &apps};
    }
    LockEngine engine;
    Tfmain options;
    TfGrab grab;
    TFHOT shortcuts;
    TFselectWindow picker;
    Tfabout about;
    TfDetail details;
    AdvancedOptionsWindow advanced;
    Tfmessage notice;
    TfOurApps apps;
};

TEST(TextFit, EveryCaptionFitsItsControlInBothLanguagesAt96And144Dpi) {
    Win32App w;
    veltrum::win32::Win32Services services;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"veltrum-text-fit\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    std::string folder;
    for (wchar_t c : dir) folder += static_cast<char>(c);  // the temporary folder is ASCII
    // A rule and the monitor boxes, so that their rows are measured too.
    services.files.writeAtomically(folder + "Veltrum.set",
                                   "[AutoLock]\r\nCount=1\r\nProgram1=C:\\A\\a.exe\r\nArea1=1\r\n"
                                   "When1=1\r\n[Advanced]\r\nMonitors=1\r\n");
    HDC dc = GetDC(nullptr);
    const Measure measure{w.backend.fonts(), dc};
    int measured = 0;  // windows
    for (const Language language : {Language::Chinese, Language::English}) {
        setLanguage(language);
        Windows windows(services, folder);
        for (const int dpi : {96, 144}) {
            SCOPED_TRACE(std::string(languageSetting(language)) + " at " + std::to_string(dpi));
            std::vector<Misfit> misfits;
            int captions = 0;
            for (const Form* f : windows.all()) {
                collect(*f, "", Scale{dpi}, measure, misfits, captions);
                ++measured;
            }
            // The windows' captions, their rows and boxes: every one of them measured.
            EXPECT_GE(captions, 60);
            for (const Misfit& m : misfits) {
                ADD_FAILURE() << m.where << " \"" << m.text << "\" needs " << m.need
                              << " px, has " << m.room;
            }
        }
    }
    setLanguage(Language::Chinese);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(measured, 2 * 2 * 9);
}

}  // namespace
}  // namespace veltrum::ui::win32::test
