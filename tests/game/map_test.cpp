/*
 * Checks the stored map data and the area passes. areaOfCell turns a row and column into an area
 * and axis, and STORED_INITIAL_MAP and STORED_AREA_ORIGINS must agree with it cell for cell. The
 * AreaPassTest fixture clears the world, copies both tables in and stands the hero at row 99,
 * column 50 before each test. Pass results therefore depend only on what each test sets after
 * that.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/map.h"
#include "game/state.h"

namespace {

// A cell, the area it must fall in, and its distance along that area's axis from the area's
// origin.
struct CellCase {
    int row, col, area, position;
};

// Junctions belong to one area only.
const CellCase CELLS[] = {
    {99, 50, 0, 9},  {90, 50, 0, 0},  {89, 50, 1, 9},  {80, 49, 2, 0},  {85, 51, 3, 5},
    {70, 51, 4, 0},  {70, 50, 5, 9},  {70, 41, 5, 0},  {70, 40, 7, 9},  {71, 47, 6, 0},
    {80, 47, 6, 9},  {61, 40, 9, 1},  {60, 40, 9, 0},  {61, 30, 10, 0}, {62, 30, 8, 0},
    {61, 41, 11, 0}, {61, 59, 12, 8}, {61, 60, 12, 9}, {62, 60, 13, 0}, {72, 60, 14, 7},
    {59, 59, 15, 8}, {59, 49, 16, 0}, {58, 49, 17, 9}, {48, 49, 18, 9}, {29, 49, 19, 0},
    {38, 48, 20, 9}, {33, 50, 21, 4},
};

TEST(AreaOfCell, JunctionsAndHallsBelongToOneArea) {
    for (const CellCase& c : CELLS) {
        CellArea got = areaOfCell(c.row, c.col);
        EXPECT_EQ(got.area, c.area) << c.row << "," << c.col;
        EXPECT_EQ(got.axis, AREA_AXES[c.area]);
        // The position counts from the origin along the area's axis.
        int originRow = STORED_AREA_ORIGINS[2 * c.area + 2];
        // Origins sit in pairs after one leading entry, with area a's column at 2a+1 and row at
        // 2a+2. For example, area 0 gives position 9 at (99,50) and 0 at (90,50), so its origin
        // row is 90.
        int originCol = STORED_AREA_ORIGINS[2 * c.area + 1];
        int position = got.axis == AXIS_VERTICAL ? c.row - originRow : c.col - originCol;
        EXPECT_EQ(position, c.position) << c.row << "," << c.col;
    }
}

// Cells beside corridors, past each edge, and at the int8 extreme -128 must all give AREA_NONE.
TEST(AreaOfCell, WallsAndCellsOffTheMapAreInNoArea) {
    // (28, 150) would alias row 29, column 50 (area 21) if read as one cell index.
    const int offMap[][2] = {{80, 47 + 1}, {60, 41}, {69, 50}, {-1, 50}, {28, 150}, {101, 50},
                             {0, 0},       {99, -1}, {99, 100}, {-128, -128}, {100, 50}};
    for (auto& c : offMap) {
        EXPECT_EQ(areaOfCell(c[0], c[1]).area, AREA_NONE) << c[0] << "," << c[1];
    }
}

TEST(InitialMap, IsExactlyTheCellsOfTheAreas) {
    int corridor = 0;
    for (int row = 0; row < MAP_ROWS; ++row) {
        for (int col = 0; col < MAP_COLUMNS; ++col) {
            int cell = STORED_INITIAL_MAP[row * MAP_COLUMNS + col];
            ASSERT_TRUE(cell == CELL_WALL || cell == CELL_CORRIDOR);
            // A corridor cell with no area, or an area cell stored as wall, fails here, so the two
            // tables cannot drift apart.
            EXPECT_EQ(cell == CELL_CORRIDOR, areaOfCell(row, col).area != AREA_NONE) << row << "," << col;
            corridor += cell;
            // Outside rows 29 to 99 and columns 30 to 62, the stored map must be all wall.
            if (row < 29 || row == 100 || col < 30 || col > 62) {
                EXPECT_EQ(cell, CELL_WALL);
            }
        }
    }
    EXPECT_EQ(corridor, AREA_COUNT * AREA_LENGTH);
    EXPECT_EQ(STORED_AREA_ORIGINS[0], 0);
    // Only entries 1 through 44 may be nonzero, two for each of areas 0 to 21. Entry 0 and every
    // entry from 45 on stay zero.
    for (int i = 45; i < AREA_ORIGIN_VALUES; ++i) EXPECT_EQ(STORED_AREA_ORIGINS[i], 0);
}

class AreaPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearGameWorld();
        // The copy length is the size of the world's array, so the stored tables must be at least
        // that long.
        std::memcpy(w().map.initialMap, STORED_INITIAL_MAP.data(), sizeof w().map.initialMap);
        std::memcpy(w().areas.areaOrigins, STORED_AREA_ORIGINS.data(), sizeof w().areas.areaOrigins);
        w().player.playerRow = 99;
        w().player.playerCol = 50;
    }
    GameWorld& w() { return gameWorld(); }
};

TEST_F(AreaPassTest, PassOneClassifiesEveryoneAndLeavesOffAreaSubjectsInNone) {
    GameWorld& g = w();
    g.game.smallFryCount = 100;
    g.smallFry.row[9000] = 70;  // out of play, still classified
    g.smallFry.col[9000] = 45;
    g.smallFry.row[3] = 60;  // rock
    g.smallFry.col[3] = 41;
    // Slot 3 and enemy 4 start with an area but stand on rock at (60,41), so pass one clears them
    // to AREA_NONE. Enemy 5 at (61,45) gets NorthRowMid.
    g.smallFry.area[3] = Area::NorthRowMid;
    g.enemies[4].row = 60;
    g.enemies[4].col = 41;
    g.enemies[4].area = Area::NorthRowMid;
    g.enemies[5].row = 61;
    g.enemies[5].col = 45;
    // A negative mp and a stray work-map value let the test show that pass one resets both: the
    // work map becomes a copy of the initial map and mp becomes 0.
    g.game.mp = -7;
    g.map.workMap[5] = 3;
    runAreaPassOne(g);
    EXPECT_EQ(g.map.workMap[5], CELL_WALL);
    EXPECT_EQ(std::memcmp(g.map.workMap, g.map.initialMap, sizeof g.map.workMap), 0);
    EXPECT_EQ(g.game.mp, 0);
    EXPECT_EQ(g.player.playerArea, Area::StartCorridor);
    EXPECT_EQ(g.player.playerAxis, AXIS_VERTICAL);
    EXPECT_EQ(g.smallFry.area[9000], Area::SouthRowEast);
    EXPECT_EQ(g.smallFry.area[3], AREA_NONE);
    EXPECT_EQ(g.enemies[4].area, AREA_NONE);
    EXPECT_EQ(g.enemies[5].area, Area::NorthRowMid);

    // Later passes do not reset: a subject pushed onto rock keeps its area.
    g.enemies[5].row = 60;
    g.enemies[5].col = 41;
    g.game.mp = -1;
    runAreaPassThree(g);
    // Unlike pass one, pass three leaves the old area of a subject on rock. It still zeroes a
    // negative mp and sets the technique to TECH_PHASE_OVER.
    EXPECT_EQ(g.enemies[5].area, Area::NorthRowMid);
    EXPECT_EQ(g.enemies[4].area, AREA_NONE);
    EXPECT_EQ(g.game.mp, 0);
    EXPECT_EQ(g.tech.currentTechnique, TECH_PHASE_OVER);
}

TEST_F(AreaPassTest, HeroAxisFollowsHisArea) {
    GameWorld& g = w();
    g.player.playerRow = 70;
    g.player.playerCol = 45;
    g.player.playerAxis = AXIS_VERTICAL;
    // The area pass sets the axis from the new area, so the vertical axis set above becomes
    // horizontal.
    assignAreas(g);
    EXPECT_EQ(g.player.playerArea, Area::SouthRowEast);
    EXPECT_EQ(g.player.playerAxis, AXIS_HORIZONTAL);
    // On rock the hero keeps area and axis (only a state set from outside puts him there).
    g.player.playerRow = 0;
    assignAreas(g);
    EXPECT_EQ(g.player.playerArea, Area::SouthRowEast);
    EXPECT_EQ(g.player.playerAxis, AXIS_HORIZONTAL);
}

TEST_F(AreaPassTest, WorkMapReadsOffTheMapAsWall) {
    GameWorld& g = w();
    rebuildWorkMap(g);
    EXPECT_EQ(workMapAt(g, 99, 50), CELL_CORRIDOR);
    // Off-map reads must be wall without wrapping, so (28,150) must not reach the corridor cell at
    // row 29, column 50.
    EXPECT_EQ(workMapAt(g, 28, 150), CELL_WALL);
    EXPECT_EQ(workMapAt(g, -1, 50), CELL_WALL);
    EXPECT_EQ(workMapAt(g, 101, 50), CELL_WALL);
    EXPECT_EQ(workMapAt(g, 99, 100), CELL_WALL);
}

}  // namespace
