// Timers: the handler runs on the user-interface thread.
#pragma once

#include <functional>
#include <memory>

namespace veltrum::ui {

class TimerPeer;

class Timer {
public:
    explicit Timer(int intervalMs = 1000, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return interval_; }
    void setInterval(int ms);
    bool enabled() const { return enabled_; }
    // Enabling a running timer keeps its phase; disabling and enabling restarts it.
    void setEnabled(bool e);

    std::function<void()> onTimer;
    // The interval elapsed (from a backend).
    void fire();

private:
    int interval_;
    bool enabled_;
    std::unique_ptr<TimerPeer> peer_;
};

}  // namespace veltrum::ui
