/*
 * Lays out the about window once, in the constructor, and leaves it hidden until open() centres it
 * and shows it modally. Each activation then runs FormActivate, which centres it again and reads
 * the version from the executable, so building the window touches no file. Both pictures are drawn
 * from rectangles, with the panel's colour wherever the background should seem to show through.
 * Either button ends the showing: one by its modal result, the other after handing the page to the
 * shell.
 */
#include "info/about_form.h"
#include "shared/texts.h"

#include "shared/look.h"

namespace veltrum {

namespace {

constexpr ui::Color kPanelColor = palette::kDarkGrey;
constexpr int kWidth = 541;
constexpr int kHeight = 340;

}  // namespace

std::string versionText(const std::optional<FileVersion>& v) {
    if (!v) return "Version unknown - Freeware";
    return std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
           std::to_string(v->release) + "." + std::to_string(v->build) + " - Freeware";
}

ui::Bitmap productPicture() {
    constexpr ui::Color steel = ui::rgb(0x5a, 0x63, 0x6c), edge = ui::rgb(0x1b, 0x1f, 0x24),
                        shine = ui::rgb(0xa4, 0xad, 0xb7), silver = ui::rgb(0xc8, 0xce, 0xd4),
                        keyhole = ui::rgb(0x0c, 0x0e, 0x11);
    ui::Bitmap b(32, 32, kPanelColor);
    // The shackle, closed: an arch whose two legs both enter the body.
    b.fill({9, 2, 23, 5}, silver);
    b.fill({8, 4, 12, 15}, silver);
    b.fill({20, 4, 24, 15}, silver);
    // Both arch frames also draw a bottom line, in rows 14 and 15. The body is filled later from
    // row 14 down and covers them, so it must stay after the shackle.
    b.frame({8, 2, 24, 15}, edge);
    b.fill({12, 5, 20, 15}, kPanelColor);
    b.frame({11, 5, 21, 16}, edge);
    b.fill({12, 6, 20, 15}, kPanelColor);
    // The body, its bevel and keyhole.
    b.fill({5, 14, 27, 30}, steel);
    b.fill({6, 15, 26, 17}, shine);
    b.frame({5, 14, 27, 30}, edge);
    b.fill({14, 19, 18, 23}, keyhole);
    b.fill({15, 23, 17, 27}, keyhole);
    return b;
}

ui::Bitmap socialPicture() {
    ui::Bitmap b(24, 24, ui::colors::kFuchsia);
    b.fill({2, 3, 22, 16}, ui::colors::kWhite);  // the bubble
    b.fill({6, 16, 10, 18}, ui::colors::kWhite);  // its tail
    b.fill({6, 18, 8, 20}, ui::colors::kWhite);
    // Two pixels wide at 6, 11 and 16, the dots stand 3 apart and 4 from the bubble's sides at 2
    // and 22.
    for (int x : {6, 11, 16}) b.fill({x, 9, x + 2, 11}, kPanelColor);  // three dots
    return b;
}

Tfabout::Tfabout(Screens& screens, Shell& shell, FileVersions& versions, std::string exePath,
                 std::string socialPage)
    : ui::Form("fabout"),
      screens_(screens),
      shell_(shell),
      versions_(versions),
      exePath_(std::move(exePath)),
      socialPage_(std::move(socialPage)) {
    borderStyle = ui::BorderStyle::Dialog;
    scaled = false;
    setClientSize({kWidth, kHeight});
    applyStyle();

    RGPanel1.setBounds(0, 0, kWidth, kHeight);
    RGPanel1.setAlign(ui::Align::Client);
    RGPanel1.setColor(kPanelColor);

    LTISk1.setBounds(0, 40, kWidth, 26);
    LTISk1.alignment = ui::TextAlign::Center;
    LTISk1.setFont(whiteFont(false, 19));
    Label3.setBounds((kWidth - 120) / 2, 74, 120, 18);
    Label3.alignment = ui::TextAlign::Center;
    Label3.setFont(whiteFont());
    // Stands in until the first activation puts the real version here.
    Label3.setCaption("5.xxx");
    Image1.setBounds((kWidth - 32) / 2, (kHeight - 32) / 2, 32, 32);
    Image1.setPicture(productPicture());
    // (340 + 32) / 2 = 186 is the picture's lower edge; 16 more puts this line at 202.
    LTISk2.setBounds(0, (kHeight + 32) / 2 + 16, kWidth, 18);
    LTISk2.alignment = ui::TextAlign::Center;
    LTISk2.setFont(whiteFont());

    xig1.setBounds(kWidth - 75 - 12, kHeight - 25 - 12, 75, 25);
    xig1.setFont(whiteFont());
    // No click handler is set: the modal result is what ends showModal().
    xig1.modalResult = ui::kModalOk;
    XiButton1.setBounds(12, kHeight - 37 - 12, 43, 37);
    XiButton1.glyph = socialPicture();
    XiButton1.setCursor(ui::Cursor::Hand);
    XiButton1.onClick = [this] { XiButton1Click(); };

    showTexts();

    onActivate = [this] { FormActivate(); };
}

void Tfabout::showTexts() {
    setCaption(tr(Text::AboutCaption));
    LTISk1.setCaption(tr(Text::AboutProduct));
    LTISk2.setCaption(tr(Text::AboutCopyright));
    xig1.setCaption(tr(Text::Close));
}

void Tfabout::open() {
    // A second command while the window is open would otherwise start another modal showing inside
    // the first.
    if (visible()) return;
    centre();  // where it shows, before its activation places it there again
    showModal();
}

void Tfabout::centre() {
    // By the window's outer size, caption and borders included. The window is not scaled: its
    // units are the screen's pixels.
    const Size screen = screens_.primaryScreenSize();
    const Size outer = outerSize();
    // Only the position changes. On a 1920 x 1080 screen an outer size of 547 x 369 gives 960 -
    // 273 = 687 and 540 - 184 = 356; a screen smaller than the window gives a negative position.
    setBounds(screen.width / 2 - outer.width / 2, screen.height / 2 - outer.height / 2, width(),
              height());
}

void Tfabout::FormActivate() {
    // Back to the middle of the primary screen at every activation, also after the user moved it.
    centre();
    Label3.setCaption(versionText(versions_.fileVersion(exePath_)));
}

void Tfabout::XiButton1Click() {
    shell_.openDocument(socialPage_);
    close();
}

}  // namespace veltrum
