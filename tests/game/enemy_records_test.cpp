/*
 * Checks the enemy records table against fixed screen rectangles and view rules. Each picture goes
 * to pictureRect with a distance, and the result is compared with an expected ViewRect. The west
 * and east view tests are run over pairs of hero area and record area.
 */
#include <gtest/gtest.h>

#include "game/enemy_records.h"

namespace {

// The attack pictures land where the records and the boss stand when they strike.
TEST(EnemyRecordsTable, AttackPicturesLandOnTheirRectangles) {
    // One expected rectangle: a record index, a slot in that record's attacks, and the ViewRect
    // its picture must land on.
    struct Case {
        const char* name;
        int record;
        int attack;
        ViewRect rect;
    };
    const Case cases[] = {
        {"grunt 10", 10, 0, {180, 278, 300, 418}},  {"mirage 9", 9, 0, {180, 278, 300, 418}},
        {"grunt 6", 6, 0, {180, 278, 300, 418}},    {"boss claw", ENEMY_BOSS, 0, {60, 150, 420, 450}},
        {"boss fire", ENEMY_BOSS, 1, {64, 145, 416, 437}}, {"boss tornado", ENEMY_BOSS, 2, {68, 141, 572, 475}},
        {"boss special", ENEMY_BOSS, 3, {0, 0, 480, 480}},
    };
    for (const Case& c : cases) {
        // The distance comes from the table entry itself, so a wrong pictureDistance fails here as
        // surely as a wrong picture.
        const EnemyAttack& a = ENEMY_RECORDS[c.record].attacks[c.attack];
        EXPECT_EQ(pictureRect(a.picture, a.pictureDistance), c.rect) << c.name;
    }
    // The wandering grunt strikes at its own distance, in integers.
    const EnemyAttack& g = ENEMY_RECORDS[ENEMY_WANDERING_GRUNT].attacks[0];
    // The marker replaces a number, so the test passes distance 1 itself and gets {184, 274, 296,
    // 416}, not the {180, 278, 300, 418} of records 6, 9 and 10.
    EXPECT_EQ(g.pictureDistance, AT_OWN_DISTANCE);
    EXPECT_EQ(pictureRect(g.picture, 1), (ViewRect{184, 274, 296, 416}));
}

// Record forms in floating point, record 1's defeated picture and the grunt in integers.
TEST(EnemyRecordsTable, FrontPicturesUseTheirArithmetic) {
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[3].body, 3), (ViewRect{192, 264, 288, 380}));
    // Records 2 and 1 at the same distance 1 differ by one pixel at top and bottom (273/405
    // against 274/406).
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[2].defeated, 1), (ViewRect{184, 273, 296, 405}));
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[1].defeated, 1), (ViewRect{184, 274, 296, 406}));
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[ENEMY_BOSS].body, 0), (ViewRect{60, 150, 420, 450}));
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[ENEMY_WANDERING_GRUNT].body, 0), (ViewRect{180, 278, 300, 428}));
}

TEST(EnemyRecordsTable, NeighbourPairs) {
    constexpr int L_MID = Area::LowerHallMid, L_WEST = Area::LowerHallWest, L_EAST = Area::LowerHallEast;
    constexpr int U_MID = Area::UpperHallMid, U_WEST = Area::UpperHallWest, U_EAST = Area::UpperHallEast;
    struct Case {
        int record;
        int heroArea;
        int recordArea;
        bool west;
        bool east;
    };
    // Records 10 and 0 pair alike, in the lower and upper hall respectively: a record one area
    // west of the hero is in the west view, one area east is in the east view. Record 1 has no
    // pair, and record 0 none in the lower hall.
    const Case cases[] = {
        {10, L_MID, L_WEST, true, false},   {10, L_EAST, L_MID, true, false},  {10, L_WEST, L_MID, false, true},
        {10, L_MID, L_EAST, false, true},   {1, L_WEST, L_EAST, false, false}, {1, U_MID, U_WEST, false, false},
        {0, U_MID, U_WEST, true, false},    {0, U_EAST, U_MID, true, false},   {0, U_WEST, U_MID, false, true},
        {0, U_MID, U_EAST, false, true},    {0, L_MID, L_WEST, false, false},
        // The wandering grunt has an east view only.
        {11, L_MID, L_WEST, false, false},  {11, L_EAST, L_MID, false, false}, {11, L_WEST, L_MID, false, true},
        {11, L_MID, L_EAST, false, true},
        // Areas outside the table are in no pair.
        {10, AREA_NONE, L_WEST, false, false}, {10, L_MID, 127, false, false}, {0, -128, U_MID, false, false},
    };
    for (const Case& c : cases) {
        const EnemyRecordFacts& f = ENEMY_RECORDS[c.record];
        EXPECT_EQ(inWestView(f, c.heroArea, c.recordArea), c.west)
            << "record " << c.record << " hero " << c.heroArea << " record area " << c.recordArea;
        EXPECT_EQ(inEastView(f, c.heroArea, c.recordArea), c.east)
            << "record " << c.record << " hero " << c.heroArea << " record area " << c.recordArea;
    }
}

}  // namespace
