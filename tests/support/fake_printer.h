// A printer that records its jobs (the lines, the font size, whether the job was ended) and
// fails where the test says, and a clock the test sets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace veltrum::test {

// Copies share one printer; a job keeps the printer it was opened on.
class FakePrinter : public Printer {
public:
    FakePrinter();

    bool setup(WindowHandle owner) override;
    std::unique_ptr<TextPrintJob> openTextJob(int fontPoints) override;

    struct Job {
        int fontPoints = 0;
        std::vector<std::string> lines;  // as they reached the printer
        bool ended = false;
    };
    struct State {
        // The user's answer to the setup dialog (false: cancel), and the owners it had.
        bool chooses = true;
        std::vector<WindowHandle> setups;
        // No printer at all: opening the channel throws.
        bool none = false;
        // Input/output errors: opening, writing the line of this index (0 is the first), ending.
        bool openFails = false;
        int writeFailsAt = -1;
        bool endFails = false;
        std::vector<Job> jobs;
    };
    State& state() { return *state_; }

private:
    std::shared_ptr<State> state_;
};

class FakeClock : public LocalClock {
public:
    std::string shortDate() override;
    std::string longTime() override;
    std::string date = "15.12.2026";
    std::string time = "10:20:30";
    std::vector<std::string> reads;  // "date" and "time", in the order read
};

}  // namespace veltrum::test
