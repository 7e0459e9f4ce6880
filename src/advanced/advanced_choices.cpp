#include "advanced/advanced_choices.h"

namespace veltrum {

namespace {

constexpr int kSwatchWidth = 22;
constexpr int kSwatchHeight = 12;

}  // namespace

std::string areaText(AutoLockArea area) {
    switch (area) {
    case AutoLockArea::Window: return tr(Text::AreaWindow);
    case AutoLockArea::ClientArea: return tr(Text::AreaClientArea);
    case AutoLockArea::Monitor: return tr(Text::AreaMonitor);
    }
    return {};
}

std::string whenText(AutoLockWhen when) {
    return tr(when == AutoLockWhen::InFront ? Text::WhenInFront : Text::WhenCursorOver);
}

// Not Pause: most laptop keyboards cannot hold it (its release comes with its press and it does
// not repeat; with Ctrl it is Break). A file naming it still counts.
const std::vector<std::string>& holdKeyChoices() {
    static const std::vector<std::string> choices{
        "None", "Scroll Lock", "F13", "F14",      "F15",     "F16", "F17", "F18",
        "F19",  "F20",         "F21", "F22",      "F23",     "F24", "XButton1", "XButton2"};
    return choices;
}

std::string languageName(Language language) {
    return tr(language == Language::English ? Text::LanguageEnglish : Text::LanguageChinese);
}

std::string holdKeyCaption(const std::string& text) {
    return text.empty() || text == "None" ? tr(Text::HoldKeyNone) : text;
}

const std::vector<IndicatorColorChoice>& indicatorColorChoices() {
    static const std::vector<IndicatorColorChoice> choices{
        {Text::ColorRed, 0xFF0000},    {Text::ColorGreen, 0x00C000},
        {Text::ColorBlue, 0x0078FF},   {Text::ColorYellow, 0xFFE000},
        {Text::ColorOrange, 0xFF8000}, {Text::ColorWhite, 0xFFFFFF}};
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

}  // namespace veltrum
