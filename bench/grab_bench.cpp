// One mouse move during a drag in the area selection window, on a full-HD and on an 8K-wide
// snapshot with the same frame: the cost follows the frame, not the picture.
#include <benchmark/benchmark.h>

#include "area/grab_form.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace veltrum::test {
namespace {

void BM_AreaSelectionMove(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    FakeDesktop desk;
    // Monitors of at most 3840 pixels side by side, as wide as asked.
    std::vector<Rect> monitors;
    for (int x = 0; x < width; x += 3840)
        monitors.push_back({x, 0, std::min(x + 3840, width), height});
    desk.setMonitors(monitors);
    ui::test::HeadlessApp headless;
    TfGrab grab(desk, desk);
    grab.create();
    // The user drags inside the window's modal showing, on the snapshot it took.
    headless.backend.onModal(grab, [&](ui::Form&) {
        if (grab.ImageGrab.picture().width() != width) state.SkipWithError("no snapshot shown");
        // The same 1000 x 700 frame on both pictures, its corner moving by one pixel.
        grab.ImageGrab.userMouseDown(ui::MouseButton::Left, {200, 100});
        grab.ImageGrab.userMouseMove({1200, 800});
        bool flip = false;
        for (auto _ : state) {
            flip = !flip;
            grab.ImageGrab.userMouseMove({flip ? 1201 : 1200, flip ? 801 : 800});
            benchmark::DoNotOptimize(grab.ImageGrab.picture().pixels().data());
        }
        grab.bbCancel.userClick();
    });
    grab.selectArea();
    state.counters["picture_MB"] = static_cast<double>(width) * height * 4 / (1 << 20);
}
BENCHMARK(BM_AreaSelectionMove)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({7680, 2160});

}  // namespace
}  // namespace veltrum::test
