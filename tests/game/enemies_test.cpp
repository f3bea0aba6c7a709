#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "game/actors.h"
#include "game/enemy_records.h"
#include "game/map.h"
#include "game/movement.h"
#include "game/setup.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

class EnemyTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        w().game.smallFryCount = 0;
        placeHero(99, 50, FACING_NORTH_OR_EAST, 0.0f);
    }
    EnemyRecord& rec(int n) { return w().enemies[n]; }
    // Record n on a cell, awake, its frame-head copies where it stands.
    void put(int n, int row, int col) {
        EnemyRecord& e = rec(n);
        e.row = e.savedRow = static_cast<int8_t>(row);
        e.col = e.savedCol = static_cast<int8_t>(col);
        e.area = e.savedArea = static_cast<int8_t>(areaOfCell(row, col).area);
        e.asleep = 0;
        e.done = 0;
    }
    // Every record but `keep` asleep and stunned in the north row, out of the way.
    void parkOthers(int keep) {
        for (int n = 0; n < ENEMY_COUNT; ++n) {
            if (n == keep) continue;
            put(n, 61, 45);
            rec(n).asleep = 1;
            rec(n).freezeTimer = 100;
        }
    }
    // The records' part of one update-pass layer.
    void layer(int L) {
        w().scratch.drawLayer = static_cast<int8_t>(L);
        for (int n = 0; n < ENEMY_WANDERING_GRUNT; ++n) processEnemyRecord(w(), n);
        processWanderingGrunt(w());
        w().scratch.onceGuard = 0;
    }
    void wholePass() {
        for (EnemyRecord& e : w().enemies) e.done = 0;
        for (int L = DRAW_LAYER_FIRST; L >= DRAW_LAYER_LAST; --L) layer(L);
    }
};

// Each record wakes when the hero stands on its trigger cell with its
// facing; half a step short, or the other facing, leaves it asleep.
TEST_F(EnemyTest, WakeTriggers) {
    struct Case {
        int record;
        int row, col;  // the hero's cell
        int8_t facing;
        float depth;
    };
    const Case cases[] = {
        {0, 30, 49, FACING_NORTH_OR_EAST, 8.0f}, {1, 75, 47, FACING_NORTH_OR_EAST, 5.0f},
        {2, 74, 47, FACING_NORTH_OR_EAST, 6.0f}, {3, 73, 47, FACING_NORTH_OR_EAST, 7.0f},
        {4, 77, 47, FACING_NORTH_OR_EAST, 3.0f}, {5, 72, 61, FACING_NORTH_OR_EAST, 8.0f},
        {6, 98, 50, FACING_NORTH_OR_EAST, 1.0f}, {7, 70, 30, FACING_SOUTH_OR_WEST, 8.0f},
        {8, 72, 47, FACING_NORTH_OR_EAST, 8.0f}, {9, 98, 50, FACING_NORTH_OR_EAST, 1.0f},
        {10, 98, 50, FACING_NORTH_OR_EAST, 1.0f},
    };
    for (const Case& c : cases) {
        for (int variant = 0; variant < 3; ++variant) {
            clearGameWorld();
            setUpGame(w());
            w().game.smallFryCount = 0;
            int8_t other = c.facing == FACING_NORTH_OR_EAST ? FACING_SOUTH_OR_WEST : FACING_NORTH_OR_EAST;
            if (variant == 0) placeHero(c.row, c.col, c.facing, c.depth);
            if (variant == 1) placeHero(c.row, c.col, c.facing, c.depth - 0.5f);
            if (variant == 2) placeHero(c.row, c.col, other, c.depth);
            wholePass();
            bool shouldWake = variant == 0;
            for (int n = 0; n < ENEMY_WANDERING_GRUNT; ++n) {
                // Records 6, 9 and 10 share one trigger.
                bool sameTrigger = ENEMY_RECORDS[n].wake.area == ENEMY_RECORDS[c.record].wake.area &&
                                   ENEMY_RECORDS[n].wake.depth == ENEMY_RECORDS[c.record].wake.depth &&
                                   ENEMY_RECORDS[n].wake.facing == ENEMY_RECORDS[c.record].wake.facing;
                EXPECT_EQ(rec(n).asleep, shouldWake && sameTrigger ? 0 : 1)
                    << "record " << n << " hero as for record " << c.record << " variant " << variant;
            }
        }
    }
}

