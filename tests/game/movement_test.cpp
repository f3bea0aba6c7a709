/*
 * Runs the hero's movement steps one frame at a time with chosen keys held, then checks position,
 * facing, depth and side-step state. MovementTest::frame holds the keys and calls
 * runHeroMovementSteps. placeHero sets area and axis from areaOfCell and puts every timer at rest,
 * so each case starts from a known still state. ConfineTest rebuilds the work map before each
 * test. Its moveSmallFry writes the saved row, column and area that confineActors puts a small-fry
 * back to. These tests check moves onto rock, off the map, and out of a barrier area.
 */
#include <gtest/gtest.h>

#include "game/map.h"
#include "game/movement.h"
#include "game_fixture.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

constexpr int UP = KIT_KEY_UP;
constexpr int DOWN = KIT_KEY_DOWN;
constexpr int LEFT = KIT_KEY_LEFT;
constexpr int RIGHT = KIT_KEY_RIGHT;

class MovementTest : public KitTest {
protected:
    // The movement steps of one play frame with these keys held.
    void frame(std::vector<int> keys) {
        hold(std::move(keys));
        runHeroMovementSteps(w());
    }
    // The hero standing at rest on a cell, after a first frame has built the map.
    void placeHero(int row, int col, int8_t facing, float depth) {
        putHero(row, col, facing, depth);
        Player& p = w().player;
        CellArea a = areaOfCell(row, col);
        p.playerArea = static_cast<int8_t>(a.area);
        p.playerAxis = a.axis;
        p.stepTimer = p.turnCooldown = p.sidestepCooldown = -1;
        p.sidestepPosition = 0;
        p.sidestepping = 0;
        p.moveLockTimer = 0;
    }
    const Player& hero() { return w().player; }
};

// The map holds only walls before the first frame rebuilds it.
TEST_F(MovementTest, FirstFrameUndoesEveryMoveTheTurnIncluded) {
    // No placeHero here: the hero stands at row 99, column 50 with an all-wall map, so this first
    // frame puts back the turn it made.
    frame({DOWN});
    EXPECT_EQ(hero().playerFacing, FACING_NORTH_OR_EAST);
    EXPECT_EQ(hero().playerDepth, 0.0f);
    EXPECT_EQ(hero().stepTimer, -1);
    EXPECT_EQ(hero().playerRow, 99);
    EXPECT_EQ(hero().playerArea, Area::StartCorridor);
    // Once the turn lock has run out, a turn at the start cell works.
    frame({});
    frame({DOWN});
    EXPECT_EQ(hero().playerFacing, FACING_SOUTH_OR_WEST);
    // A turn mirrors depth d to 9 − d, so depth 0 becomes 9.
    EXPECT_EQ(hero().playerDepth, 9.0f);
}

TEST_F(MovementTest, FirstFrameUndoesStepAndDodge) {
    frame({UP, LEFT});
    EXPECT_EQ(hero().playerRow, 99);
    EXPECT_EQ(hero().playerCol, 50);
    EXPECT_EQ(hero().sidestepPosition, 0);
    EXPECT_EQ(hero().playerDepth, 0.0f);
    // The step and dodge are both undone, yet sidestepThisFrame stays 1, so the dodge was still
    // attempted.
    EXPECT_EQ(hero().sidestepThisFrame, 1);
}

TEST_F(MovementTest, TimersComeToRest) {
    Player& p = w().player;
    p.stepTimer = 1;
    p.turnCooldown = 1;
    p.sidestepCooldown = 0;
    p.moveLockTimer = 2;
    // From 1, 1, 0 and 2, four ticks bring the three counters to -1 and the lock to 0, and none
    // goes past its rest value.
    for (int i = 0; i < 4; ++i) tickMovementTimers(w());
    EXPECT_EQ(p.stepTimer, -1);
    EXPECT_EQ(p.turnCooldown, -1);
    EXPECT_EQ(p.sidestepCooldown, -1);
    EXPECT_EQ(p.moveLockTimer, 0);
}

