// The choices the advanced options offer for their settings, and how the window names them in
// the program's language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_files.h"
#include "shared/texts.h"
#include "ui/bitmap.h"

namespace veltrum {

// The hold-to-free keys offered, in the shortcut text form the file keeps; "None" first.
const std::vector<std::string>& holdKeyChoices();
// How the window names a hold key: "None" for none (in the program's language), else the text
// as stored.
std::string holdKeyCaption(const std::string& text);
// How the window names a language, in the program's language.
std::string languageName(Language language);

// The frame colours the indicator's menu offers, in its order, before "其他颜色…".
struct IndicatorColorChoice {
    Text caption;
    uint32_t rgb;  // 0xRRGGBB
};
const std::vector<IndicatorColorChoice>& indicatorColorChoices();
// The picture on the indicator's colour button: the colour, framed.
ui::Bitmap colorSwatch(uint32_t rgb);

// How a rule's list row names what it locks to and when.
std::string areaText(AutoLockArea area);
std::string whenText(AutoLockWhen when);

}  // namespace veltrum
