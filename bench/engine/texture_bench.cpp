// Loading the largest generated sheets: decoded when loaded (as loadImageFile
// does), kept as file bytes (what the texture cache does with a PNG), and
// kept then decoded by a first draw. Built by the build, run by hand:
//   bench_texture --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/Stage.h"

using namespace stage;

namespace {

// Times three ways of getting a sheet from disk, with the benchmark argument as the index into
// this list, so DenseRange(0, 2) has to follow its length. The first calls loadImageFile directly.
// The other two go through the shared texture cache and empty it in every iteration, so that the
// next addImage starts from the file again; they differ in whether the pixels are asked for.
const char* const kSheets[] = {"atlas_game_01.png", "atlas_ftue_01.png",
                               "bitmapfont_pusab_112.png"};

std::string sheetPath(const benchmark::State& state) {
    return std::string(TOVI_GENERATED_ASSETS) + "/hd/" + kSheets[state.range(0)];
}

void label(benchmark::State& state, const ImageData& image) {
    state.SetLabel(std::string(kSheets[state.range(0)]) + " " + std::to_string(image.width) + "x" +
                   std::to_string(image.height));
}

void BM_SheetDecodedWhenLoaded(benchmark::State& state) {
    const std::string path = sheetPath(state);
    ImageData image;
    for (auto _ : state) {
        // Drops the previous pixels, so each load starts from an empty image.
        image = ImageData();
        // A sheet that can't be read stops the run, since timing the failure would give a
        // meaningless figure.
        if (!loadImageFile(path, image)) std::abort();
        benchmark::DoNotOptimize(image.rgba.data());
    }
    // Uses the image left by the last iteration for the size in the label.
    label(state, image);
}
BENCHMARK(BM_SheetDecodedWhenLoaded)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SheetKeptWhenLoaded(benchmark::State& state) {
    const std::string path = sheetPath(state);
    TextureCache* cache = TextureCache::sharedTextureCache();
    for (auto _ : state) {
        Texture2D* texture = cache->addImage(path);
        if (!texture) std::abort();
        benchmark::DoNotOptimize(texture->getPixelsWide());
        cache->removeAllTextures();
        // Frees autoreleased objects now, inside the timing, so they don't gather over the
        // iterations.
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_SheetKeptWhenLoaded)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SheetKeptThenDrawn(benchmark::State& state) {
    const std::string path = sheetPath(state);
    TextureCache* cache = TextureCache::sharedTextureCache();
    for (auto _ : state) {
        Texture2D* texture = cache->addImage(path);
        if (!texture) std::abort();
        // Asking for the pixels is what stands for the first draw; the benchmark above stops at
        // the width.
        benchmark::DoNotOptimize(texture->getImage().rgba.data());
        cache->removeAllTextures();
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_SheetKeptThenDrawn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
