#include "lock/process_paths.h"

#include <algorithm>

namespace veltrum {
namespace {

// Moves the element at it to the back (the most recently seen) and returns it there.
template <typename T>
T& toBack(std::vector<T>& v, typename std::vector<T>::iterator it) {
    std::rotate(it, it + 1, v.end());
    return v.back();
}

template <typename T>
void keepAtMost(std::vector<T>& v, size_t n) {
    if (v.size() > n) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() - n));
}

}  // namespace

std::string ProcessPaths::pathOf(WindowHandle w, uint32_t pid) {
    uint64_t started = 0;
    const auto seen = std::find_if(windows_.begin(), windows_.end(),
                                   [&](const Window& k) { return k.w == w && k.pid == pid; });
    if (seen != windows_.end()) {
        started = toBack(windows_, seen).started;
    } else {
        started = list_.processStartTime(pid);
        // A process whose start cannot be read is not kept: nothing would tell it from the next
        // process given its id.
        if (started == 0) return list_.processImagePath(pid);
        std::erase_if(windows_, [&](const Window& k) { return k.w == w; });
        windows_.push_back({w, pid, started});
        keepAtMost(windows_, kKept);
    }
    const auto known = std::find_if(processes_.begin(), processes_.end(), [&](const Process& p) {
        return p.pid == pid && p.started == started;
    });
    if (known != processes_.end()) return toBack(processes_, known).path;
    // An earlier process with this id has ended: forget it, and the windows seen with it.
    std::erase_if(processes_, [&](const Process& p) { return p.pid == pid; });
    std::erase_if(windows_, [&](const Window& k) { return k.pid == pid && k.started != started; });
    std::string path = list_.processImagePath(pid);
    if (path.empty()) return path;  // read again next time: it may be readable then
    processes_.push_back({pid, started, path});
    keepAtMost(processes_, kKept);
    return path;
}

}  // namespace veltrum