TEST_F(MovementTest, HeldStepActsEveryOtherFrameByHalfCells) {
    placeHero(99, 50, FACING_NORTH_OR_EAST, 0.0f);
    // Held UP adds 0.5 to depth each frame, while the row changes on the first and third frames
    // only: 98, 98, 97, 97. One cell takes two frames.
    const float depths[] = {0.5f, 1.0f, 1.5f, 2.0f};
    const int rows[] = {98, 98, 97, 97};
    for (int i = 0; i < 4; ++i) {
        frame({UP});
        EXPECT_EQ(hero().playerDepth, depths[i]) << i;
        EXPECT_EQ(hero().playerRow, rows[i]) << i;
    }
    EXPECT_EQ(hero().walkAnim, 10);
}

TEST_F(MovementTest, MoveLockRefusesEveryMove) {
    placeHero(95, 50, FACING_NORTH_OR_EAST, 4.0f);
    w().player.moveLockTimer = 2;
    // With the lock running, forward, turn and dodge keys all leave row, facing and side position
    // unchanged.
    frame({UP, DOWN, LEFT});
    EXPECT_EQ(hero().playerRow, 95);
    EXPECT_EQ(hero().playerFacing, FACING_NORTH_OR_EAST);
    EXPECT_EQ(hero().sidestepPosition, 0);
}

// The lock holds back the keys only: a side position of 2 still carries the
// hero into the next cell.
TEST_F(MovementTest, MoveLockStillFinishesASideStep) {
    placeHero(85, 50, FACING_NORTH_OR_EAST, 4.0f);
    w().player.moveLockTimer = 2;
    w().player.sidestepPosition = 2;
    frame({});
    // Side position 2 moves the hero one column east and wraps the position to -1, on the new
    // column's far side.
    EXPECT_EQ(hero().playerCol, 51);
    EXPECT_EQ(hero().playerArea, Area::LowerHallEast);
    EXPECT_EQ(hero().sidestepPosition, -1);
}

TEST_F(MovementTest, StepIntoWallIsUndone) {
    placeHero(99, 50, FACING_SOUTH_OR_WEST, 9.0f);
    // Facing south in row 99, a step leads into wall, so row, depth and stepTimer all return to
    // their frame-start values.
    frame({UP});
    EXPECT_EQ(hero().playerRow, 99);
    EXPECT_EQ(hero().playerDepth, 9.0f);
    EXPECT_EQ(hero().stepTimer, -1);
}

TEST_F(MovementTest, TurnMirrorsTheDepth) {
    placeHero(97, 50, FACING_NORTH_OR_EAST, 2.0f);
    // Depth 2 becomes 7 on the turn, and the second turn maps it back to 2.
    frame({DOWN});
    EXPECT_EQ(hero().playerFacing, FACING_SOUTH_OR_WEST);
    EXPECT_EQ(hero().playerDepth, 7.0f);
    frame({DOWN});  // locked for one frame
    EXPECT_EQ(hero().playerFacing, FACING_SOUTH_OR_WEST);
    frame({DOWN});
    EXPECT_EQ(hero().playerFacing, FACING_NORTH_OR_EAST);
    EXPECT_EQ(hero().playerDepth, 2.0f);
}

// One walk across an area boundary: the start cell, facing and depth; the keys held for a number
// of frames; then the expected area, facing, depth and side position.
struct AreaChangeCase {
    const char* what;
    int row, col;
    int8_t facing;
    float depth;
    std::vector<int> keys;  // held for `frames` frames
    int frames;
    int area;
    int8_t newFacing;
    float newDepth;
    int8_t side;
};

