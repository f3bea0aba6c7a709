// Packing speed in MiB/s on the three kinds of input at 1 and 16 MiB: the
// match search is bounded, so the 16 MiB figures should stay close to the
// 1 MiB ones.
#include "lz_encoder.h"
#include "sample_bytes.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using Bytes = std::vector<uint8_t>;
using Maker = Bytes (*)(size_t);

// Inputs are made once per kind and size, outside the timing.
const Bytes& sample(Maker make, size_t size) {
    static std::map<std::pair<Maker, size_t>, Bytes> made;
    auto [it, fresh] = made.try_emplace({make, size});
    if (fresh) it->second = make(size);
    return it->second;
}

void packBench(benchmark::State& state, Maker make) {
    const Bytes& data = sample(make, static_cast<size_t>(state.range(0)) << 20);
    size_t packedSize = 0;
    for (auto _ : state) {
        Bytes packed = encodePacked(data.data(), data.size());
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["packed_ratio"] = static_cast<double>(packedSize) / static_cast<double>(data.size());
}

void BM_PackLiteralHeavy(benchmark::State& state) { packBench(state, literalHeavyBytes); }
void BM_PackRunHeavy(benchmark::State& state) { packBench(state, runHeavyBytes); }
void BM_PackRandom(benchmark::State& state) { packBench(state, randomBytes); }
// The argument is the input size in MiB.
BENCHMARK(BM_PackLiteralHeavy)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackRunHeavy)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackRandom)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
