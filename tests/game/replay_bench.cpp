// The replay runner's own work: the dump of a whole world (every small-fry
// slot) written and read back, as state files and the tests' state checks do,
// and the keys of every frame of a long script looked up.
#include <benchmark/benchmark.h>

#include "game/setup.h"
#include "game/state.h"
#include "headless_bench_kit.h"
#include "json.h"
#include "key_script.h"
#include "state_json.h"

namespace {

void BM_DumpFullState(benchmark::State& state) {
    HeadlessKit kit;
    setUpGame(gameWorld());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string dump = dumpStateJson(gameWorld(), 0, {}, true);
        bytes = dump.size();
        benchmark::DoNotOptimize(dump.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DumpFullState)->Unit(benchmark::kMillisecond);

void BM_ParseFullDump(benchmark::State& state) {
    HeadlessKit kit;
    setUpGame(gameWorld());
    const std::string dump = dumpStateJson(gameWorld(), 0, {}, true);
    for (auto _ : state) {
        JsonValue v;
        std::string error;
        if (!parseJson(dump, v, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(v.members.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dump.size()));
}
BENCHMARK(BM_ParseFullDump)->Unit(benchmark::kMillisecond);

// A script of 100,000 one-frame lines, every frame's keys looked up in order.
void BM_KeysOfEveryFrame(benchmark::State& state) {
    std::string text = "title ENTER\n";
    for (int i = 0; i < 100000; ++i) text += i % 2 ? "1 UP\n" : "1 -\n";
    KeyScript script;
    std::string error;
    if (!parseKeyScript(text, script, error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        for (long n = 1; n <= 100000; ++n) benchmark::DoNotOptimize(script.keysOfFrame(n));
    }
}
BENCHMARK(BM_KeysOfEveryFrame)->Unit(benchmark::kMillisecond);

}  // namespace
