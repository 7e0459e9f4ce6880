// Building the window list of 501 windows against the fake desktop: enumerate, key, order, fill
// the slots; and the picker's whole build of its rows for them.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "picker/picker_form.h"
#include "shared/window_table.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

void addWindows(FakeDesktop& desk, int n) {
    for (int i = 0; i < n; ++i) {
        char title[64];
        std::snprintf(title, sizeof title, "Document %04d, draft (%d) - Editor", (i * 7919) % n, i);
        desk.programs.processPaths[100 + i] = "C:\\Apps\\editor" + std::to_string(i) + ".exe";
        desk.programs.addWindow({10, 10, 810, 610},
                                {.title = title, .pid = static_cast<uint32_t>(100 + i),
                                 .icon = solidIcon({32, 32}, 0xFF0000FFu)});
    }
}

void BM_WindowList501(benchmark::State& state) {
    FakeDesktop desk;
    addWindows(desk, 501);
    for (auto _ : state) {
        WindowTable t = collectWindows(desk.programs, desk);
        benchmark::DoNotOptimize(t.slots[500].title.data());
    }
}
BENCHMARK(BM_WindowList501)->Unit(benchmark::kMillisecond);

// The picker's opening: the list, then a row (icon, texts, probe, acceptance) per window.
void BM_PickerRows(benchmark::State& state) {
    FakeDesktop desk;
    addWindows(desk, static_cast<int>(state.range(0)));
    ui::test::HeadlessApp headless;
    TFselectWindow picker(PickerServices{desk, desk.programs, desk.programs, desk.programs, desk,
                                         desk});
    picker.create();
    headless.backend.onModal(picker, [](ui::Form& f) { f.userClose(); });
    for (auto _ : state) picker.selectWindow();
    state.counters["rows"] = static_cast<double>(picker.rows().size());
}
BENCHMARK(BM_PickerRows)->Arg(100)->Arg(501)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrum::test
