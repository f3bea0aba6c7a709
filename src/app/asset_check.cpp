#include "app/asset_check.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/asset_tables.h"
#include "platform/json_text.h"

namespace {

// A terminal line stays readable: past this many, the rest are counted.
constexpr int NAMED_AT_MOST = 5;

bool noPictureLoaded(const GameWorld& w) {
    for (int32_t h : w.images) {
        if (h != -1) return false;
    }
    return true;
}

// The files that failed, as Log.txt would have named them.
std::vector<const char*> failedPaths(const GameWorld& w) {
    std::vector<const char*> paths;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        if (w.images[i] == -1) paths.push_back(IMAGE_PATHS_UTF8[i]);
    }
    for (int i = 0; i < SOUND_COUNT; ++i) {
        if (w.sounds[i] == -1) paths.push_back(SOUND_ASSETS[i].utf8Path);
    }
    return paths;
}

// "a, b and 3 more; Log.txt, which would name them all, could not be
// written in <dir>: <why>"
std::string namesInsteadOfLog(const GameWorld& w, const std::string& startDir, const std::string& logFailure) {
    const std::vector<const char*> paths = failedPaths(w);
    const size_t named = std::min(paths.size(), size_t{NAMED_AT_MOST});
    std::string text;
    for (size_t i = 0; i < named; ++i) {
        if (i > 0) text += ", ";
        text += paths[i];
    }
    const bool counted = named < paths.size();
    if (counted) text += " and " + std::to_string(paths.size() - named) + " more";
    text += counted ? "; Log.txt, which would name them all," : "; Log.txt";
    text += " could not be written in ";
    appendJsonString(text, startDir);  // quoted and escaped, as below
    text += ": " + logFailure;
    return text;
}

}  // namespace

int failedAssetLoads(const GameWorld& w) { return static_cast<int>(failedPaths(w).size()); }

std::string failedLoadsLine(const GameWorld& w, const std::string& startDir, const std::string& logFailure) {
    const int failed = failedAssetLoads(w);
    if (failed <= 0) return {};
    std::string line = "porom: ";
    line += std::to_string(failed);
    line += " of the game's ";
    line += std::to_string(int{IMAGE_COUNT} + int{SOUND_COUNT});
    line += " pictures and sounds could not be loaded; playing on without them (";
    line += logFailure.empty() ? "Log.txt names them" : namesInsteadOfLog(w, startDir, logFailure);
    line += ')';
    if (noPictureLoaded(w)) {
        line += "; not one picture was found in ";
        appendJsonString(line, startDir);  // quoted and escaped: a folder's name cannot break the line
        line += ", where the game looks for the folder 画像/ or the archive 画像.DXA"
                " (./play.sh starts the game where its pictures are)";
    }
    line += '\n';
    return line;
}

std::string startDirectory() {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    // Not an assignment of "." to the string: GCC 12's optimiser takes that
    // for an overlapping copy and warns.
    return ec ? std::string(1, '.') : here.string();
}
