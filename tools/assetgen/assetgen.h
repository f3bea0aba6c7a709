// Writes every placeholder picture and sound of the game, by its exact name,
// into the folder 画像 below a given directory. The output depends on nothing
// but this program: the same bytes every run.
#pragma once

#include <cstdint>
#include <string>

struct GenerateResult {
    bool ok = false;
    int files = 0;
    uint64_t bytes = 0;
    std::string error;  // the first failure
};

GenerateResult generateAssets(const std::string& outputDir);

// "画像\\x.jpg" (the tables' Windows form) as a path below outputDir.
std::string assetFilePath(const std::string& outputDir, const char* utf8TablePath);
