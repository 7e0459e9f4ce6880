// A file another program holds for a moment. A virus scanner, the search indexer or a sync
// client opens a file just written to look at it, and for those few tens of milliseconds a
// replace of it is refused with a sharing or access error. Such a write is tried again a few
// times over about half a second before it counts as refused.
#pragma once

#include <functional>

namespace veltrum {

enum class WriteAttempt {
    Written,
    Held,     // refused with a sharing or access error: another program may let go soon
    Refused,  // refused for good (a missing folder, a read-only file)
};

// The waits between the tries of a held file, in milliseconds: five tries over half a second.
inline constexpr int kHeldFileWaitsMs[] = {50, 100, 150, 200};

// Runs attempt until it writes or is refused for good; while the file is held, waits (through
// wait) before each next try. True when the file was written.
inline bool writeRetryingWhileHeld(const std::function<WriteAttempt()>& attempt,
                                   const std::function<void(int ms)>& wait) {
    WriteAttempt result = attempt();
    for (const int ms : kHeldFileWaitsMs) {
        if (result != WriteAttempt::Held) break;
        wait(ms);
        result = attempt();
    }
    return result == WriteAttempt::Written;
}

}  // namespace veltrum