// The wandering grunt wakes like the small-fry: once the hero has left the
// start cell, while it has hit points.
TEST_F(EnemyTest, WanderingGruntWakesOnceTheHeroLeavesTheStart) {
    wholePass();
    EXPECT_EQ(rec(ENEMY_WANDERING_GRUNT).asleep, 1);
    placeHero(98, 50, FACING_NORTH_OR_EAST, 0.5f);
    wholePass();
    EXPECT_EQ(rec(ENEMY_WANDERING_GRUNT).asleep, 0);
}

// A record in the hero's area goes in the layer of its row distance, which
// only exists from one row north of him on; one elsewhere in the first layer.
TEST_F(EnemyTest, RecordsGoInTheLayerOfTheirRowDistance) {
    placeHero(75, 47, FACING_NORTH_OR_EAST, 5.0f);
    struct Case {
        int record;
        int row;
        int firstLayer;  // 99: never
    };
    const Case cases[] = {{1, 78, 3}, {2, 74, -1}, {3, 73, 99}, {4, 75, 0}};
    for (const Case& c : cases) put(c.record, c.row, 47);
    put(5, 61, 50);  // area 11
    int first[ENEMY_COUNT];
    std::fill(std::begin(first), std::end(first), 99);
    for (EnemyRecord& e : w().enemies) e.done = 0;
    uint64_t before = KitRandCalls();
    for (int L = DRAW_LAYER_FIRST; L >= DRAW_LAYER_LAST; --L) {
        layer(L);
        for (int n = 0; n < ENEMY_COUNT; ++n)
            if (rec(n).done && first[n] == 99) first[n] = L;
    }
    for (const Case& c : cases) EXPECT_EQ(first[c.record], c.firstLayer) << c.record;
    EXPECT_EQ(first[5], 10);
    // Record 3 two rows north is never processed: no rolls for it.
    EXPECT_EQ(rec(3).actRoll, 0);
    EXPECT_GT(KitRandCalls(), before);
}

TEST_F(EnemyTest, FrontViewOfRecordsSouthOfTheHero) {
    placeHero(71, 47, FACING_SOUTH_OR_WEST, 0.0f);  // no trigger holds here
    parkOthers(3);
    put(3, 74, 47);
    rec(3).freezeTimer = 9;  // stays put
    rec(3).hp = 1234;
    wholePass();
    EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgMiniDra), 192, 264, 288, 380}}));
    // (156 + 12, 220 + 24 - 37.5) and 100 to the right.
    EXPECT_EQ(texts(), (std::vector<DrawnText>{{168, 206, "3"}, {268, 206, "1234"}}));

    // Facing the other way changes nothing.
    clearTrace();
    w().player.playerFacing = FACING_NORTH_OR_EAST;
    wholePass();
    EXPECT_EQ(pictures().size(), 1u);
}

TEST_F(EnemyTest, BossOnTheHerosCell) {
    placeHero(30, 49, FACING_NORTH_OR_EAST, 8.0f);
    rec(ENEMY_BOSS).freezeTimer = 9;
    wholePass();
    EXPECT_EQ(rec(ENEMY_BOSS).asleep, 0);
    EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgBoss), 60, 150, 420, 450}}));
    EXPECT_EQ(texts(), (std::vector<DrawnText>{{36, 140, "0"}, {136, 140, "10000"}}));
}

