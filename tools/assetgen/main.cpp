// porom-assets OUTPUT_DIR: writes the placeholder assets into OUTPUT_DIR/画像.
#include "assetgen/assetgen.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: porom-assets OUTPUT_DIR\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const GenerateResult result = generateAssets(argv[1]);
    if (!result.ok) {
        std::fprintf(stderr, "porom-assets: %s\n", result.error.c_str());
        return 1;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("porom-assets: %d files, %llu bytes in %lld ms\n", result.files,
                static_cast<unsigned long long>(result.bytes), static_cast<long long>(ms));
    return 0;
}
