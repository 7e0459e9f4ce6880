// The printed list of the shortcuts and the printer's text channel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/printer.h"

namespace veltrum {

// The size of the printed text, in points.
inline constexpr int kShortcutListPoints = 12;

// The eight lines of the list: a title with the date and the time, a rule, and the toggle's and
// the select-area-and-lock's shortcuts ("None" for a shortcut without text). The lines that
// look blank hold one space.
std::vector<std::string> shortcutListLines(std::string_view date, std::string_view time,
                                           std::string_view toggle, std::string_view selectArea);

// Prints the lines in order through the printer's text channel, in a font of the given size.
// False on an input/output error: the job then ends with what was written so far. The channel is
// closed whether or not a write failed.
bool printLines(Printer& printer, const std::vector<std::string>& lines, int fontPoints);

}  // namespace veltrum
