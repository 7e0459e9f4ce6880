// A lock tick allocates nothing: it runs eight times a second for as long as a lock is on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "support/fake_lock_host.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace veltrum::test {
namespace {

TEST(LockTick, SteadyTicksAllocateNothingInEveryMode) {
    {
        // The counter must see the program's allocations, or the checks below prove nothing.
        volatile size_t n = 64;
        const long before = allocations.load();
        std::vector<int> probe(n);
        ASSERT_GT(allocations.load() - before, 0) << "operator new is not counted";
    }
    for (int mode = 0; mode < kModeCount; ++mode) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        LockRig rig;
        rig.lockInMode(mode);
        rig.advance(kLockTickMs);  // the first tick may show the button
        for (Point p : {Point{5, 5}, Point{700, 500}}) {
            rig.desk.moveMouse(p);
            rig.advance(kLockTickMs);
            const long before = allocations.load();
            const int ticks = rig.ticks;
            rig.advance(20 * kLockTickMs);
            EXPECT_EQ(rig.ticks - ticks, 20);
            EXPECT_EQ(allocations.load() - before, 0);
        }
        EXPECT_TRUE(rig.engine.locked());
    }
}

}  // namespace
}  // namespace veltrum::test
