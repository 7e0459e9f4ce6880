// Messages handed to the user-interface thread from other threads (a worker's result): they run
// on the thread of the loop, each thread's in the order posted, also inside a nested loop.
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

TEST(UiPost, MessagesFromOtherThreadsRunOnTheLoopsThreadInOrder) {
    Win32App w;
    constexpr int kThreads = 3, kEach = 50;
    const std::thread::id loopThread = std::this_thread::get_id();
    std::map<int, std::vector<int>> received;  // only touched by the loop's thread
    int elsewhere = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                w.app.post([&, t, i] {
                    if (std::this_thread::get_id() != loopThread) ++elsewhere;
                    received[t].push_back(i);
                });
            }
        });
    }
    for (auto& worker : workers) worker.join();
    ASSERT_TRUE(waitUntil(w.backend, [&] {
        size_t n = 0;
        for (auto& [t, list] : received) n += list.size();
        return n == kThreads * kEach;
    }));
    EXPECT_EQ(elsewhere, 0);
    std::vector<int> inOrder(kEach);
    for (int i = 0; i < kEach; ++i) inOrder[static_cast<size_t>(i)] = i;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(received[t], inOrder) << "thread " << t;
}

TEST(UiPost, AMessageEndsANestedLoopThatWaitsForIt) {
    Win32App w;
    bool arrived = false;
    std::thread worker([&] { w.app.post([&] { arrived = true; }); });
    w.backend.runUntil([&] { return arrived; });  // returns once the message ran
    worker.join();
    EXPECT_TRUE(arrived);
}

}  // namespace
}  // namespace veltrum::ui::win32::test
