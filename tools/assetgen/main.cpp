// porom-assets OUTPUT_DIR: writes the placeholder assets into OUTPUT_DIR/画像.
#include "assetgen/assetgen.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "output_file.h"
#include "printable.h"
#include "temporary_files.h"

namespace {

// Every failure ends with this status, as porom-replay's do: a bad command
// line, a file that cannot be written, memory running out.
constexpr int FAILED = 2;

const char USAGE[] =
    "usage: porom-assets [--] OUTPUT_DIR\n"
    "  writes the game's placeholder pictures and sounds into OUTPUT_DIR/画像\n"
    "  --help   this text\n";

}  // namespace

int main(int argc, char** argv) {
    noteInheritedDescriptors();
    endRunOnSignals();
    const char* outputDir = nullptr;
    bool optionsEnded = false;
    // Everything is read before anything is written: a misspelt option never
    // becomes a folder.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!optionsEnded && std::strcmp(a, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)) {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (!optionsEnded && a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "porom-assets: unknown option %s\n%s", printable(a).c_str(), USAGE);
            return FAILED;
        } else if (outputDir) {
            std::fprintf(stderr, "porom-assets: one output folder only\n%s", USAGE);
            return FAILED;
        } else {
            outputDir = a;
        }
    }
    if (!outputDir) {
        std::fputs(USAGE, stderr);
        return FAILED;
    }
    const auto start = std::chrono::steady_clock::now();
    GenerateResult result;
    // Memory running out is a failure like a file that cannot be written.
    try {
        result = generateAssets(outputDir);
    } catch (const std::bad_alloc&) {
        std::fputs("porom-assets: not enough memory\n", stderr);
        return FAILED;
    }
    if (!result.ok) {
        std::fprintf(stderr, "porom-assets: %s\n", result.error.c_str());
        return FAILED;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("porom-assets: %d files, %llu bytes in %lld ms\n", result.files,
                static_cast<unsigned long long>(result.bytes), static_cast<long long>(ms));
    return 0;
}
