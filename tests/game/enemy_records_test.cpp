#include <gtest/gtest.h>

#include "game/enemy_records.h"

namespace {

// The attack pictures land where the records and the boss stand when they strike.
TEST(EnemyRecordsTable, AttackPicturesLandOnTheirRectangles) {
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
        const EnemyAttack& a = ENEMY_RECORDS[c.record].attacks[c.attack];
        EXPECT_EQ(pictureRect(a.picture, a.pictureDistance), c.rect) << c.name;
    }
    // The wandering grunt strikes at its own distance, in integers.
    const EnemyAttack& g = ENEMY_RECORDS[ENEMY_WANDERING_GRUNT].attacks[0];
    EXPECT_EQ(g.pictureDistance, AT_OWN_DISTANCE);
    EXPECT_EQ(pictureRect(g.picture, 1), (ViewRect{184, 274, 296, 416}));
}

// Record forms in floating point, record 1's defeated picture and the grunt in integers.
TEST(EnemyRecordsTable, FrontPicturesUseTheirArithmetic) {
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[3].body, 3), (ViewRect{192, 264, 288, 380}));
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[2].defeated, 1), (ViewRect{184, 273, 296, 405}));
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[1].defeated, 1), (ViewRect{184, 274, 296, 406}));
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[ENEMY_BOSS].body, 0), (ViewRect{60, 150, 420, 450}));
    EXPECT_EQ(pictureRect(ENEMY_RECORDS[ENEMY_WANDERING_GRUNT].body, 0), (ViewRect{180, 278, 300, 428}));
}

TEST(EnemyRecordsTable, NeighbourPairs) {
    struct Case {
        int record;
        int heroArea;
        int recordArea;
        bool west;
        bool east;
    };
    const Case cases[] = {
        {10, 1, 2, true, false},  {10, 3, 1, true, false},  {10, 2, 1, false, true},  {10, 1, 3, false, true},
        {1, 2, 3, false, false},  {1, 19, 20, false, false}, {0, 19, 20, true, false}, {0, 21, 19, true, false},
        {0, 20, 19, false, true}, {0, 19, 21, false, true},  {0, 1, 2, false, false},
        // The wandering grunt has an east view only.
        {11, 1, 2, false, false}, {11, 3, 1, false, false}, {11, 2, 1, false, true}, {11, 1, 3, false, true},
        // Areas outside the table are in no pair.
        {10, AREA_NONE, 2, false, false}, {10, 1, 127, false, false}, {0, -128, 19, false, false},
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