TEST_F(MovementTest, AreaChangesSetFacingAndDepth) {
    // The facing after entry comes from the entry, not the old facing. Area 9 entered from west or
    // east ends facing north-or-east at depth 8 either way. Three frames of a dodge key give the
    // two dodges that cross into a hall column.
    const AreaChangeCase cases[] = {
        {"straight corridor into the lower hall", 90, 50, FACING_NORTH_OR_EAST, 9.0f, {UP}, 1, 1,
         FACING_NORTH_OR_EAST, 0.0f, 0},
        {"horizontal area from below", 71, 47, FACING_NORTH_OR_EAST, 9.0f, {UP}, 1, 5, FACING_NORTH_OR_EAST,
         6.0f, 0},
        {"horizontal area from above", 71, 60, FACING_SOUTH_OR_WEST, 9.0f, {UP}, 1, 14, FACING_SOUTH_OR_WEST,
         2.0f, 0},
        {"vertical area from the west", 61, 39, FACING_NORTH_OR_EAST, 9.0f, {UP}, 1, 9, FACING_NORTH_OR_EAST,
         8.0f, 0},
        {"vertical area from the east", 61, 41, FACING_SOUTH_OR_WEST, 9.0f, {UP}, 1, 9, FACING_NORTH_OR_EAST,
         8.0f, 0},
        {"horizontal area from the east", 70, 51, FACING_NORTH_OR_EAST, 9.0f, {LEFT}, 3, 5,
         FACING_SOUTH_OR_WEST, 0.0f, 0},
        {"hall column by two dodges right", 85, 50, FACING_NORTH_OR_EAST, 4.0f, {RIGHT}, 3, 3,
         FACING_NORTH_OR_EAST, 4.0f, -1},
        {"hall column by two dodges left", 85, 50, FACING_NORTH_OR_EAST, 4.0f, {LEFT}, 3, 2,
         FACING_NORTH_OR_EAST, 4.0f, 1},
        {"back from the east column", 85, 51, FACING_NORTH_OR_EAST, 4.0f, {LEFT}, 3, 1, FACING_NORTH_OR_EAST,
         4.0f, 1},
        {"back from the west column", 85, 49, FACING_NORTH_OR_EAST, 4.0f, {RIGHT}, 3, 1, FACING_NORTH_OR_EAST,
         4.0f, -1},
        {"hall column facing south", 85, 50, FACING_SOUTH_OR_WEST, 5.0f, {RIGHT}, 3, 2, FACING_SOUTH_OR_WEST,
         5.0f, -1},
    };
    for (const AreaChangeCase& c : cases) {
        // Each case starts from placeHero, so no case carries state into the next.
        placeHero(c.row, c.col, c.facing, c.depth);
        for (int i = 0; i < c.frames; ++i) frame(c.keys);
        EXPECT_EQ(hero().playerArea, c.area) << c.what;
        EXPECT_EQ(hero().playerFacing, c.newFacing) << c.what;
        EXPECT_EQ(hero().playerDepth, c.newDepth) << c.what;
        EXPECT_EQ(hero().sidestepPosition, c.side) << c.what;
        EXPECT_EQ(hero().playerAxis, AREA_AXES[c.area]) << c.what;
        // Crossing an area must leave the step timer at rest as well as set the new area's axis.
        EXPECT_EQ(hero().stepTimer, -1) << c.what;
    }
}

TEST_F(MovementTest, DodgeIntoRockStaysOffCentreInTheOldCell) {
    placeHero(85, 51, FACING_NORTH_OR_EAST, 4.0f);
    // From column 51, the dodges would need side position 2 to cross, but the next column is rock.
    // The hero stays in column 51 at side position 1.
    for (int i = 0; i < 3; ++i) frame({RIGHT});
    EXPECT_EQ(hero().playerCol, 51);
    EXPECT_EQ(hero().sidestepPosition, 1);
    EXPECT_EQ(hero().playerArea, Area::LowerHallEast);
}

TEST_F(MovementTest, BothDodgeKeysOnlyTheLeftActs) {
    placeHero(85, 50, FACING_NORTH_OR_EAST, 4.0f);
    frame({LEFT, RIGHT});
    // LEFT wins over RIGHT, giving side position -1 and a sidestep cooldown of 1.
    EXPECT_EQ(hero().sidestepPosition, -1);
    EXPECT_EQ(hero().sidestepCooldown, 1);
}

// The restore takes the depth the frame head saved, whole cells only.
TEST_F(MovementTest, BlockedDodgeAfterAStepLeavesTheDepthBehind) {
    placeHero(95, 50, FACING_NORTH_OR_EAST, 4.0f);
    w().player.sidestepPosition = 1;
    frame({UP});
    EXPECT_EQ(hero().playerRow, 94);
    // Starting at side position 1, UP moves to row 94 at depth 4.5.
    EXPECT_EQ(hero().playerDepth, 4.5f);
    frame({RIGHT});
    EXPECT_EQ(hero().playerRow, 94);
    EXPECT_EQ(hero().playerCol, 50);
    EXPECT_EQ(hero().sidestepPosition, 1);
    // The blocked dodge keeps row 94 but drops the half-cell of progress, back to depth 4.0.
    EXPECT_EQ(hero().playerDepth, 4.0f);
    EXPECT_EQ(hero().stepTimer, -1);
}

class ConfineTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        rebuildWorkMap(w());
    }
    // Small-fry slot k moved from one cell to another during the frame.
    void moveSmallFry(int k, int fromRow, int fromCol, int toRow, int toCol) {
        SmallFry& s = w().smallFry;
        s.savedRow[k] = static_cast<int8_t>(fromRow);
        s.savedCol[k] = static_cast<int8_t>(fromCol);
        s.savedArea[k] = static_cast<int8_t>(areaOfCell(fromRow, fromCol).area);
        s.row[k] = static_cast<int8_t>(toRow);
        s.col[k] = static_cast<int8_t>(toCol);
        int a = areaOfCell(toRow, toCol).area;
        // When the new cell lies in no area, the current area falls back to the saved one, as it
        // would on rock or off the map.
        s.area[k] = static_cast<int8_t>(a == AREA_NONE ? s.savedArea[k] : a);
    }
};

TEST_F(ConfineTest, BarrierHoldsItsOwnAndWallsPutBack) {
    GameWorld& g = w();
    g.tech.barrierArea = Area::LowerHallMid;
    // Only leaving the barrier area is undone; entering it from outside is allowed, as slot 1
    // shows.
    moveSmallFry(0, 85, 50, 85, 51);  // pushed out of the barrier area: put back
    moveSmallFry(1, 85, 49, 85, 50);  // entered it from outside: stays
    moveSmallFry(2, 85, 51, 85, 52);  // onto rock: put back
    moveSmallFry(3, 85, 51, -3, 52);  // off the map: put back
    moveSmallFry(150, 85, 50, 85, 51);  // not in play: left alone
    confineActors(g);
    EXPECT_EQ(g.smallFry.col[0], 50);
    EXPECT_EQ(g.smallFry.area[0], Area::LowerHallMid);
    EXPECT_EQ(g.smallFry.col[1], 50);
    EXPECT_EQ(g.smallFry.area[1], Area::LowerHallMid);
    EXPECT_EQ(g.smallFry.col[2], 51);
    EXPECT_EQ(g.smallFry.row[3], 85);
    EXPECT_EQ(g.smallFry.col[150], 51);
}

TEST_F(ConfineTest, WithoutABarrierNothingIsHeld) {
    GameWorld& g = w();
    g.tech.barrierArea = AREA_NONE;
    moveSmallFry(0, 85, 50, 84, 50);
    g.smallFry.savedArea[0] = AREA_NONE;  // stood in no area at the frame head
    confineActors(g);
    // With no barrier and no saved area, the move to row 84 stands, and the area stays
    // LowerHallMid as moveSmallFry set it.
    EXPECT_EQ(g.smallFry.row[0], 84);
    EXPECT_EQ(g.smallFry.area[0], Area::LowerHallMid);
}

TEST_F(ConfineTest, CountPastTheCapacityStopsAtTheLastSlot) {
    GameWorld& g = w();
    // The count is far past SMALL_FRY_CAPACITY, yet the last slot is still confined back to column
    // 51.
    g.game.smallFryCount = 20000;
    moveSmallFry(SMALL_FRY_CAPACITY - 1, 85, 51, 85, 52);
    confineActors(g);
    EXPECT_EQ(g.smallFry.col[SMALL_FRY_CAPACITY - 1], 51);
}

TEST_F(ConfineTest, WanderingGruntIsPutBackFromRock) {
    GameWorld& g = w();
    EnemyRecord& grunt = g.enemies[ENEMY_WANDERING_GRUNT];
    // copyFrameHead saves the grunt's current place as the point it is put back to. The move to
    // (70,52) onto rock then returns its column to 51 in PipeCorridor.
    copyFrameHead(g);
    grunt.col = 52;
    grunt.row = 70;
    confineActors(g);
    EXPECT_EQ(grunt.col, 51);
    EXPECT_EQ(grunt.area, Area::PipeCorridor);
}

}  // namespace
