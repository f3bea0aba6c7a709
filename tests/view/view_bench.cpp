// CPU time of a whole play frame on the headless kit, with the corridor view,
// the hero and the panel drawn, and of the view's own steps alone; and the
// frame and the side-column pass with the whole swarm in play around the
// hero in the lower hall. Run with --benchmark_repetitions=N for medians.
#include "app/modes.h"
#include "app/play_frame.h"
#include "archive/archive.h"
#include "game/hero_pose.h"
#include "game/setup.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "view/view.h"
#include "view_assets.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

bool started = false;

bool startKit() {
    if (started) return true;
    // The build's generated assets when they are there, else small stand-ins.
    fs::path dir = POROM_ASSET_DIR;
    std::error_code ec;
    if (!fs::is_directory(dir / "画像", ec)) {
        dir = fs::temp_directory_path() / ("porom_view_bench_" + std::to_string(getpid()));
        if (!writeViewTestAssets(dir.string())) return false;
    }
    fs::current_path(dir);
    useArchiveFileSystem();
    KitUseHeadless(1);
    ChangeWindowMode(1);
    if (KitInit() != 0) return false;
    started = true;
    return true;
}

// The start of play, or the middle of the lower hall with the info page and
// every entry found.
GameWorld& preparedWorld(bool hall) {
    clearGameWorld();
    GameWorld& w = gameWorld();
    setUpGame(w);
    w.game.gameMode = MODE_PLAYING;
    w.game.bgmStarted = 1;
    if (hall) {
        w.player.playerRow = 85;
        w.player.playerCol = 50;
        w.player.playerArea = Area::LowerHallMid;
        w.player.playerDepth = 4.0f;
        w.panel.panelPage = 0;
        for (int k = 1; k <= INFO_COUNT; ++k) w.game.infoFound[k] = 1;
    }
    return w;
}

void BM_PlayFrame(benchmark::State& state) {
    if (!startKit()) {
        state.SkipWithError("kit did not start");
        return;
    }
    GameWorld& w = preparedWorld(state.range(0) != 0);
    for (auto _ : state) {
        playFrame(w);
        if (w.game.gameMode != MODE_PLAYING) w.game.gameMode = MODE_PLAYING;
    }
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(1)->ArgName("hall")->Unit(benchmark::kMicrosecond);

void BM_ViewStepsOnly(benchmark::State& state) {
    if (!startKit()) {
        state.SkipWithError("kit did not start");
        return;
    }
    GameWorld& w = preparedWorld(state.range(0) != 0);
    for (auto _ : state) {
        drawCorridorView(w);
        drawAheadLine(w);
        drawPanelBackground(w);
        drawHeroBlock(w, HeroPose{false, true, false, false});
        drawPanelPage(w);
        drawReadouts(w);
    }
}
BENCHMARK(BM_ViewStepsOnly)->Arg(0)->Arg(1)->ArgName("hall")->Unit(benchmark::kMicrosecond);

// The first frame of play after start-up and the title (Enter held): every
// picture it shows is drawn, and every text of its size written, for the
// first time.
void BM_FirstPlayFrame(benchmark::State& state) {
    if (!startKit()) {
        state.SkipWithError("kit did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        KitEnd();
        if (KitInit() != 0) {
            started = false;
            state.SkipWithError("kit did not start again");
            return;
        }
        GameWorld& w = preparedWorld(false);
        w.game.gameMode = MODE_TITLE;
        w.game.bgmStarted = 0;  // the first frame starts the music
        KitSetKeyHeld(KIT_KEY_RETURN, true);
        showTitle(w);
        KitSetKeyHeld(KIT_KEY_RETURN, false);
        state.ResumeTiming();
        playFrame(w);
    }
}
// Each start-up decodes every sound again, which takes far longer than the
// frame: a few iterations are enough.
BENCHMARK(BM_FirstPlayFrame)->Iterations(8)->Unit(benchmark::kMillisecond);

// The middle of the lower hall with all 10,000 small-fry in play and awake
// (about a thousand stand in the side columns, where start-up put them), the
// grunt beside the hero and records in both neighbouring strips, the hero
// facing north or south; one frame has measured the distances. Each timed
// frame starts from this picture again, so the swarm does not wander off or
// kill the hero.
const GameWorld& swarmInTheHall(int8_t facing) {
    static std::unique_ptr<GameWorld> snapshots[2];
    std::unique_ptr<GameWorld>& snapshot = snapshots[facing == FACING_NORTH_OR_EAST ? 0 : 1];
    if (snapshot) return *snapshot;
    GameWorld& w = preparedWorld(true);
    w.player.playerFacing = facing;
    w.player.playerSavedFacing = facing;
    w.panel.panelPage = 1;
    w.game.smallFryCount = SMALL_FRY_CAPACITY;
    for (int k = 0; k < SMALL_FRY_CAPACITY; ++k) w.smallFry.asleep[k] = 0;
    const struct {
        int record, row, col;
    } standing[] = {{ENEMY_WANDERING_GRUNT, 83, 51}, {2, 87, 49}, {3, 89, 49}, {4, 86, 51}, {9, 88, 51}};
    for (const auto& s : standing) {
        w.enemies[s.record].row = static_cast<int8_t>(s.row);
        w.enemies[s.record].col = static_cast<int8_t>(s.col);
        w.enemies[s.record].asleep = 0;
    }
    w.enemies[ENEMY_WANDERING_GRUNT].introShown = 1;
    playFrame(w);
    snapshot = std::make_unique<GameWorld>(w);
    return *snapshot;
}

void BM_PlayFrameWithTheSwarmInTheHall(benchmark::State& state) {
    if (!startKit()) {
        state.SkipWithError("kit did not start");
        return;
    }
    const GameWorld& start = swarmInTheHall(static_cast<int8_t>(state.range(0)));
    GameWorld& w = gameWorld();
    for (auto _ : state) {
        state.PauseTiming();
        w = start;
        state.ResumeTiming();
        playFrame(w);
    }
}
BENCHMARK(BM_PlayFrameWithTheSwarmInTheHall)
    ->Arg(FACING_NORTH_OR_EAST)
    ->Arg(FACING_SOUTH_OR_WEST)
    ->ArgName("facing")
    ->Unit(benchmark::kMicrosecond);

void BM_SideColumnPassWithTheSwarmInTheHall(benchmark::State& state) {
    if (!startKit()) {
        state.SkipWithError("kit did not start");
        return;
    }
    GameWorld& w = gameWorld();
    w = swarmInTheHall(static_cast<int8_t>(state.range(0)));
    for (auto _ : state) drawSideColumnPass(w);
}
BENCHMARK(BM_SideColumnPassWithTheSwarmInTheHall)
    ->Arg(FACING_NORTH_OR_EAST)
    ->Arg(FACING_SOUTH_OR_WEST)
    ->ArgName("facing")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The kit is started once, by the first benchmark that needs it, and ended
// before the program exits (its sound and picture workers must stop first).
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (started) KitEnd();
    return 0;
}
