#include "shortcuts/shortcut_list.h"
#include "shared/texts.h"

namespace veltrum {

namespace {

std::string shortcutLine(std::string_view text, std::string_view action) {
    std::string line = "  ";
    line.append(text.empty() ? std::string_view(tr(Text::ListNone)) : text);
    line.append(" : ");
    line.append(action);
    line.append(" ");
    return line;
}

}  // namespace

std::vector<std::string> shortcutListLines(std::string_view date, std::string_view time,
                                           std::string_view toggle, std::string_view selectArea) {
    std::string title = tr(Text::ListTitle);
    title.append(date).append(" ").append(time).append(" )");
    return {
        " ",
        title,
        std::string(56, '_'),
        " ",
        shortcutLine(toggle, tr(Text::ListToggle)),
        " ",
        shortcutLine(selectArea, tr(Text::ListSelectArea)),
        " ",
    };
}

bool printLines(Printer& printer, const std::vector<std::string>& lines, int fontPoints) {
    const std::unique_ptr<TextPrintJob> job = printer.openTextJob(fontPoints);
    if (!job) return false;
    bool ok = true;
    for (const std::string& line : lines) {
        if (!job->writeLine(line)) {
            ok = false;
            break;
        }
    }
    if (!job->close()) ok = false;
    return ok;
}

}  // namespace veltrum
