// Painting a whole dialog in plain C++: the options dialog's controls drawn by the raster painter
// into a picture, text by FreeType with the pinned fonts of the tests, at 96 and at 144 DPI; warm
// (the glyphs cached, as every repaint after the first) and cold (the fonts found and opened,
// as the first showing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "area/options_dialog.h"
#include "support/program_rig.h"
#include "ui/font_glyphs.h"
#include "ui/raster_painter.h"

namespace veltrum::test {
namespace {

void pinFonts() {
    const std::filesystem::path conf =
        std::filesystem::path(VELTRUM_SOURCE_DIR) / "tests/fonts/fonts.conf";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

void paintDialog(benchmark::State& state, bool cold) {
    pinFonts();
    ProgramRig rig;
    rig.start();
    const ui::Form& dialog = rig.fmain();
    const ui::PixelScale scale{static_cast<int>(state.range(0))};
    ui::Bitmap picture(scale.px(dialog.width()), scale.px(dialog.height()));
    auto glyphs = std::make_unique<ui::FontGlyphs>();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            glyphs = std::make_unique<ui::FontGlyphs>();
            state.ResumeTiming();
        }
        ui::RasterPainter p(picture, glyphs.get(), scale);
        ui::paintForm(dialog, p, scale, {0, 0, picture.width(), picture.height()});
        benchmark::DoNotOptimize(picture.pixels().data());
    }
    state.counters["pixels"] = static_cast<double>(picture.width()) * picture.height();
}

void BM_PaintOptionsDialog(benchmark::State& state) { paintDialog(state, false); }
void BM_PaintOptionsDialogCold(benchmark::State& state) { paintDialog(state, true); }

BENCHMARK(BM_PaintOptionsDialog)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOptionsDialogCold)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrum::test
