/*
 * Builds a text report of the system's display devices and shows it in a read-only memo. Each
 * activation of the window reads the devices afresh and adds the listing below the text already
 * there; nothing here clears it. The memo's caption is the only store of the lines: append() joins
 * them with line breaks and lines() splits them at the same breaks.
 */
#include "area/monitor_details.h"
#include "shared/texts.h"

#include "shared/look.h"

namespace veltrum {

// The first stop goes in without a blank before it, so the result is 71 stops and 70 blanks, 141
// characters, with no blank at either end.
std::string listingSeparator() {
    std::string s;
    for (int i = 0; i < 71; ++i) s += i == 0 ? "." : " .";
    return s;
}

std::vector<std::string> displayListing(DisplayDevices& displays, int monitorCount) {
    std::vector<std::string> lines;
    for (int i = 0; i < kMostDisplayDevices; ++i) {
        // With a count of 2, indices 0 to 2 each give at least a blank line, even for a missing
        // device; from index 3 on, only attached devices add lines.
        const std::optional<DisplayDevice> device = displays.device(i);
        // Past the monitor count, the devices go on (the system numbers every adapter's
        // outputs) up to the first missing one: only those attached to the desktop are listed,
        // so every number a lock takes shows here.
        if (i > monitorCount) {
            if (!device) break;
            if (!device->attachedToDesktop) continue;
        }
        // A space, not an empty string: append() adds a line break only when the memo has text, so
        // an empty line at the very start would be lost.
        lines.emplace_back(" ");
        if (!device) continue;  // no such device: only its blank line
        lines.push_back(tr(Text::DetailsMonitor) + std::to_string(i + 1));
        if (!device->attachedToDesktop) lines.emplace_back(tr(Text::DetailsInactive));
        lines.push_back(device->name);
        lines.push_back(device->description);
        if (const std::optional<DisplayMode> mode = displays.currentMode(device->name)) {
            lines.push_back(tr(Text::DetailsResolution) + std::to_string(mode->width) + " x " +
                            std::to_string(mode->height));
            lines.push_back(tr(Text::DetailsBitsPerPixel) + std::to_string(mode->bitsPerPixel));
        }
        lines.push_back(listingSeparator());
    }
    return lines;
}

TfDetail::TfDetail(Screens& screens, DisplayDevices& displays)
    : ui::Form("fDetail"), screens_(screens), displays_(displays) {
    borderStyle = ui::BorderStyle::Dialog;
    setColor(ui::colors::kWhite);
    setBounds(590, 285, 600, 452);  // placed there, not centred
    applyStyle();

    darkHeader(Panel3, 31, tr(Text::DetailsHeader));
    Panel3Left.setBounds(0, 0, 1, 31);
    Panel3Left.setColor(ui::colors::kSilver);
    Panel3Right.setBounds(599, 0, 1, 31);
    Panel3Right.setColor(ui::colors::kSilver);

    Panel8.setBounds(0, 412, 600, 40);
    Panel8.setAlign(ui::Align::Bottom);
    Panel8.setColor(palette::kDarkGrey);
    xig1.setBounds(512, 8, 75, 25);
    xig1.setFont(whiteFont());
    xig1.normal = {ui::colors::kGray, ui::colors::kGray, ui::colors::kGray, ui::colors::kGray,
                   ui::colors::kBlack};
    xig1.onClick = [this] { xig1Click(); };

    // Between header and footer: a silver strip at each edge and a white margin left of the text.
    LeftStrip.setBounds(0, 31, 1, 381);
    LeftStrip.setColor(ui::colors::kSilver);
    TextMargin.setBounds(1, 31, 8, 381);
    TextMargin.setColor(ui::colors::kWhite);
    RightStrip.setBounds(599, 31, 1, 381);
    RightStrip.setColor(ui::colors::kSilver);
    // The widths fill the window's 600: strip 1, margin 8, memo 590, strip 1. The heights fill its
    // 452: header 31, memo 381, footer 40. Changing one size means changing its neighbours.
    Memodisplay.setBounds(9, 31, 590, 381);
    Memodisplay.setColor(ui::colors::kWhite);
    Memodisplay.readOnly = true;
    Memodisplay.verticalScrollBar = true;
    Memodisplay.border = false;

    showTexts();

    onActivate = [this] { FormActivate(); };
}

void TfDetail::showTexts() {
    setCaption(tr(Text::ProductName));
    Panel3.setCaption(tr(Text::DetailsHeader));
    xig1.setCaption(tr(Text::Close));
}

void TfDetail::FormActivate() {
    for (const std::string& line : displayListing(displays_, screens_.monitorCount())) {
        append(line);
    }
}

void TfDetail::append(const std::string& line) {
    std::string text = Memodisplay.caption();
    if (!text.empty()) text += "\r\n";
    text += line;
    Memodisplay.setCaption(std::move(text));
}

std::vector<std::string> TfDetail::lines() const {
    std::vector<std::string> out;
    const std::string& text = Memodisplay.caption();
    if (text.empty()) return out;
    size_t start = 0;
    // For "a\r\nb" the first pass finds the break at 1, stores "a" and goes on at 3; the second
    // finds none, stores the rest, "b", and returns.
    for (;;) {
        const size_t end = text.find("\r\n", start);
        out.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return out;
        start = end + 2;
    }
}

}  // namespace veltrum
