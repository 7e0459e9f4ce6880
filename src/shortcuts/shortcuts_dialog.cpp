#include "shortcuts/shortcuts_dialog.h"
#include "shared/texts.h"

#include "settings/settings_files.h"
#include "shared/look.h"
#include "shortcuts/shortcut_list.h"
#include "ui/application.h"

namespace veltrum {

namespace {

constexpr ui::Color kNoteColor = 0x5050FF;  // red (0x00BBGGRR)

}  // namespace

std::array<TFHOT::ScreenRow, 4> TFHOT::screenRows() {
    return {{
        {Label11, Text::ShortcutToggle, HotKey1, HotKey1Taken},
        {Label1, Text::ShortcutLock, HotKey3, HotKey3Taken},
        {Label3, Text::ShortcutUnlock, HotKey4, HotKey4Taken},
        {Label2, Text::ShortcutSelectArea, HotKey2, HotKey2Taken},
    }};
}

void TFHOT::showTexts() {
    setCaption(tr(Text::ProductName));
    Panel4.setCaption(tr(Text::ShortcutsHeader));
    for (const ScreenRow& r : screenRows()) {
        r.label.setCaption(tr(r.caption));
        r.note.setCaption(tr(Text::ShortcutTaken));
    }
    XiButton8.setCaption(tr(Text::PrintShortcuts));
    for (ui::Button* ok : {&xig1, &XiButton7}) ok->setCaption(tr(Text::Ok));
    for (ui::Button* cancel : {&XiButton4, &xcancel}) cancel->setCaption(tr(Text::Cancel));
    for (ui::Button* confirm : {&XiButton10, &XiButton2, &xb3, &XiButton3}) {
        confirm->setCaption(tr(Text::Confirm));
    }
    XiButton5.setCaption(tr(Text::PrintShortcutsHidden));
}

TFHOT::TFHOT(LockEngine& engine, ShortcutsServices services)
    : ui::Form("FHOT"),
      fisHotKey1(services.hotKeys, "fisHotKey1"),
      fisHotKey2(services.hotKeys, "fisHotKey2"),
      fisHotKey3(services.hotKeys, "fisHotKey3"),
      fisHotKey4(services.hotKeys, "fisHotKey4"),
      engine_(engine),
      services_(std::move(services)) {
    borderStyle = ui::BorderStyle::Dialog;
    position = ui::FormPosition::ScreenCenter;
    setColor(palette::kDarkGrey);
    setFont(whiteFont());
    setClientSize({466, 276});
    applyStyle();

    darkHeader(Panel4, 41, tr(Text::ShortcutsHeader), palette::kCharcoal);

    int top = 64;
    for (const auto& r : screenRows()) {
        r.label.setFont(whiteFont());
        r.label.setBounds(16, top + 2, 160, 17);
        r.label.alignment = ui::TextAlign::Right;
        r.editor.setBounds(186, top, 210, 19);
        r.editor.setColor(ui::colors::kWhite);
        r.note.setBounds(402, top + 2, 60, 17);
        ui::Font red = whiteFont(true);
        red.color = kNoteColor;
        r.note.setFont(red);
        r.note.setVisible(false);
        top += 36;
    }
    for (ui::HotKeyEdit* editor : {&HotKey1, &HotKey2, &HotKey3, &HotKey4}) {
        editor->onChange = [this] { showRefusals(); };
    }

    // The print button is the one of the pair that shows, at the bottom left.
    for (ui::Button* b : {&XiButton8, &xig1, &XiButton4}) b->setFont(whiteFont());
    XiButton8.setBounds(12, 232, 110, 30);
    XiButton8.onClick = [this] { XiButton8Click(); };
    xig1.setBounds(246, 232, 100, 30);
    xig1.modalResult = ui::kModalOk;
    xig1.isDefault = true;
    xig1.onClick = [this] { xig1Click(); };
    XiButton4.setBounds(354, 232, 100, 30);
    XiButton4.isCancel = true;
    XiButton4.onClick = [this] { XiButton4Click(); };

    const struct {
        ui::Button& button;
        std::function<void()> click;
    } hidden[] = {
        {XiButton7, [this] { XiButton7Click(); }},
        {xcancel, [this] { xcancelClick(); }},
        {XiButton10, [this] { XiButton10Click(); }},
        {XiButton2, [this] { XiButton2Click(); }},
        {xb3, [this] { xb3Click(); }},
        {XiButton3, {}},
        {XiButton5, [this] { XiButton5Click(); }},
    };
    for (const auto& h : hidden) {
        h.button.setBounds(12, 232, 75, 25);
        h.button.onClick = h.click;
        h.button.setVisible(false);
    }
    Memo1.setBounds(12, 232, 100, 30);
    showTexts();
    Memo1.setVisible(false);

    fisHotKey1.OnHotKey = [this](TfisHotKey& s) { fisHotKey1HotKey(s); };
    fisHotKey2.OnHotKey = [this](TfisHotKey& s) { fisHotKey2HotKey(s); };
    fisHotKey3.OnHotKey = [this](TfisHotKey& s) { fisHotKey3HotKey(s); };
    fisHotKey4.OnHotKey = [this](TfisHotKey& s) { fisHotKey4HotKey(s); };

    onActivate = [this] { FormActivate(); };
    onCreate = [this] {
        // The components are set up with the dialog, before its creation handler loads the keys.
        for (const Row& r : rows()) r.component.loaded();
        FormCreate();
    };
}

std::array<TFHOT::Row, 4> TFHOT::rows() {
    return {{{HotKey1, fisHotKey1, HotKey1Taken},
             {HotKey2, fisHotKey2, HotKey2Taken},
             {HotKey3, fisHotKey3, HotKey3Taken},
             {HotKey4, fisHotKey4, HotKey4Taken}}};
}

void TFHOT::FormCreate() { loadSettings(); }

void TFHOT::FormActivate() {
    if (visible()) bringToFront();
    loadSettings();
}

void TFHOT::loadSettings() {
    const SetFile set(services_.files, services_.programDir);
    const auto all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        const TShortCut key = parseShortcut(set.hotKey(static_cast<int>(i)), services_.keyNames);
        all[i].component.setKey(key);
        all[i].editor.setHotKey(key);
    }
    showRefusals();
}

