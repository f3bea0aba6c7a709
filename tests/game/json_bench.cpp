// The dump of a whole world (every small-fry slot) written and read back: the
// state files and the tests' state checks go through both.
#include <benchmark/benchmark.h>

#include "game/setup.h"
#include "game/state.h"
#include "headless_bench_kit.h"
#include "json.h"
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

}  // namespace
