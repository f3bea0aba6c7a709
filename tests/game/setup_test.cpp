/*
 * Checks what setUpGame leaves in the game world under the headless kit. Small-fry placement is
 * drawn from the kit's random generator, and scalars, enemy records and stones start at fixed
 * values. A second call redraws some fields, resets others and keeps the rest. Assets load in
 * table order, each from its own file. The KitTest fixture has already run the setup, so most
 * tests read its result through w().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "archive/archive.h"
#include "game/enemy_records.h"
#include "game/map.h"
#include "game/setup.h"
#include "game_fixture.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/sjis.h"
#include "view_assets.h"

namespace {

using SetUpTest = KitTest;

// GetRand as the kit defines it, on a generator of our own with the same seed.
int drawLikeTheKit(std::mt19937& gen, int max) {
    // GetRand's mapping: a 32-bit draw times max + 1, keeping the top 32 bits, gives 0 to max. For
    // example, with max 19 a draw of 2^31 gives 20 × 2^31 >> 32 = 10.
    return static_cast<int>((static_cast<uint64_t>(gen()) * static_cast<uint64_t>(max + 1)) >> 32);
}

TEST_F(SetUpTest, SmallFryArePlacedFromTwoDrawsPerSlot) {
    GameWorld& g = w();
    // Two draws per slot and no other draws during setup.
    EXPECT_EQ(KitRandCalls(), 2u * SMALL_FRY_CAPACITY);
    // This can match only if the kit draws from an mt19937 seeded with 1 in this fixture.
    std::mt19937 gen(1);
    std::set<int> areasUsed;
    for (int i = 0; i < SMALL_FRY_CAPACITY; ++i) {
        int area = drawLikeTheKit(gen, 19);
        int offset = SMALL_FRY_PLACE_OFFSETS[drawLikeTheKit(gen, 4)];
        bool horizontal = AREA_AXES[area] == AXIS_HORIZONTAL;
        // Origins are stored as pairs from index 1: for area a the column is at 2a + 1 and the row
        // at 2a + 2. The drawn offset is added along the area's axis only.
        int row = STORED_AREA_ORIGINS[2 * area + 2] + (horizontal ? 0 : offset);
        int col = STORED_AREA_ORIGINS[2 * area + 1] + (horizontal ? offset : 0);
        ASSERT_EQ(g.smallFry.row[i], row) << "slot " << i;
        ASSERT_EQ(g.smallFry.col[i], col) << "slot " << i;
        ASSERT_EQ(areaOfCell(row, col).area, area);
        areasUsed.insert(area);
        ASSERT_EQ(g.smallFry.hp[i], 50);
        ASSERT_EQ(g.smallFry.asleep[i], 1);
        ASSERT_EQ(g.smallFry.distance[i], -1);
        ASSERT_EQ(g.smallFry.freezeTimer[i], 0);
    }
    // With 10000 slots every area from 0 to 19 is drawn at least once, and the draw can never
    // reach 20.
    EXPECT_EQ(areasUsed.size(), 20u);  // 0..19, never 20 or 21
    EXPECT_EQ(*areasUsed.rbegin(), 19);
    // Every slot is placed, yet only the first 100 start in play.
    EXPECT_EQ(g.game.smallFryCount, 100);
}

TEST_F(SetUpTest, RecordsStonesAndScalarsStartAtTheirValues) {
    GameWorld& g = w();
    EXPECT_EQ(g.game.gameMode, MODE_TITLE);
    EXPECT_EQ(g.game.hp, 1000);
    EXPECT_EQ(g.game.mp, 500);
    EXPECT_EQ(g.game.speedBonus, 1);
    EXPECT_EQ(g.player.playerRow, 99);
    EXPECT_EQ(g.player.playerCol, 50);
    EXPECT_EQ(g.player.playerFacing, FACING_NORTH_OR_EAST);
    EXPECT_EQ(g.tech.barrierArea, AREA_NONE);
    EXPECT_EQ(g.reflect.reflectReach, -1);
    EXPECT_EQ(g.serious.seriousState, SERIOUS_OFF);
    EXPECT_EQ(g.panel.panelPage, 1);
    EXPECT_EQ(g.queue.queueCursor, 1);
    EXPECT_EQ(g.game.colorRed, GetColor(255, 0, 0));
    EXPECT_EQ(g.game.colorWhite, GetColor(255, 255, 255));
    for (int n = 0; n < ENEMY_COUNT; ++n) {
        EXPECT_EQ(g.enemies[n].row, ENEMY_RECORDS[n].startRow);
        EXPECT_EQ(g.enemies[n].hp, ENEMY_RECORDS[n].startHp);
        EXPECT_EQ(g.enemies[n].area, areaOfCell(g.enemies[n].row, g.enemies[n].col).area) << n;
        EXPECT_EQ(g.enemies[n].asleep, 1);
    }
    const EnemyRecord& grunt = g.enemies[ENEMY_WANDERING_GRUNT];
    EXPECT_EQ(grunt.savedRow, 70);
    EXPECT_EQ(grunt.savedCol, 51);
    EXPECT_EQ(grunt.savedArea, Area::PipeCorridor);
    // Only the grunt starts with a saved position; enemy 3's saved row stays 0.
    EXPECT_EQ(g.enemies[3].savedRow, 0);
    EXPECT_EQ(g.stones[0].col, 49);
    EXPECT_EQ(g.stones[0].row, 88);
    // Stone 2 starts on the same cell as stone 0.
    EXPECT_EQ(g.stones[2].col, g.stones[0].col);
    EXPECT_EQ(g.stones[2].row, g.stones[0].row);
    // Stones from index 15 onward start on row 1.
    for (int i = 15; i < STONE_COUNT; ++i) EXPECT_EQ(g.stones[i].row, 1);
    for (const Stone& s : g.stones) EXPECT_EQ(s.hp, 10);
    for (int i = 0; i < MAP_CELLS; ++i) ASSERT_EQ(g.map.workMap[i], 0);
}

TEST_F(SetUpTest, ARepeatDrawsANewPlacementAndKeepsTheUntouchedFields) {
    GameWorld& g = w();
    auto firstRows = std::make_unique<int8_t[]>(SMALL_FRY_CAPACITY);
    std::memcpy(firstRows.get(), g.smallFry.row, SMALL_FRY_CAPACITY);
    g.game.infoFound[3] = 1;
    g.smallFry.area[5] = Area::SouthRowWest;
    g.smallFry.attackRoll[6] = 4;
    g.enemies[1].done = 1;
    g.enemies[3].done = 1;
    g.enemies[2].actRoll = 9;
    g.tech.drainBoxPlaced = 1;
    g.reflect.reflectDrawCount = 2;
    g.player.padState = 8;
    g.game.hp = 3;
    g.stones[4].hp = 0;
    setUpGame(g);
    // The generator is not reseeded, so the second placement differs from the first.
    EXPECT_NE(std::memcmp(firstRows.get(), g.smallFry.row, SMALL_FRY_CAPACITY), 0);
    EXPECT_EQ(g.game.infoFound[3], 1);
    EXPECT_EQ(g.smallFry.area[5], Area::SouthRowWest);
    EXPECT_EQ(g.smallFry.attackRoll[6], 4);
    EXPECT_EQ(g.enemies[1].done, 1);
    // The setup resets done for enemy 3 but keeps it for enemy 1.
    EXPECT_EQ(g.enemies[3].done, 0);
    EXPECT_EQ(g.enemies[2].actRoll, 9);
    EXPECT_EQ(g.tech.drainBoxPlaced, 1);
    EXPECT_EQ(g.reflect.reflectDrawCount, 2);
    EXPECT_EQ(g.player.padState, 8);
    // Hit points of the game and of the stones go back to their start values.
    EXPECT_EQ(g.game.hp, 1000);
    EXPECT_EQ(g.stones[4].hp, 10);
}

// The kit logs every failed load; with no assets at all the log lists the
// images and then the sounds in table order.
TEST_F(SetUpTest, AssetsLoadInTableOrder) {
    // With no assets every image handle is -1.
    for (int h : w().images) EXPECT_EQ(h, -1);
    KitEnd();
    kitUp_ = false;
    std::ifstream log("Log.txt");
    std::vector<std::string> failed;
    std::string line;
    while (std::getline(log, line)) {
        // Each asset extension is four bytes long, so keeping at + 4 characters cuts the line just
        // after the file name.
        size_t at = line.find(".jpg");
        if (at == std::string::npos) at = line.find(".wav");
        if (at == std::string::npos) at = line.find(".mp3");
        // Only lines starting with the log's fixed prefix and naming an asset are kept.
        if (line.rfind("画像", 0) == 0 && at != std::string::npos) failed.push_back(line.substr(0, at + 4));
    }
    std::vector<std::string> expected;
    for (int i = 0; i < IMAGE_COUNT; ++i) expected.push_back(IMAGE_PATHS_UTF8[i]);
    for (int i = 0; i < SOUND_COUNT; ++i) expected.push_back(SOUND_ASSETS[i].utf8Path);
    ASSERT_EQ(failed.size(), expected.size());
    // Images come first, then sounds, each in its table's order.
    EXPECT_EQ(failed, expected);
}

TEST(SetUpWithAssets, EveryHandleComesFromItsOwnFile) {
    ScratchDir dir;
    ASSERT_TRUE(writeViewTestAssets(dir.path()));
    clearGameWorld();
    // The assets are written into the scratch directory and then read through the archive file
    // system by a headless kit, with the world cleared and set up afresh.
    useArchiveFileSystem();
    KitUseHeadless(1);
    ASSERT_EQ(KitInit(), 0);
    setUpGame(gameWorld());
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        int h = gameWorld().images[i];
        ASSERT_NE(h, -1) << IMAGE_PATHS_UTF8[i];
        ASSERT_NE(KitHandlePath(h), nullptr);
        // Each handle must come from the path its table names, not just from any loaded file.
        EXPECT_STREQ(KitHandlePath(h), imagePath(static_cast<ImageId>(i)));
    }
    for (int i = 0; i < SOUND_COUNT; ++i) {
        int h = gameWorld().sounds[i];
        // A sound handle of -1 has no file to compare against, so it is skipped.
        if (h == -1) continue;  // the stand-in assets have no MP3
        EXPECT_STREQ(KitHandlePath(h), soundPath(static_cast<SoundId>(i)));
    }
    KitEnd();
}

}  // namespace
