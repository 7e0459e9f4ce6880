// The printer (its setup dialog and a text channel to it) and the clock that dates a printout.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace veltrum {

// A print job that takes text lines, each printed below the previous one (a new page when the
// page is full), as if written to a text file.
class TextPrintJob {
public:
    virtual ~TextPrintJob() = default;
    // False on an input/output error.
    virtual bool writeLine(std::string_view line) = 0;
    // Ends the job: what was written so far is printed. False on an input/output error.
    virtual bool close() = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // The printer setup dialog, owned by a window of the program: the user chooses the printer
    // and its settings. False when the user cancelled it, or when the system has no printer to
    // offer (the system's dialog says so).
    virtual bool setup(WindowHandle owner) = 0;
    // Opens the text channel on the printer chosen last (the default one before any choice),
    // with text in a font of this size in points: starts a job that has no title. Nothing on an
    // input/output error. Throws std::runtime_error when there is no printer at all.
    virtual std::unique_ptr<TextPrintJob> openTextJob(int fontPoints) = 0;
};

// The date and the time as the user's settings format them.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual std::string shortDate() = 0;  // today, in the short date format
    virtual std::string longTime() = 0;   // now, in the long time format
};

}  // namespace veltrum
