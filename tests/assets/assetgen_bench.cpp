// What the build pays for its placeholder assets: drawing and encoding the
// pictures, synthesising and encoding the sounds.
#include "assetgen/encoders.h"
#include "assetgen/pictures.h"
#include "assetgen/sounds.h"

#include <benchmark/benchmark.h>

// Each iteration paints and encodes every picture, and DoNotOptimize keeps the encoder's result
// from being discarded.
static void BM_PaintAndEncodeAllPictures(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < IMAGE_COUNT; ++i) benchmark::DoNotOptimize(encodeJpeg(paintPicture(static_cast<ImageId>(i))));
}
// Results are reported in milliseconds.
BENCHMARK(BM_PaintAndEncodeAllPictures)->Unit(benchmark::kMillisecond);

// Each iteration synthesises and encodes each entry that distinctSoundFiles returns.
static void BM_SynthesiseAndEncodeAllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (const SoundFile& f : distinctSoundFiles()) benchmark::DoNotOptimize(encodeSoundFile(f));
}
BENCHMARK(BM_SynthesiseAndEncodeAllSounds)->Unit(benchmark::kMillisecond);

// Measures painting alone for one picture, without encoding, so it is reported in microseconds.
static void BM_PaintBossPicture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(paintPicture(imgBoss));
}
BENCHMARK(BM_PaintBossPicture)->Unit(benchmark::kMicrosecond);

// Supplies the main that runs every registered benchmark.
BENCHMARK_MAIN();
