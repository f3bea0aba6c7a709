// Timings of the kit on the headless backend: stretched drawing, text, and
// loading the game's assets (the generated set when the build has it, else a
// synthetic set of the same count and similar sizes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "game/asset_tables.h"
#include "kit_test_support.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

std::string assetDir() {
    const char* env = std::getenv("POROM_ASSET_DIR");
    return env ? env : POROM_ASSET_DIR_DEFAULT;
}

// Noise with a black border and black specks, like a sprite on its key colour.
std::vector<uint8_t> spriteRgb(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool black = x < w / 8 || x >= w - w / 8 || rng() % 5 == 0;
            for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = black ? 0 : 32 + rng() % 200;
        }
    }
    return rgb;
}

void startKit(bool fullScreen) {
    KitUseHeadless(1, 0);
    useArchiveFileSystem();
    ChangeWindowMode(fullScreen ? 0 : 1);
    if (KitInit() != 0) std::abort();
}

void drawStretched(benchmark::State& state, bool fullScreen, int srcW, int srcH, int x1, int y1, int x2, int y2) {
    startKit(fullScreen);
    std::vector<uint8_t> rgb = spriteRgb(srcW, srcH, 7);
    // Two handles of the same picture in turn: a draw that only repeats the
    // one before would cost nothing.
    const int img[2] = {KitCreateGraphFromRgb(rgb.data(), srcW, srcH), KitCreateGraphFromRgb(rgb.data(), srcW, srcH)};
    int k = 0;
    for (auto _ : state) {
        DrawExtendGraph(x1, y1, x2, y2, img[k ^= 1], 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::abs(x2 - x1) * std::abs(y2 - y1));
    KitEnd();
}

void BM_DrawFullScreenStretched32(benchmark::State& s) { drawStretched(s, false, 460, 460, 0, 0, 640, 480); }
void BM_DrawFullScreenStretched16(benchmark::State& s) { drawStretched(s, true, 460, 460, 0, 0, 640, 480); }
void BM_DrawFullScreenMirrored32(benchmark::State& s) { drawStretched(s, false, 460, 460, 640, 480, 0, 0); }
void BM_DrawSprite120x140(benchmark::State& s) { drawStretched(s, false, 120, 140, 180, 325, 300, 465); }
BENCHMARK(BM_DrawFullScreenStretched32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFullScreenStretched16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFullScreenMirrored32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawSprite120x140)->Unit(benchmark::kMicrosecond);

void BM_ClearAndFlip(benchmark::State& state) {
    startKit(false);
    for (auto _ : state) {
        ClearDrawScreen();
        ScreenFlip();
    }
    KitEnd();
}
BENCHMARK(BM_ClearAndFlip)->Unit(benchmark::kMicrosecond);

// A read-out as the game draws it every frame: the same text again (cached
// after the first) and a changing number (rendered anew).
void BM_DrawStringRepeated(benchmark::State& state) {
    startKit(false);
    SetFontSize(20);
    std::string text = sjis("HP1000 MP500");
    for (auto _ : state) DrawString(480, 0, text.c_str(), GetColor(255, 255, 255));
    KitEnd();
}

void BM_DrawFormatStringChanging(benchmark::State& state) {
    startKit(false);
    SetFontSize(20);
    int n = 0;
    for (auto _ : state) DrawFormatString(480, 20, GetColor(255, 255, 255), "KO %d", n++);
    KitEnd();
}
BENCHMARK(BM_DrawStringRepeated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFormatStringChanging)->Unit(benchmark::kMicrosecond);

// Loads every image and sound of the game from dir (which holds 画像/), as
// start-up does, and frees them again.
void loadAll(benchmark::State& state, const std::string& dir) {
    std::string previous = std::filesystem::current_path();
    if (chdir(dir.c_str()) != 0) {
        state.SkipWithError("no asset directory");
        return;
    }
    startKit(false);
    int failed = 0;
    for (auto _ : state) {
        failed = 0;
        for (int i = 0; i < IMAGE_COUNT; ++i) failed += LoadGraph(imagePath(static_cast<ImageId>(i))) == -1;
        for (int i = 0; i < SOUND_COUNT; ++i) failed += LoadSoundMem(soundPath(static_cast<SoundId>(i)), 3, -1) == -1;
        KitFreeAllImages();
        KitFreeAllSounds();
    }
    state.counters["failed"] = failed;
    KitEnd();
    if (chdir(previous.c_str()) != 0) std::abort();
    if (failed) state.SkipWithError("some assets did not load");
}

void BM_LoadGeneratedAssets(benchmark::State& state) {
    if (!std::filesystem::exists(assetDir() + "/画像")) {
        state.SkipWithError("generated assets not built");
        return;
    }
    loadAll(state, assetDir());
}
BENCHMARK(BM_LoadGeneratedAssets)->Unit(benchmark::kMillisecond);

// One frame's one-shots as the techniques start them: three calls, then the
// flip that plays the last one (from the archive when the build packed one).
void BM_ThreeOneShotsAndFlip(benchmark::State& state) {
    std::string previous = std::filesystem::current_path();
    if (!std::filesystem::exists(assetDir() + "/画像") || chdir(assetDir().c_str()) != 0) {
        state.SkipWithError("generated assets not built");
        return;
    }
    startKit(false);
    for (auto _ : state) {
        PlaySoundFile(oneShotPath(sfxHit), KIT_PLAYTYPE_BACK);
        PlaySoundFile(oneShotPath(sfxSword), KIT_PLAYTYPE_BACK);
        PlaySoundFile(oneShotPath(sfxLaser), KIT_PLAYTYPE_BACK);
        ScreenFlip();
    }
    KitEnd();
    if (chdir(previous.c_str()) != 0) std::abort();
}
BENCHMARK(BM_ThreeOneShotsAndFlip)->Unit(benchmark::kMicrosecond);

// One one-shot started as play starts it, on the game thread: the call, then
// the wait that plays it (as the frame's flip would). The same sound again
// and again, as a fight plays its hits.
void BM_OneShotStart(benchmark::State& state) {
    std::string previous = std::filesystem::current_path();
    if (!std::filesystem::exists(assetDir() + "/画像") || chdir(assetDir().c_str()) != 0) {
        state.SkipWithError("generated assets not built");
        return;
    }
    startKit(false);
    const char* path = oneShotPath(static_cast<OneShotId>(state.range(0)));
    for (auto _ : state) {
        PlaySoundFile(path, KIT_PLAYTYPE_BACK);
        WaitTimer(0);
    }
    KitEnd();
    if (chdir(previous.c_str()) != 0) std::abort();
}
// The hit, the sword, the rocket launcher, thunder and the finisher's cut-in.
BENCHMARK(BM_OneShotStart)
    ->Arg(sfxHit)
    ->Arg(sfxSword)
    ->Arg(sfxRocket)
    ->Arg(sfxThunder)
    ->Arg(sfxSpecial)
    ->ArgName("sound")
    ->Unit(benchmark::kMicrosecond);

// 81 JPEGs (a third full-screen backgrounds, the rest 200 x 200 sprites) and
// 7 sounds (the two background loops of 20 s, five effects of 1 s), written once to a scratch folder.
std::string syntheticAssets() {
    static std::string dir;
    if (!dir.empty()) return dir;
    char pattern[] = "/tmp/porom-kit-bench-XXXXXX";
    dir = mkdtemp(pattern);
    std::filesystem::create_directory(dir + "/画像");
    auto fileOf = [](const char* utf8Path) {
        std::string p = utf8Path;
        for (char& c : p) {
            if (c == '\\') c = '/';
        }
        return dir + "/" + p;
    };
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        int w = i % 3 == 0 ? 640 : 200, h = i % 3 == 0 ? 480 : 200;
        std::vector<uint8_t> rgb = spriteRgb(w, h, static_cast<uint32_t>(i));
        writeFile(fileOf(IMAGE_PATHS_UTF8[i]), encodeJpeg(rgb.data(), w, h));
    }
    for (int i = 0; i < SOUND_COUNT; ++i) {
        std::string path = SOUND_ASSETS[i].utf8Path;
        bool mp3 = path.size() > 4 && path.substr(path.size() - 4) == ".mp3";
        int seconds = i < 2 ? 20 : 1;  // the two background loops are long
        writeFile(fileOf(SOUND_ASSETS[i].utf8Path), mp3 ? makeMp3(22050 * seconds) : makeWav(22050 * seconds));
    }
    return dir;
}

void BM_LoadSyntheticAssets(benchmark::State& state) { loadAll(state, syntheticAssets()); }
BENCHMARK(BM_LoadSyntheticAssets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
