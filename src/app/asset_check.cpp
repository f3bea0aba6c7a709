#include "app/asset_check.h"

#include <filesystem>
#include <system_error>

#include "archive/winfile.h"
#include "platform/sjis.h"

namespace {

const char* const ASSET_FOLDER = "画像";
const char* const ASSET_ARCHIVE = "画像.DXA";

// The native path the game's file layer gives a name in the current
// directory (an archive may be spelt "画像.dxa" on disk).
std::filesystem::path nativeHere(const char* utf8Name) {
    std::string native;
    if (!winPathToNative(utf8ToSjis(utf8Name).c_str(), native)) return {};
    return native;
}

}  // namespace

bool assetsInStartDirectory() {
    std::error_code ec;
    return std::filesystem::is_directory(nativeHere(ASSET_FOLDER), ec) ||
           std::filesystem::is_regular_file(nativeHere(ASSET_ARCHIVE), ec);
}

std::string missingAssetsLine() {
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    if (ec) here = ".";
    return "porom: no folder " + std::string(ASSET_FOLDER) + "/ and no archive " + ASSET_ARCHIVE + " in " + here +
           ", so there is nothing to show; start the game where its pictures are (./play.sh does)\n";
}

int failedAssetLoads(const GameWorld& w) {
    int failed = 0;
    for (int32_t h : w.images) failed += h == -1;
    for (int32_t h : w.sounds) failed += h == -1;
    return failed;
}

std::string failedLoadsLine(int failed) {
    if (failed <= 0) return {};
    return "porom: " + std::to_string(failed) + " of the game's " + std::to_string(int{IMAGE_COUNT} + int{SOUND_COUNT}) +
           " pictures and sounds could not be loaded; playing on without them (Log.txt names them)\n";
}
