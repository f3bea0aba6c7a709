// The build's own 画像.DXA serves every asset path of the game with the same
// bytes as the loose folder it was packed from.
#include "archive/archive.h"
#include "archive/winfile.h"
#include "game/asset_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every path the game opens, in Shift-JIS: its pictures, its sounds and the
// sounds it plays once.
std::vector<const char*> gamePaths() {
    std::vector<const char*> paths;
    for (int i = 0; i < IMAGE_COUNT; ++i) paths.push_back(imagePath(static_cast<ImageId>(i)));
    for (int i = 0; i < SOUND_COUNT; ++i) paths.push_back(soundPath(static_cast<SoundId>(i)));
    for (int i = 0; i < ONE_SHOT_COUNT; ++i) paths.push_back(oneShotPath(static_cast<OneShotId>(i)));
    return paths;
}

std::vector<uint8_t> load(const FileFunctionSet& table, const char* path) {
    std::vector<uint8_t> bytes;
    FileHandle h = table.open(path, 0, 1);
    if (!h) return bytes;
    table.seek(h, 0, 2);
    bytes.resize(static_cast<size_t>(table.tell(h)));
    table.seek(h, 0, 0);
    if (table.read(bytes.data(), bytes.size(), 1, h) <= 0) bytes.clear();
    table.close(h);
    return bytes;
}

std::vector<std::vector<uint8_t>> loadAll(const std::string& folder, int& fromArchive) {
    char previous[PATH_MAX];
    std::vector<std::vector<uint8_t>> all;
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0) return all;
    FileFunctionSet table{};
    initArchiveManager();
    installFileFunctions(&table);
    for (const char* path : gamePaths()) all.push_back(load(table, path));
    fromArchive = archiveManager.archiveCount;
    initArchiveManager();
    EXPECT_EQ(chdir(previous), 0);
    return all;
}

// A start folder keeps its own spelling only while it leaves room below it for
// every path the game opens, so that each one's normalised form fits.
TEST(GeneratedAssets, EveryPathFitsTheRoomBelowTheCurrentDirectory) {
    for (const char* path : gamePaths()) EXPECT_LT(std::strlen(path), WIN_ROOM_FOR_RELATIVE_PATHS) << path;
}

TEST(GeneratedAssets, ArchiveAndFolderGiveTheSameBytes) {
    const std::string archiveOnly = std::string(POROM_BUILD_DIR) + "/assets-dxa";
    const std::string folder = std::string(POROM_ASSET_DIR) + "/画像";
    namespace fs = std::filesystem;
    if (!fs::exists(fs::u8path(archiveOnly + "/画像.DXA")) || !fs::is_directory(fs::u8path(folder)))
        GTEST_SKIP() << "the build has not generated the assets";
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The loose folder alone: run from a folder that holds only a link to it.
    std::string looseOnly = std::string(POROM_BUILD_DIR) + "/assets-loose-test";
    fs::remove_all(looseOnly);
    fs::create_directories(looseOnly);
    fs::create_directory_symlink(fs::u8path(folder), fs::u8path(looseOnly + "/画像"));
    int archives = 0;
    auto packed = loadAll(archiveOnly, archives);
    EXPECT_EQ(archives, 1);
    auto loose = loadAll(looseOnly, archives);
    EXPECT_EQ(archives, 0);
    fs::remove_all(looseOnly);
    ASSERT_EQ(packed.size(), loose.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        EXPECT_FALSE(loose[i].empty()) << "asset " << i;
        EXPECT_EQ(packed[i], loose[i]) << "asset " << i;
    }
}

}  // namespace