// Noticed once, on the hero's row; then the defeated picture goes over the
// body wherever the body shows.
TEST_F(EnemyTest, DefeatNoticedOnceOnTheHerosRow) {
    struct Case {
        int record;
        int info;
        int mpGain;
        Draw defeatedOneSouth;
    };
    const Case cases[] = {
        {10, 3, 200, {imageName(imgGruntDefeated), 184, 273, 296, 405}},
        {1, 12, 0, {imageName(imgMiniDraDefeated), 184, 274, 296, 406}},  // in integers
        {ENEMY_BOSS, 13, 0, {imageName(imgMiniDraDefeated), 184, 273, 296, 405}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The hero in a horizontal row: every record of the row is level with him.
        placeHero(70, 45, FACING_NORTH_OR_EAST, 4.0f);
        parkOthers(c.record);
        w().game.mp = 100;
        w().game.infoFound[c.info] = 0;
        put(c.record, 70, 42);
        rec(c.record).hp = -30;
        rec(c.record).seen = 0;
        clearTrace();
        wholePass();
        EXPECT_EQ(rec(c.record).hp, 0);
        EXPECT_EQ(rec(c.record).seen, 1);
        EXPECT_EQ(w().game.infoFound[c.info], 1);
        EXPECT_EQ(w().game.mp, 100 + c.mpGain);
        wholePass();
        EXPECT_EQ(w().game.mp, 100 + c.mpGain);

        // One row south in a vertical area: body then defeated picture.
        placeHero(79, 47, FACING_NORTH_OR_EAST, 1.0f);
        put(c.record, 80, 47);
        rec(c.record).area = Area::OrnamentSpur;
        clearTrace();
        wholePass();
        std::vector<Draw> d = pictures();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[1], c.defeatedOneSouth);
        put(c.record, ENEMY_RECORDS[c.record].startRow, ENEMY_RECORDS[c.record].startCol);
    }
}

// A dead record off the hero's row is drawn with "0" but not yet noticed.
TEST_F(EnemyTest, DeadRecordSouthOfTheHeroIsNotNoticed) {
    placeHero(75, 47, FACING_NORTH_OR_EAST, 4.0f);
    parkOthers(4);
    put(4, 77, 47);
    rec(4).hp = 0;
    wholePass();
    EXPECT_EQ(rec(4).seen, 0);
    EXPECT_EQ(w().game.infoFound[9], 0);
    std::vector<DrawnText> t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, "0");
}

// Rolls stay from the last processing: a record not processed this frame
// keeps them for the attacks; a dead one clears them at its next processing.
TEST_F(EnemyTest, RollsStayUntilTheNextProcessing) {
    placeHero(75, 47, FACING_NORTH_OR_EAST, 4.0f);
    parkOthers(-1);
    put(2, 73, 47);  // two rows north: not processed
    rec(2).actRoll = 7;
    rec(2).attackRoll = 1;
    put(1, 76, 47);
    rec(1).hp = 0;
    rec(1).attackRoll = 1;
    wholePass();
    EXPECT_EQ(rec(2).actRoll, 7);
    EXPECT_EQ(rec(2).attackRoll, 1);
    EXPECT_EQ(rec(1).attackRoll, 0);
}

// A record's own step that would leave the map or end in rock is undone,
// back to where it stood before it. One that stands off the map or in rock
// for another reason (a push, a hand-made state) is not moved back: its own
// steps from there are undone like any other, and it keeps its place, in no
// area, through a hundred frames.
TEST_F(EnemyTest, RecordsStayOnCorridorCells) {
    placeHero(89, 50, FACING_NORTH_OR_EAST, 0.0f);
    for (EnemyRecord& e : w().enemies) e.asleep = 0;
    for (int frame = 0; frame < 300; ++frame) {
        copyFrameHead(w());
        runAreaPassOne(w());
        wholePass();
        for (int n = 0; n < ENEMY_COUNT; ++n) {
            ASSERT_NE(workMapAt(w(), rec(n).row, rec(n).col), CELL_WALL) << "record " << n << " frame " << frame;
        }
    }
    put(7, 71, 30);
    rec(7).row = 127;  // off the map, though the frame-head copy is in area 8
    for (int frame = 0; frame < 100; ++frame) {
        copyFrameHead(w());
        runAreaPassOne(w());
        wholePass();
        ASSERT_EQ(rec(7).row, 127) << "frame " << frame;
        ASSERT_EQ(rec(7).col, 30) << "frame " << frame;
        ASSERT_EQ(rec(7).area, AREA_NONE) << "frame " << frame;
    }
}

