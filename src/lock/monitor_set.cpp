#include "lock/monitor_set.h"

#include <algorithm>
#include <cstdint>

namespace veltrum {

namespace {

// More monitors than any desktop has; a longer list is not read.
constexpr std::size_t kMostMonitors = 16;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string joined(const std::vector<int>& numbers, std::string_view between,
                   std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += i + 1 == numbers.size() ? last : between;
        text += std::to_string(numbers[i]);
    }
    return text;
}

// The rectangle the display device shows on the desktop: its monitor's, as the system lists the
// monitors; where none is named after the device (an output mirroring another), the place and
// size of its current mode. Nothing for a device that shows nothing.
std::optional<Rect> outputArea(DisplayDevices& displays, const std::string& deviceName,
                               const std::vector<DisplayMonitor>& monitors) {
    for (const DisplayMonitor& m : monitors) {
        if (m.deviceName == deviceName) {
            if (isEmpty(m.bounds)) return std::nullopt;
            return m.bounds;
        }
    }
    const std::optional<DisplayMode> mode = displays.currentMode(deviceName);
    if (!mode || mode->width <= 0 || mode->height <= 0) return std::nullopt;
    return Rect{mode->left, mode->top, mode->left + mode->width, mode->top + mode->height};
}

std::string monitorsNamed(const std::vector<int>& numbers) {
    return (numbers.size() == 1 ? "Monitor " : "Monitors ") + joined(numbers, ", ", " and ");
}

}  // namespace

std::optional<std::vector<int>> parseMonitorNumbers(std::string_view text) {
    std::vector<int> numbers;
    text = trimmed(text);
    if (text.empty()) return numbers;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view part = trimmed(text.substr(0, comma));
        if (part.empty() || part.size() > 3) return std::nullopt;
        int n = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n < 1) return std::nullopt;
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
            if (numbers.size() == kMostMonitors) return std::nullopt;
            numbers.push_back(n);
        }
        if (comma == std::string_view::npos) return numbers;
        text.remove_prefix(comma + 1);
    }
}

std::string formatMonitorNumbers(const std::vector<int>& numbers) {
    return joined(numbers, ",", ",");
}

bool unionIsOneRectangle(const std::vector<Rect>& rects, Rect& bounds) {
    if (rects.empty()) return false;
    bounds = rects.front();
    for (const Rect& r : rects) {
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                  std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    // Every cell of the grid the rectangles' edges make must be covered by one of them.
    std::vector<int32_t> xs, ys;
    for (const Rect& r : rects) {
        xs.insert(xs.end(), {r.left, r.right});
        ys.insert(ys.end(), {r.top, r.bottom});
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const Point cell{xs[i], ys[j]};
            const bool covered = std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
                return cell.x >= r.left && cell.x < r.right && cell.y >= r.top &&
                       cell.y < r.bottom;
            });
            if (!covered) return false;
        }
    }
    return !isEmpty(bounds);
}

MonitorSetArea monitorSetArea(DisplayDevices& displays, const std::vector<int>& numbers) {
    MonitorSetArea result;
    if (numbers.empty()) {
        result.fault = MonitorSetArea::Fault::NoMonitor;
        return result;
    }
    const std::vector<DisplayMonitor> monitors = displays.monitors();
    std::vector<Rect> rects;
    for (const int n : numbers) {
        const std::optional<DisplayDevice> device = displays.device(n - 1);
        std::optional<Rect> area;
        if (device && device->attachedToDesktop) {
            area = outputArea(displays, device->name, monitors);
        }
        if (!area) {
            result.fault = MonitorSetArea::Fault::Missing;
            result.monitor = n;
            return result;
        }
        rects.push_back(*area);
    }
    if (!unionIsOneRectangle(rects, result.area)) {
        result.fault = MonitorSetArea::Fault::NotOneRectangle;
    }
    return result;
}

std::string monitorSetMessage(const MonitorSetArea& result, const std::vector<int>& numbers) {
    switch (result.fault) {
        case MonitorSetArea::Fault::None:
            return {};
        case MonitorSetArea::Fault::NoMonitor:
            return "No monitor is chosen.";
        case MonitorSetArea::Fault::Missing:
            return "Monitor " + std::to_string(result.monitor) +
                   " is not part of the desktop.";
        case MonitorSetArea::Fault::NotOneRectangle:
            return monitorsNamed(numbers) +
                   " do not make one rectangle together: the cursor can only be held in one "
                   "rectangle. Choose monitors that sit side by side and line up.";
    }
    return {};
}

std::string monitorSetHint(const std::vector<int>& numbers, bool locked) {
    return (numbers.size() == 1 ? "Monitor " : "Monitors ") + formatMonitorNumbers(numbers) +
           (locked ? " [Locked]" : " [Unlocked]");
}

std::string monitorGoneHint(int monitor) {
    return "Monitor " + std::to_string(monitor) + " is gone [Unlocked]";
}

}  // namespace veltrum
