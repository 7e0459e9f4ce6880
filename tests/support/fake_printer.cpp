#include "support/fake_printer.h"

#include <stdexcept>

namespace veltrum::test {

namespace {

class FakeJob final : public TextPrintJob {
public:
    FakeJob(std::shared_ptr<FakePrinter::State> state, size_t index)
        : state_(std::move(state)), index_(index) {}
    bool writeLine(std::string_view line) override {
        FakePrinter::Job& job = state_->jobs[index_];
        if (static_cast<int>(job.lines.size()) == state_->writeFailsAt) return false;
        job.lines.emplace_back(line);
        return true;
    }
    bool close() override {
        state_->jobs[index_].ended = true;
        return !state_->endFails;
    }

private:
    std::shared_ptr<FakePrinter::State> state_;
    size_t index_;
};

}  // namespace

FakePrinter::FakePrinter() : state_(std::make_shared<State>()) {}

bool FakePrinter::setup(WindowHandle owner) {
    state_->setups.push_back(owner);
    return state_->chooses;
}

std::unique_ptr<TextPrintJob> FakePrinter::openTextJob(int fontPoints) {
    if (state_->none) throw std::runtime_error("There is no default printer currently selected.");
    if (state_->openFails) return nullptr;
    state_->jobs.push_back({fontPoints, {}, false});
    return std::make_unique<FakeJob>(state_, state_->jobs.size() - 1);
}

std::string FakeClock::shortDate() {
    reads.emplace_back("date");
    return date;
}

std::string FakeClock::longTime() {
    reads.emplace_back("time");
    return time;
}

}  // namespace veltrum::test