// The first meeting clears the frame, plays its sound, shows the backdrop,
// the grunt and its numbers, and holds that picture for 400 ms, once a run.
TEST_F(EnemyTest, FirstMeetingOnceHeldFourHundredMilliseconds) {
    placeHero(79, 51, FACING_NORTH_OR_EAST, 0.0f);
    put(ENEMY_WANDERING_GRUNT, 77, 51);
    rec(ENEMY_WANDERING_GRUNT).freezeTimer = 9;
    uint32_t start = KitClock();
    uint64_t flips = KitFlipCount();
    wholePass();
    EXPECT_GE(KitClock() - start, 400u);
    EXPECT_EQ(KitFlipCount(), flips + 1);
    EXPECT_EQ(rec(ENEMY_WANDERING_GRUNT).introShown, 1);
    std::vector<std::string> o = ops();
    const std::vector<std::string> expected = {"ClearDrawScreen", "PlaySoundFile",   "DrawExtendGraph", "DrawExtendGraph",
                                               "DrawString",      "DrawString", "ScreenFlip"};
    EXPECT_EQ(o, expected);
    // h = 25 at distance 2.
    EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgEncounterBackdrop), 0, 105, 480, 585},
                                                     {imageName(imgGrunt), 188, 269, 292, 403}}));
    EXPECT_EQ(texts(), (std::vector<DrawnText>{{164, 211, "2"}, {264, 211, "3000"}}));
    EXPECT_EQ(soundFiles(), (std::vector<std::string>{"チェンジファイア.wav"}));

    clearTrace();
    start = KitClock();
    wholePass();
    EXPECT_LT(KitClock() - start, 400u);
    EXPECT_EQ(ops(), (std::vector<std::string>{"DrawExtendGraph", "DrawString", "DrawString"}));
}

// The grunt is drawn over the small-fry's turn: one front sprite per layer,
// and it takes it first.
TEST_F(EnemyTest, GruntTakesTheLayersOneFrontSprite) {
    placeHero(79, 51, FACING_NORTH_OR_EAST, 0.0f);
    put(ENEMY_WANDERING_GRUNT, 77, 51);
    rec(ENEMY_WANDERING_GRUNT).freezeTimer = 9;
    rec(ENEMY_WANDERING_GRUNT).introShown = 1;
    SmallFry& s = w().smallFry;
    w().game.smallFryCount = 1;
    s.row[0] = 77;
    s.col[0] = 51;
    s.area[0] = Area::PipeCorridor;
    s.hp[0] = 50;
    s.freezeTimer[0] = 9;
    w().scratch.drawLayer = 2;
    processWanderingGrunt(w());
    processSmallFry(w(), 0);
    EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgGrunt), 188, 269, 292, 403}}));
}

TEST_F(EnemyTest, GruntDefeatPaysOnceWhereverTheHeroIs) {
    EnemyRecord& g = rec(ENEMY_WANDERING_GRUNT);
    g.hp = 0;
    g.asleep = 0;
    w().game.hp = 400;
    w().game.koCount = 7;
    for (int frame = 0; frame < 3; ++frame) wholePass();
    EXPECT_EQ(w().game.hp, 550);
    EXPECT_EQ(w().game.koCount, 8);
    EXPECT_EQ(w().game.infoFound[2], 1);
    EXPECT_EQ(g.seen, 1);
    EXPECT_EQ(g.asleep, 1);
}

}  // namespace
