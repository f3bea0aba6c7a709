// CPU time of one play frame on the headless kit, in the build's generated
// assets, with a technique cast in every frame (sword, laser, thunder, air
// shot, rocket launcher in turn) and with Life Drain running over the whole
// swarm; beside the plain frame of the game benchmark. Life Drain plays its
// sound once per living enemy it counts, and every one-shot reads its file,
// so the 10,000 case (the whole swarm in one area) shows that cost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "app/play_frame.h"
#include "archive/archive.h"
#include "game/setup.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "headless_bench_kit.h"

namespace {

// The hero in the middle of the start corridor with the swarm awake around him.
GameWorld& playingWorld(int smallFry) {
    GameWorld& w = gameWorld();
    setUpGame(w);
    w.game.gameMode = MODE_PLAYING;
    w.game.smallFryCount = smallFry;
    for (int i = 0; i < smallFry; ++i) {
        w.smallFry.row[i] = static_cast<int8_t>(90 + i % 10);
        w.smallFry.col[i] = 50;
        w.smallFry.asleep[i] = 0;
        w.smallFry.hp[i] = 1000000;
    }
    playFrame(w);
    return w;
}

void keepAlive(GameWorld& w) {
    w.game.hp = 1000;
    w.game.mp = 500;
    w.game.gameMode = MODE_PLAYING;
}

void BM_PlayFrameCasting(benchmark::State& state) {
    HeadlessKit kit(true);
    GameWorld& w = playingWorld(static_cast<int>(state.range(0)));
    KitSetKeyHeld(KIT_KEY_SPACE, true);
    const int cycle[] = {Technique::Sword, Technique::Laser, Technique::Thunder, Technique::AirShot,
                         Technique::RocketLauncher};
    int k = 0;
    for (auto _ : state) {
        keepAlive(w);
        w.tech.techniqueCooldown = 0;
        w.queue.editValue = cycle[k++ % std::size(cycle)];
        playFrame(w);
    }
}
BENCHMARK(BM_PlayFrameCasting)->Arg(100)->Arg(10000)->ArgName("smallFry")->Unit(benchmark::kMicrosecond);

void BM_PlayFrameLifeDrain(benchmark::State& state) {
    HeadlessKit kit(true);
    GameWorld& w = playingWorld(static_cast<int>(state.range(0)));
    w.game.lifeDrainLearned = 1;
    w.tech.lifeDrainState = TOGGLE_ON;
    for (auto _ : state) {
        keepAlive(w);
        w.tech.drainUseCount = 0;
        playFrame(w);
    }
}
BENCHMARK(BM_PlayFrameLifeDrain)->Arg(100)->Arg(10000)->ArgName("smallFry")->Unit(benchmark::kMicrosecond);

// Techniques 10 to 24 cast in turn, one a frame, with serious mode on: the
// push blocks move the whole swarm, the slot bomb's reels and payouts run
// over it, the flash is refused in the corridor.
void BM_PlayFrameCastingTenToTwentyFour(benchmark::State& state) {
    HeadlessKit kit(true);
    GameWorld& w = playingWorld(static_cast<int>(state.range(0)));
    w.game.lifeDrainLearned = 1;
    w.serious.seriousUnlocked = 1;
    w.serious.seriousState = SERIOUS_ON;
    KitSetKeyHeld(KIT_KEY_SPACE, true);
    int k = 0;
    for (auto _ : state) {
        keepAlive(w);
        w.tech.techniqueCooldown = 0;
        w.queue.editValue = Technique::DrainBox + k++ % (Technique::SeriousMode - Technique::DrainBox + 1);
        playFrame(w);
    }
}
BENCHMARK(BM_PlayFrameCastingTenToTwentyFour)->Arg(100)->Arg(10000)->ArgName("smallFry")->Unit(benchmark::kMicrosecond);

// The reflected fire at its full reach down the start corridor, burning the
// swarm on its line (a hit sound each) and drawing its column of flames,
// every frame. The swarm is held frozen so that its own strikes on the hero,
// which the actors' benchmarks time, stay out of the figure.
void BM_PlayFrameReflectedFire(benchmark::State& state) {
    HeadlessKit kit(true);
    GameWorld& w = playingWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        keepAlive(w);
        for (int i = 0; i < w.game.smallFryCount; ++i) w.smallFry.freezeTimer[i] = 100;
        w.reflect = ReflectedFire{1, 6, 0, 0};
        playFrame(w);
    }
}
BENCHMARK(BM_PlayFrameReflectedFire)->Arg(100)->Arg(10000)->ArgName("smallFry")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
