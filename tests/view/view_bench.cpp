// CPU time of a whole play frame on the headless kit, with the corridor view,
// the hero and the panel drawn, and of the view's own steps alone.
#include "app/play_frame.h"
#include "archive/archive.h"
#include "game/setup.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "view/view.h"
#include "view_assets.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

bool startKit() {
    static bool started = false;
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
        w.player.playerArea = 1;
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
        drawHeroBlock(w);
        drawPanelPage(w);
        drawReadouts(w);
    }
}
BENCHMARK(BM_ViewStepsOnly)->Arg(0)->Arg(1)->ArgName("hall")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
