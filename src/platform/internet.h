// Fetching a document from the web away from the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace veltrum {

struct FetchResult {
    // The server answered: status and body are what it sent. False when no answer came (no
    // connection, refused, the address could not be resolved, the transfer broke off).
    bool answered = false;
    int status = 0;    // the HTTP status, e.g. 200 or 404
    std::string body;  // up to its first zero byte
};

// A fetch under way. Destroying it cancels the fetch at once, without waiting for the network:
// its completion handler is not called after the destructor has returned.
class PendingFetch {
public:
    virtual ~PendingFetch() = default;
};

class Internet {
public:
    virtual ~Internet() = default;
    // Starts fetching the address with the system's proxy settings, never from a cache.
    // `finished` runs once on a thread of the service's own (at once, on the caller's, when the
    // system has no internet service), unless the fetch is destroyed first.
    virtual std::unique_ptr<PendingFetch> fetch(const std::string& address,
                                                std::function<void(FetchResult)> finished) = 0;
};

}  // namespace veltrum
