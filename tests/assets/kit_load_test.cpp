// Every generated asset loads through the kit and the archive-aware file
// layer exactly as the game loads it, and the kit's log records no failure.
#include "archive/archive.h"
#include "game/asset_tables.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

TEST(AssetKitLoad, EveryAssetLoadsWithoutALogLine) {
    // A start directory of our own, its 画像 the build's folder: the log goes
    // there, and no archive beside the build's folder is taken by mistake.
    const fs::path start = fs::temp_directory_path() / ("porom-asset-kit-" + std::to_string(::getpid()));
    fs::remove_all(start);
    fs::create_directories(start);
    fs::create_directory_symlink(fs::path(POROM_ASSET_DIR) / "画像", start / "画像");
    const fs::path previous = fs::current_path();
    fs::current_path(start);

    KitUseHeadless(1);
    useArchiveFileSystem();
    ASSERT_EQ(KitInit(), 0);
    for (int i = 0; i < IMAGE_COUNT; ++i)
        EXPECT_NE(LoadGraph(imagePath(static_cast<ImageId>(i)), 0), -1) << IMAGE_PATHS_UTF8[i];
    for (int i = 0; i < SOUND_COUNT; ++i)
        EXPECT_NE(LoadSoundMem(soundPath(static_cast<SoundId>(i)), 3, -1), -1) << SOUND_ASSETS[i].utf8Path;
    for (int i = 0; i < ONE_SHOT_COUNT; ++i)
        EXPECT_NE(LoadSoundMem(oneShotPath(static_cast<OneShotId>(i)), 3, -1), -1) << ONE_SHOT_PATHS_UTF8[i];
    KitEnd();

    std::ifstream log(start / "Log.txt");
    ASSERT_TRUE(log.good());
    int lines = 0;
    for (std::string line; std::getline(log, line); ++lines) {
        EXPECT_EQ(line.find("画像"), std::string::npos) << line;
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
        EXPECT_EQ(line.find("fail"), std::string::npos) << line;
    }
    EXPECT_GT(lines, 0);  // the kit's own start-up lines
    fs::current_path(previous);
    fs::remove_all(start);
}
