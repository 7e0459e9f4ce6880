/*
 * Shows the stored product list in nine fixed panels and renews it from the web site. The create
 * event runs refresh(), which reads the file, fills the panels and starts a fetch; the result is
 * posted back to the user-interface loop, where fetchFinished() stores it and then reads and shows
 * the file in the same way. The list in memory is shared by the panels and the LEARN MORE buttons.
 * The fetch number tells a current result from an outdated one, and a weak pointer keeps late
 * results away from a destroyed window.
 */
#include "info/our_apps_form.h"
#include "shared/texts.h"

#include <algorithm>

#include "shared/look.h"
#include "ui/application.h"

namespace veltrum {

namespace {

constexpr ui::Color kNameColor = 2834931;     // red-orange
constexpr ui::Color kButtonColor = 14252339;
constexpr ui::Color kButtonHot = palette::kLightBlue;
constexpr ui::Color kButtonDown = 7750167;
constexpr int kClientWidth = 696;   // 712 x 645 with the frame
constexpr int kClientHeight = 606;
constexpr int kPanelHeight = 209;
constexpr int kWheelStep = 8;

// The controls' names in the window's layout, slot 1 to 9.
constexpr const char* kNameLabels[] = {"Lb11N", "LB12N", "LB13N", "LB14N", "LB15N",
                                       "LB16N", "LB17N", "LB18N", "LB19N"};
// Indexed by slot number - 1. The digits in these names don't follow the slots: slot 3 has
// XiButton4 and slot 5 has XiButton2.
constexpr const char* kButtons[] = {"XICancel",  "XiButton1", "XiButton4", "XiButton3", "XiButton2",
                                    "XiButton5", "XiButton6", "XiButton7", "XiButton8"};

ui::Font makeFont(int height, bool bold, ui::Color color) {
    ui::Font f;
    f.height = height;
    f.bold = bold;
    f.color = color;
    return f;
}

// Red is the lowest byte, so shifts 0, 8 and 16 give red, green and blue: 2834931 splits into 243,
// 65 and 43.
uint8_t channel(ui::Color c, int shift) { return static_cast<uint8_t>((c >> shift) & 0xFF); }

// A control's name with the slot's number: "p3", "LB13T", "XiPanel3".
std::string numbered(std::string prefix, int n, const char* suffix = "") {
    prefix += std::to_string(n);
    prefix += suffix;
    return prefix;
}

ui::ButtonColors flat(ui::Color c) { return {c, c, c, c, c}; }

}  // namespace

void ShadedStrip::paint(ui::Painter& p) const {
    const int w = width();
    for (int x = 0; x < w; ++x) {
        const auto mix = [&](int shift) {
            const int a = channel(leftColor, shift), b = channel(rightColor, shift);
            // Multiplied before dividing, as the fraction x / (w - 1) alone would be 0 in whole
            // numbers up to the last column. From 50 to 250 over 5 columns, column 2 gets 50 + 200
            // * 2 / 4 = 150. The int operands let b - a go negative when the right side is darker,
            // and max() avoids a division by zero at width 1.
            return static_cast<uint8_t>(a + (b - a) * x / std::max(1, w - 1));
        };
        p.fillRect({x, 0, x + 1, height()}, ui::rgb(mix(0), mix(8), mix(16)));
    }
}

// The number must be 1 to 9, since it indexes both name tables. The panel has to stay the first
// member: the others take it as their parent while they are constructed.
TfOurApps::Slot::Slot(ui::Control* box, int number)
    : panel(box, numbered("p", number)),
      name(&panel, kNameLabels[number - 1]),
      text(&panel, numbered("LB1", number, "T")),
      button(&panel, kButtons[number - 1]),
      separator(&panel, numbered("XiPanel", number)) {
    // Hidden until showProducts() finds the slot's flag set.
    panel.setVisible(false);
    panel.setBounds(0, 0, kClientWidth, kPanelHeight);
    panel.setColor(ui::colors::kWhite);
    panel.setAlign(ui::Align::Top);
    name.setBounds(16, 21, 657, 40);
    name.setFont(makeFont(25, true, kNameColor));
    text.setBounds(16, 65, 657, 73);
    text.setFont(makeFont(16, true, ui::colors::kGray));
    text.wordWrap = true;
    button.setBounds(16, 152, 122, 35);
    button.setCaption("LEARN MORE");
    button.setFont(makeFont(13, false, ui::colors::kWhite));
    button.look = ui::Button::Look::Flat;
    button.normal = flat(kButtonColor);
    button.over = flat(kButtonHot);
    button.down = flat(kButtonDown);
    button.setCursor(ui::Cursor::Hand);
    separator.setBounds(0, kPanelHeight - 3, kClientWidth, 3);
    separator.setAlign(ui::Align::Bottom);  // along the panel, however wide it is
}

void TfOurApps::showTexts() {
    setCaption(tr(Text::OurAppsCaption));
    Panel1.setCaption(tr(Text::OurAppsHeader));
    XiButton9.setCaption(tr(Text::Close));
}

TfOurApps::TfOurApps(Shell& shell, Files& files, Internet& internet, std::string programDir,
                     std::string website)
    : ui::Form("fOurApps"),
      shell_(shell),
      files_(files),
      internet_(internet),
      programDir_(std::move(programDir)),
      website_(std::move(website)) {
    borderStyle = ui::BorderStyle::Sizeable;
    position = ui::FormPosition::ScreenCenter;
    scaled = false;
    setColor(ui::colors::kWhite);
    setClientSize({kClientWidth, kClientHeight});
    applyStyle();

    Panel1.setBounds(0, 0, kClientWidth, 41);
    Panel1.setAlign(ui::Align::Top);
    Panel1.setColor(palette::kLightBlue);
    Panel1.setFont(makeFont(27, false, ui::colors::kWhite));
    Panel1.captionAlign = ui::TextAlign::Left;
    Button1.setBounds(600, 8, 75, 25);
    Button1.setCaption("Go");
    Button1.setVisible(false);
    Button1.onClick = [this] { Button1Click(); };

    Panel2.setBounds(0, kClientHeight - 41, kClientWidth, 41);
    Panel2.setAlign(ui::Align::Bottom);
    Panel2.setColor(palette::kLightGrey);
    XiButton9.setBounds(kClientWidth - 75 - 16, 8, 75, 25);
    XiButton9.isCancel = true;  // Esc closes
    XiButton9.onClick = [this] { XiButton9Click(); };
    showTexts();

    // Between the header and the footer, 41 each, 606 - 82 = 524 remain: about two and a half
    // panels of 209, so a longer list scrolls.
    scb.setBounds(0, 41, kClientWidth, kClientHeight - 82);
    scb.setAlign(ui::Align::Client);
    scb.setColor(ui::colors::kWhite);
    scb.wheelStep = kWheelStep;
    scb.scrollsHorizontally = true;  // a narrower window scrolls the panels sideways
    for (int n = 1; n <= kProductSlots; ++n) {
        slots_[static_cast<size_t>(n - 1)] = std::make_unique<Slot>(&scb, n);
        // The number is captured by value, so each button keeps its own slot after the loop.
        // slot(n) is usable only once the line before has created it.
        slot(n).button.onClick = [this, n] { learnMore(n); };
    }
    onMouseWheel = [this](int delta) { scb.userWheel(delta); };
    onCreate = [this] { FormCreate(); };
}

TfOurApps::~TfOurApps() {
    // Dropping a fetch under way cancels it at once: the exit never waits for the network.
    fetch_.reset();
}

void TfOurApps::FormCreate() { refresh(); }

void TfOurApps::refresh() {
    // What an earlier run stored shows at once; the network is never waited for.
    readStoredList();
    showProducts();
    ui::Application& app = ui::app();
    std::weak_ptr<TfOurApps*> self = self_;
    // Raised before the old fetch is dropped, so a result of that fetch already waiting in the
    // loop no longer matches.
    const int number = ++fetchNumber_;
    fetch_.reset();
    // The callback can run on another thread, so it captures no pointer to the window directly and
    // only passes the result on to the loop.
    fetch_ = internet_.fetch(productListAddress(website_), [&app, self, number](FetchResult r) {
        app.post([self, number, result = std::move(r)] {
            // Checked on the thread that owns the window, so the window can't go away between the
            // check and the call. The lock itself keeps only the pointer's holder alive, not the
            // window.
            if (auto window = self.lock()) (*window)->fetchFinished(number, result);
        });
    });
}

void TfOurApps::fetchFinished(int number, const FetchResult& result) {
    // If result 1 is still queued when a refresh starts fetch 2, it arrives with 1 against 2 and
    // stops here; going on would cancel fetch 2 in the next line.
    if (number != fetchNumber_) return;  // a later refresh replaced that fetch
    // Done before the result is judged, so that fetching() turns false after a failure too.
    fetch_.reset();
    // An error page or a broken transfer must not replace a good list.
    if (!result.answered || result.status != 200) return;
    if (!files_.writeAtomically(listPath(), result.body)) {
        throw SettingsWriteError(listPath());  // the error box; the stored list stays
    }
    readStoredList();
    showProducts();
}

void TfOurApps::readStoredList() {
    // A missing file gives the defaults throughout: every slot hidden.
    products_ = readProductList(IniFile(files_, listPath()).load());
}

void TfOurApps::showProducts() {
    for (int n = 1; n <= kProductSlots; ++n) {
        const ProductSlot& p = products_[static_cast<size_t>(n - 1)];
        Slot& s = slot(n);
        // A hidden slot keeps its earlier captions, which nobody sees; a slot about to show gets
        // its new ones first.
        if (p.show == 1) {
            s.name.setCaption(p.name);
            s.text.setCaption(p.description);
        }
        s.panel.setVisible(p.show == 1);
    }
}

void TfOurApps::learnMore(int number) {
    // Looked up at the click, so the button follows the list last read, not the one it was created
    // with.
    const std::string& link = products_[static_cast<size_t>(number - 1)].link;
    if (isWebLink(link)) shell_.openDocument(link);
}

}  // namespace veltrum
