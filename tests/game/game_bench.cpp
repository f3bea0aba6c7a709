// CPU time of start-up and of one play frame on the headless kit (no assets,
// 100 small-fry in play).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "archive/archive.h"
#include "game/loop.h"
#include "game/setup.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

struct HeadlessKit {
    std::filesystem::path dir;
    HeadlessKit() {
        char pattern[] = "/tmp/porom-game-bench-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::current_path(dir);
        clearGameWorld();
        useArchiveFileSystem();
        KitUseHeadless(1);
        KitInit();
    }
    ~HeadlessKit() {
        KitEnd();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_SetUpGame(benchmark::State& state) {
    HeadlessKit kit;
    for (auto _ : state) setUpGame(gameWorld());
}
BENCHMARK(BM_SetUpGame)->Unit(benchmark::kMillisecond);

void BM_PlayFrame(benchmark::State& state) {
    HeadlessKit kit;
    GameWorld& w = gameWorld();
    setUpGame(w);
    w.game.gameMode = MODE_PLAYING;
    KitSetKeyHeld(KEY_INPUT_UP, true);  // walks up and down the start corridor
    playFrame(w);
    for (auto _ : state) {
        playFrame(w);
        if (w.player.playerRow < 92) KitSetKeyHeld(KEY_INPUT_DOWN, true);
    }
    state.counters["smallFry"] = w.game.smallFryCount;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
