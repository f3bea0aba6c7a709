// Decoder throughput next to memcpy, and loading every asset through the file
// table from the archive and from the loose folder.
#include "archive/archive.h"
#include "archive/decoder.h"
#include "archive_writer.h"
#include "game/asset_tables.h"
#include "lz_encoder.h"
#include "platform/sjis.h"
#include "sample_bytes.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
// Each sample is 4 MiB (4 << 20 bytes), and it is built afresh on each call of literalHeavy or
// runHeavy, before the timed loop starts.
constexpr size_t SAMPLE_SIZE = 4 << 20;

Bytes literalHeavy() { return literalHeavyBytes(SAMPLE_SIZE); }
Bytes runHeavy() { return runHeavyBytes(SAMPLE_SIZE); }

// The input is packed once, outside the timing, and each iteration decodes it again into the same
// buffer. Only the last result is compared with the input, so a wrong decoder reports an error
// instead of a speed. Bytes are counted at their unpacked size so the figure lines up with memcpy.
// For example, a packed_ratio of 0.5 means the packed stream was 2 MiB.
void decodeBench(benchmark::State& state, const Bytes& data) {
    Bytes packed = encodePacked(data.data(), data.size());
    Bytes out(data.size());
    for (auto _ : state) {
        int64_t n = decodePacked(packed.data(), packed.size(), out.data(), out.size());
        // Without DoNotOptimize on the returned count and ClobberMemory, the compiler could drop a
        // decode whose output nothing reads.
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    if (out != data) state.SkipWithError("decoded bytes differ");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["packed_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(data.size());
}

// This is the baseline, one plain copy of the same bytes per iteration, counted the same way as
// decodeBench.
void memcpyBench(benchmark::State& state, const Bytes& data) {
    Bytes out(data.size());
    for (auto _ : state) {
        std::memcpy(out.data(), data.data(), data.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_DecodeLiteralHeavy(benchmark::State& state) { decodeBench(state, literalHeavy()); }
void BM_MemcpyLiteralHeavy(benchmark::State& state) { memcpyBench(state, literalHeavy()); }
void BM_DecodeRunHeavy(benchmark::State& state) { decodeBench(state, runHeavy()); }
void BM_MemcpyRunHeavy(benchmark::State& state) { memcpyBench(state, runHeavy()); }
BENCHMARK(BM_DecodeLiteralHeavy);
BENCHMARK(BM_MemcpyLiteralHeavy);
BENCHMARK(BM_DecodeRunHeavy);
BENCHMARK(BM_MemcpyRunHeavy);

// Every asset path the game opens, in Shift-JIS.
std::vector<std::string> assetPaths() {
    std::vector<std::string> paths;
    for (int i = 0; i < IMAGE_COUNT; ++i) paths.emplace_back(imagePath(static_cast<ImageId>(i)));
    for (int i = 0; i < SOUND_COUNT; ++i) paths.emplace_back(soundPath(static_cast<SoundId>(i)));
    for (int i = 0; i < ONE_SHOT_COUNT; ++i) paths.emplace_back(oneShotPath(static_cast<OneShotId>(i)));
    return paths;
}

// Two folders under /tmp: one holding 画像/ (a link to the generated assets,
// or made-up files of similar sizes when none were generated), one holding
// only 画像.DXA packed from it.
struct AssetFolders {
    std::string loose, packed;
    bool generated = false;
    AssetFolders() {
        char pattern[] = "/tmp/porom-archive-bench-XXXXXX";
        std::string root = mkdtemp(pattern);
        loose = root + "/loose";
        packed = root + "/packed";
        fs::create_directories(loose);
        fs::create_directories(packed);
        // u8path makes the folder name be read as UTF-8, so the non-ASCII name reaches the file
        // system intact.
        fs::path source = fs::u8path(std::string(POROM_ASSET_DIR) + "/画像");
        generated = fs::is_directory(source);
        if (generated) {
            fs::create_directory_symlink(source, fs::u8path(loose + "/画像"));
        } else {
            // The table paths are Shift-JIS with backslashes. Each one is turned into a UTF-8 path
            // with slashes below loose, so the packed tree has the same member names.
            for (const std::string& p : assetPaths()) {
                std::string relative = sjisToUtf8(p);
                for (char& c : relative)
                    if (c == '\\') c = '/';
                fs::path file = fs::u8path(loose + "/" + relative);
                fs::create_directories(file.parent_path());
                std::ofstream out(file, std::ios::binary);
                // Each body is 30000 bytes plus 97 per path byte, so a 20-byte path gives 31940
                // bytes. Every seventh byte is varied so the body is not a single run of one byte.
                std::string body(30000 + p.size() * 97, 'j');
                for (size_t i = 0; i < body.size(); i += 7) body[i] = static_cast<char>(i * 31);
                out << body;
            }
        }
        PackMember tree;
        std::string error;
        Bytes image;
        ArchiveLayout layout;
        // The archive is written only when both loading and building succeed. Otherwise the packed
        // folder stays empty, every open in the archive benchmark fails, and it counts no bytes.
        if (loadFolder(loose + "/画像", tree, error) && buildArchiveImage(tree, PackOptions{}, image, layout, error)) {
            scrambleArchiveImage(image, PackOptions{});
            std::ofstream out(fs::u8path(packed + "/画像.DXA"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        }
    }
};

// The function-local static builds the folders on the first benchmark call, before that
// benchmark's timed loop. The same folders then serve both benchmarks.
const AssetFolders& folders() {
    static AssetFolders f;
    return f;
}

// What the kit's sound loader does with every file: open, size, whole read, close.
void loadAllAssets(benchmark::State& state, const std::string& folder) {
    // The paths are relative, so the benchmark moves into the folder to load them and returns to
    // the previous directory afterwards.
    char previous[PATH_MAX];
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0) {
        state.SkipWithError("no folder");
        return;
    }
    FileFunctionSet table{};
    // The manager is initialised here and again after the loop, so archives opened by one
    // benchmark do not carry over into the other.
    initArchiveManager();
    installFileFunctions(&table);
    std::vector<std::string> paths = assetPaths();
    Bytes buffer;
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& p : paths) {
            // A file that fails to open is skipped, so missing assets lower the byte count instead
            // of stopping the run.
            FileHandle h = table.open(p.c_str(), 0, 1);
            if (!h) continue;
            table.seek(h, 0, 2);
            int64_t size = table.tell(h);
            table.seek(h, 0, 0);
            buffer.resize(static_cast<size_t>(size));
            // bytes adds up over all iterations, which lets SetBytesProcessed turn it into a rate.
            // A file counts only when its read returns more than zero.
            bytes += table.read(buffer.data(), buffer.size(), 1, h) > 0 ? size : 0;
            table.close(h);
        }
    }
    initArchiveManager();
    if (chdir(previous) != 0) state.SkipWithError("cannot go back");
    state.SetBytesProcessed(bytes);
    state.SetLabel(folders().generated ? "generated assets" : "made-up assets");
    state.counters["files"] = static_cast<double>(paths.size());
}

void BM_LoadAssetsFromArchive(benchmark::State& state) { loadAllAssets(state, folders().packed); }
void BM_LoadAssetsFromLooseFolder(benchmark::State& state) { loadAllAssets(state, folders().loose); }
BENCHMARK(BM_LoadAssetsFromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAssetsFromLooseFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
