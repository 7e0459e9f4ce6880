// Fakes of the display devices, the version blocks and the internet, for the monitor details, the
// about window and the product list. The internet answers when the test says so, on the test's
// thread (where the real one answers on a worker of its own).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_devices.h"
#include "platform/file_versions.h"
#include "platform/internet.h"

namespace veltrum::test {

class FakeDisplayDevices : public DisplayDevices {
public:
    std::optional<DisplayDevice> device(int index) override {
        asked.push_back(index);
        if (index < 0 || index >= static_cast<int>(devices.size())) return std::nullopt;
        return devices[static_cast<size_t>(index)];
    }
    std::optional<DisplayMode> currentMode(const std::string& deviceName) override {
        auto it = modes.find(deviceName);
        return it == modes.end() ? std::nullopt : std::optional<DisplayMode>(it->second);
    }
    std::vector<DisplayMonitor> monitors() override { return monitorList; }

    // By index; an empty entry is a device that cannot be read.
    std::vector<std::optional<DisplayDevice>> devices;
    // Current modes by device name; a device missing here reports none.
    std::map<std::string, DisplayMode> modes;
    // The desktop's monitors, each named after the device that shows it.
    std::vector<DisplayMonitor> monitorList;
    std::vector<int> asked;  // every index asked for, in order
};

class FakeFileVersions : public FileVersions {
public:
    std::optional<FileVersion> fileVersion(const std::string& path) override {
        auto it = versions.find(path);
        return it == versions.end() ? std::nullopt : std::optional<FileVersion>(it->second);
    }
    std::map<std::string, FileVersion> versions;  // by full path; other files have no block
};

class FakeInternet : public Internet {
public:
    struct Request {
        std::string address;
        std::function<void(FetchResult)> finished;
        bool cancelled = false;  // the program dropped the fetch before it finished
        bool done = false;
    };

    std::unique_ptr<PendingFetch> fetch(const std::string& address,
                                        std::function<void(FetchResult)> finished) override {
        auto request = std::make_shared<Request>(Request{address, std::move(finished)});
        requests.push_back(request);
        return std::make_unique<Pending>(request);
    }

    // The latest fetch is still waiting for the network.
    bool waiting() const { return !requests.empty() && !requests.back()->done && !requests.back()->cancelled; }
    // The server answers the latest fetch.
    void answer(int status, std::string body) { finish({true, status, std::move(body)}); }
    // No answer comes: the connection is refused.
    void refuse() { finish({}); }

    std::vector<std::shared_ptr<Request>> requests;

private:
    struct Pending : PendingFetch {
        explicit Pending(std::shared_ptr<Request> r) : request(std::move(r)) {}
        ~Pending() override {
            if (!request->done) request->cancelled = true;
        }
        std::shared_ptr<Request> request;
    };

    void finish(FetchResult result) {
        if (requests.empty()) return;
        Request& r = *requests.back();
        if (r.done || r.cancelled) return;
        r.done = true;
        r.finished(std::move(result));
    }
};

}  // namespace veltrum::test
