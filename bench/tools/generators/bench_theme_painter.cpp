// How long the theme generator takes for its parts: one card face, every sprite of a theme,
// the PNG encoding of an atlas and a full-size background.
#include "test_support/content_dir.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "test_support/temp_folder.h"
#include "tools/theme_generator/background_painter.h"
#include "tools/theme_generator/png_file.h"
#include "tools/theme_generator/theme_generator.h"
#include "tools/theme_generator/theme_style_reader.h"

namespace {

using namespace Morvik::Spider::Tools::Themes;

// The styles file is read and parsed on the first call and the first style is kept for the whole
// process. When the reader returns nothing the run aborts, as there is nothing to measure.
const ThemeStyle& ClassicStyle() {
    static const ThemeStyle style = [] {
        std::ifstream in(test_support::ContentDir() + "/themes/styles.json");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        auto styles = ThemeStyleReader::Read(text);
        if (!styles)
            std::abort();
        return (*styles)[0];
    }();
    return style;
}

// Built from the classic style on first use and then shared, so the benchmarks work on one
// generator and do not pay for its creation each round.
const ThemeGenerator& Generator() {
    static const ThemeGenerator generator = [] {
        auto created = ThemeGenerator::Create(ClassicStyle(), {});
        if (!created)
            std::abort();
        return *created;
    }();
    return generator;
}

void BM_AllSpritesOfATheme(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Generator().Sprites());
}
BENCHMARK(BM_AllSpritesOfATheme)->Unit(benchmark::kMillisecond);

void BM_AtlasPngEncoding(benchmark::State& state) {
    // The sprites and the atlas are made before the loop, so the timing covers the encoding and
    // the file write alone, to the same path each time.
    const Canvas atlas = ThemeGenerator::AtlasImage(Generator().Sprites());
    test_support::TempFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(PngFile::Write(folder.Path() + "/a.png", atlas));
}
BENCHMARK(BM_AtlasPngEncoding)->Unit(benchmark::kMillisecond);

void BM_FullSizeBackground(benchmark::State& state) {
    for (auto _ : state) {
        // The same style and seed go in each time, so every iteration paints from equal input.
        benchmark::DoNotOptimize(
            BackgroundPainter::Paint(ClassicStyle().background, ClassicStyle().seed, 1920));
    }
}
BENCHMARK(BM_FullSizeBackground)->Unit(benchmark::kMillisecond);

}  // namespace
