// A small HTTP server on the loopback address for tests of the program's fetch: it listens on a
// port (a free one unless the test names it), answers each request with what the test set, or
// never answers, and records the requests it received. Stopping it closes every connection.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltrum::test {

class LoopbackHttp {
public:
    // Listens on 127.0.0.1:port (0: any free port).
    explicit LoopbackHttp(unsigned short port = 0) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        BOOL reuse = TRUE;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse),
                   sizeof(reuse));
        if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
            listen(listener_, 8) != 0) {
            closesocket(listener_);
            listener_ = INVALID_SOCKET;
            return;
        }
        int len = sizeof(a);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttp() { stop(); }
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    bool listening() const { return listener_ != INVALID_SOCKET; }
    unsigned short port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The answer to every request: status, and the body sent with its length.
    void answer(int status, const std::string& body) {
        std::lock_guard lock(mutex_);
        const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
        response_ = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                    "\r\nContent-Type: text/plain\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        silent_ = false;
    }
    // Accepts the connection and reads the request, but never answers.
    void neverAnswer() {
        std::lock_guard lock(mutex_);
        silent_ = true;
    }
    // The requests received so far (head and all).
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Waits until n requests have arrived (at most limitMs); true when they did.
    bool waitRequests(size_t n, int limitMs = 10000) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::milliseconds(limitMs),
                                 [&] { return requests_.size() >= n; });
    }

    void stop() {
        if (stopping_.exchange(true)) return;
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        {
            std::lock_guard lock(mutex_);
            for (SOCKET s : held_) closesocket(s);
            held_.clear();
        }
        if (thread_.joinable()) thread_.join();
        WSACleanup();
    }

private:
    void serve() {
        for (;;) {
            SOCKET s = accept(listener_, nullptr, nullptr);
            if (s == INVALID_SOCKET) return;  // stopped
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int got = recv(s, buffer, sizeof(buffer), 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            std::string response;
            bool silent;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                silent = silent_;
                response = response_;
                if (silent) held_.push_back(s);
            }
            arrived_.notify_all();
            if (silent) continue;  // held open until the server stops
            send(s, response.data(), static_cast<int>(response.size()), 0);
            shutdown(s, SD_SEND);
            closesocket(s);
        }
    }

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string response_ = "HTTP/1.1 500 Unset\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    bool silent_ = false;
    std::vector<std::string> requests_;
    std::vector<SOCKET> held_;
};

}  // namespace veltrum::test
