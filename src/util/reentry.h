// A guard for code that lets pending messages run (a tick, a build, a modal selection) and must
// not start again inside itself.
#pragma once

namespace veltrum {

// Sets the flag for its lifetime, unless it was set already: then `entered()` is false and the
// flag is left to the code that set it.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& running) : running_(running), entered_(!running) {
        running_ = true;
    }
    ~ReentryGuard() {
        if (entered_) running_ = false;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    bool entered() const { return entered_; }

private:
    bool& running_;
    bool entered_;
};

}  // namespace veltrum
