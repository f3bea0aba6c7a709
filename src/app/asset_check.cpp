#include "app/asset_check.h"

#include "platform/json_text.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool noPictureLoaded(const GameWorld& w) {
    for (int32_t h : w.images) {
        if (h != -1) return false;
    }
    return true;
}

}  // namespace

int failedAssetLoads(const GameWorld& w) {
    int failed = 0;
    for (int32_t h : w.images) failed += h == -1;
    for (int32_t h : w.sounds) failed += h == -1;
    return failed;
}

std::string failedLoadsLine(const GameWorld& w, const std::string& startDir) {
    const int failed = failedAssetLoads(w);
    if (failed <= 0) return {};
    std::string line = "porom: ";
    line += std::to_string(failed);
    line += " of the game's ";
    line += std::to_string(int{IMAGE_COUNT} + int{SOUND_COUNT});
    line += " pictures and sounds could not be loaded; playing on without them (Log.txt names them)";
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
