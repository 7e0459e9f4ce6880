// The executable paths of the programs seen in front, kept per process: a foreground change
// would otherwise open the process in front and read its path again each time, during a game
// at every switch to and from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_list.h"

namespace veltrum {

class ProcessPaths {
public:
    // At most this many processes and windows are kept; the least recently seen go first.
    static constexpr size_t kKept = 16;

    explicit ProcessPaths(WindowList& list) : list_(list) {}

    // The path of the process `pid`, which owns (or shows) the window w; empty when it cannot be
    // read. A process is known by its id and its start time, so an id the system gave again to
    // a new process is never taken for the old one. A window seen before with the same process
    // id needs no look at the process: a window lives no longer than its process, so while it
    // exists its process is the one seen with it.
    std::string pathOf(WindowHandle w, uint32_t pid);

    size_t processesKept() const { return processes_.size(); }

private:
    struct Process {
        uint32_t pid;
        uint64_t started;
        std::string path;
    };
    struct Window {
        WindowHandle w;
        uint32_t pid;
        uint64_t started;
    };

    WindowList& list_;
    std::vector<Process> processes_;  // the most recently seen last
    std::vector<Window> windows_;     // the most recently seen last
};

}  // namespace veltrum
