// CPU time of start-up and of one play frame on the headless kit, 100
// small-fry in play; start-up both without assets and with the generated ones.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/play_frame.h"
#include "archive/archive.h"
#include "game/map.h"
#include "game/setup.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "headless_bench_kit.h"

namespace {

void BM_SetUpGame(benchmark::State& state) {
    HeadlessKit kit;
    for (auto _ : state) setUpGame(gameWorld());
}
BENCHMARK(BM_SetUpGame)->Unit(benchmark::kMillisecond);

void BM_SetUpGameWithAssets(benchmark::State& state) {
    HeadlessKit kit(true);
    for (auto _ : state) {
        setUpGame(gameWorld());
        // Release what the load took, as the switch to full screen does.
        state.PauseTiming();
        KitFreeAllImages();
        KitFreeAllSounds();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetUpGameWithAssets)->Unit(benchmark::kMillisecond);

void BM_PlayFrame(benchmark::State& state) {
    HeadlessKit kit;
    GameWorld& w = gameWorld();
    setUpGame(w);
    w.game.gameMode = MODE_PLAYING;
    KitSetKeyHeld(KIT_KEY_UP, true);  // walks up and down the start corridor
    playFrame(w);
    for (auto _ : state) {
        playFrame(w);
        if (w.player.playerRow < 92) KitSetKeyHeld(KIT_KEY_DOWN, true);
    }
    state.counters["smallFry"] = w.game.smallFryCount;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// The three area passes of a frame classify 10,013 subjects each.
void BM_AreaPass(benchmark::State& state) {
    HeadlessKit kit;
    GameWorld& w = gameWorld();
    setUpGame(w);
    rebuildWorkMap(w);
    for (auto _ : state) {
        assignAreas(w);
        benchmark::DoNotOptimize(w.smallFry.area[9999]);
    }
}
BENCHMARK(BM_AreaPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
