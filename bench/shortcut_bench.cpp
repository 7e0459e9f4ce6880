// Reading a shortcut from its text: a name of the program's own table, one the system gives, and
// a text that names no key (every code is tried). The key-name service is the fake's.
#include <benchmark/benchmark.h>

#include "shortcuts/shortcut.h"
#include "support/fake_keyboard.h"

namespace veltrum::test {
namespace {

void BM_ParseShortcut(benchmark::State& state, const char* text) {
    FakeKeyNames names;
    for (auto _ : state) benchmark::DoNotOptimize(parseShortcut(text, names));
}
BENCHMARK_CAPTURE(BM_ParseShortcut, own_name, "Ctrl+Alt+I");
BENCHMARK_CAPTURE(BM_ParseShortcut, system_name, "Ctrl+Num *");
BENCHMARK_CAPTURE(BM_ParseShortcut, no_key, "None");

void BM_FormatShortcut(benchmark::State& state) {
    FakeKeyNames names;
    for (auto _ : state) benchmark::DoNotOptimize(formatShortcut(0xC049, names));
}
BENCHMARK(BM_FormatShortcut);

}  // namespace
}  // namespace veltrum::test
