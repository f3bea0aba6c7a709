#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "forms/picture_forms.h"
#include "game/actors.h"
#include "game/map.h"

namespace {

class StoneTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        w().game.smallFryCount = 0;
    }
    // The stones' part of the update pass, every layer.
    void wholePass() {
        for (int L = DRAW_LAYER_FIRST; L >= DRAW_LAYER_LAST; --L) {
            w().scratch.drawLayer = static_cast<int8_t>(L);
            processCentreStones(w());
        }
    }
    static Draw stoneAt(int d) {
        ViewRect r = centreStoneForm(d);
        return {imageName(imgStoneCentre), r.x1, r.y1, r.x2, r.y2};
    }
};

TEST_F(StoneTest, DrawnAheadInTheHerosColumnFarthestFirst) {
    struct Case {
        const char* name;
        int row, col;
        int8_t facing;
        std::vector<int> distances;  // in drawing order
    };
    const Case cases[] = {
        // Stones 14, 11, 7, 5, 4 and 1 stand in column 50 of the lower hall.
        {"lower hall from its south end", 89, 50, FACING_NORTH_OR_EAST, {8, 7, 6, 4, 3, 1}},
        // From the start corridor the hall lies outside the area's rows.
        {"start corridor", 90, 50, FACING_NORTH_OR_EAST, {}},
        // Facing back down the hall only stone 1 lies ahead; the rest are behind.
        {"facing back down the hall", 87, 50, FACING_SOUTH_OR_WEST, {1}},
        // Only rows are compared: stone 6, nine rows south, from the row of area 5.
        {"south row looking west", 70, 47, FACING_SOUTH_OR_WEST, {9}},
        // A stone on the hero's own cell is never drawn.
        {"on stone 5's cell", 85, 50, FACING_NORTH_OR_EAST, {4, 3, 2}},
    };
    for (const Case& c : cases) {
        placeHero(c.row, c.col, c.facing, 0.0f);
        clearTrace();
        wholePass();
        std::vector<Draw> expected;
        for (int d : c.distances) expected.push_back(stoneAt(d));
        EXPECT_EQ(pictures(), expected) << c.name;
        EXPECT_EQ(w().scratch.onceGuard, 0) << c.name;
    }
    EXPECT_EQ(stoneAt(1), (Draw{imageName(imgStoneCentre), 144, 194, 336, 386}));
}

TEST_F(StoneTest, StandingStonesWallTheirCellsBrokenOnesDoNot) {
    placeHero(89, 50, FACING_NORTH_OR_EAST, 0.0f);
    w().stones[0].hp = 0;  // (88, 49), shared with stone 2
    w().stones[1].hp = 0;  // (88, 50)
    w().stones[3].hp = -4;  // (76, 51)
    wholePass();
    EXPECT_EQ(workMapAt(w(), 88, 49), CELL_WALL);
    EXPECT_EQ(workMapAt(w(), 88, 50), CELL_CORRIDOR);
    EXPECT_EQ(workMapAt(w(), 76, 51), CELL_CORRIDOR);
    EXPECT_EQ(workMapAt(w(), 86, 50), CELL_WALL);
    // The broken stone is not drawn; the next one in the column is.
    EXPECT_EQ(pictures().back(), stoneAt(3));
}

// Stones off the map or a hero in no area draw and write nothing.
TEST_F(StoneTest, OutOfRangeValuesTouchNothing) {
    placeHero(89, 50, FACING_NORTH_OR_EAST, 0.0f);
    w().stones[20].row = 5000;
    w().stones[21].col = -3;
    w().stones[22].row = -1;
    wholePass();
    w().player.playerArea = 99;
    clearTrace();
    wholePass();
    EXPECT_TRUE(pictures().empty());
    w().player.playerArea = AREA_NONE;
    w().player.playerRow = -2147483647 - 1;
    wholePass();
    EXPECT_TRUE(pictures().empty());
}

// The hero's step test meets the stones of the previous frame: walking up
// the hall he stops south of stone 1, and with it broken, south of stone 4.
TEST(StoneWalls, BlockTheHerosWalk) {
    ReplayResult standing = runReplayInProcess({.keys = "1 -\n40 UP\n"});
    ASSERT_EQ(standing.code, 0) << standing.error;
    EXPECT_EQ(num(standing.dump, "playerRow"), 89);
    ReplayResult broken = runReplayInProcess({.keys = "1 -\n40 UP\n", .state = R"({"stones": {"1": {"hp": 0}}})"});
    ASSERT_EQ(broken.code, 0) << broken.error;
    EXPECT_EQ(num(broken.dump, "playerRow"), 87);
}

}  // namespace