void TFHOT::XiButton7Click() {
    std::array<std::string, 4> texts;
    const auto all = rows();
    for (const Row& r : all) r.component.setKey(r.editor.hotKey());
    for (size_t i = 0; i < all.size(); ++i) {
        texts[i] = formatShortcut(all[i].component.Key(), services_.keyNames);
    }
    showRefusals();
    SetFile(services_.files, services_.programDir).writeHotKeys(texts);
}

void TFHOT::confirmRow(int index) {
    const Row r = rows()[static_cast<size_t>(index)];
    r.component.setKey(r.editor.hotKey());
    showRefusals();
}

void TFHOT::showRefusals() {
    for (const Row& r : rows()) {
        const TShortCut key = r.component.Key();
        r.note.setVisible(key != 0 && !r.component.registered() && r.editor.hotKey() == key);
    }
}

void TFHOT::fisHotKey2HotKey(TfisHotKey&) {
    if (selectAreaAndLock) selectAreaAndLock();
}

std::string TFHOT::menuShortcutText(int number) {
    const TfisHotKey& k = number == 1 ? fisHotKey1 : fisHotKey2;
    if (!k.registered()) return {};
    return formatShortcut(k.Key(), services_.keyNames);
}

void TFHOT::printShortcutList() {
    if (!services_.printer.setup(windowHandle())) return;  // cancelled: Memo1 keeps its lines
    // The clock is read for the date and again for the time.
    const std::string date = services_.clock.shortDate();
    const std::string time = services_.clock.longTime();
    const std::vector<std::string> lines =
        shortcutListLines(date, time,
                          shownShortcut(formatShortcut(fisHotKey1.Key(), services_.keyNames)),
                          shownShortcut(formatShortcut(fisHotKey2.Key(), services_.keyNames)));
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    Memo1.setCaption(text);
    if (!printLines(services_.printer, lines, kShortcutListPoints)) {
        ui::app().messageBox(this, tr(Text::PrintError), tr(Text::PrintErrorCaption),
                             ui::mb::kOk | ui::mb::kIconError);
    }
}

}  // namespace veltrum
