// One lock tick in each mode, against the fake desktop (the engine's own cost, not the system's).
#include <benchmark/benchmark.h>

#include "support/fake_lock_host.h"

namespace veltrum::test {
namespace {

void BM_LockTick(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    LockRig rig;
    rig.lockInMode(mode);
    rig.desk.moveMouse({700, 500});
    for (auto _ : state) {
        rig.engine.tick();
        // Keep the record from growing without end: it is the fake's, not the engine's.
        if (rig.desk.clipCalls.size() > 60000) rig.desk.clipCalls.clear();
    }
    if (!rig.engine.locked()) state.SkipWithError("the lock ended");
}
BENCHMARK(BM_LockTick)->ArgName("mode")->DenseRange(0, 3);

}  // namespace
}  // namespace veltrum::test
