#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "game/actor_rules.h"
#include "game/actors.h"
#include "game/map.h"
#include "game/smallfry.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

class SmallFryTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        // The hero a few steps into the lower hall, looking north.
        placeHero(85, 50, FACING_NORTH_OR_EAST, 4.0f);
        w().game.smallFryCount = 0;
    }
    // Slot i in play at (row, col), awake with full hit points, its frame-head
    // copies where it stands.
    void put(int i, int row, int col) {
        SmallFry& s = w().smallFry;
        if (w().game.smallFryCount <= i) w().game.smallFryCount = i + 1;
        s.row[i] = s.savedRow[i] = static_cast<int8_t>(row);
        s.col[i] = s.savedCol[i] = static_cast<int8_t>(col);
        s.area[i] = s.savedArea[i] = static_cast<int8_t>(areaOfCell(row, col).area);
        s.asleep[i] = 0;
        s.hp[i] = 50;
        s.done[i] = 0;
    }
    // One layer of the update pass over the small-fry in play.
    void layer(int L) {
        w().scratch.drawLayer = static_cast<int8_t>(L);
        for (int i = 0; i < smallFryInPlay(w()); ++i) processSmallFry(w(), i);
        w().scratch.onceGuard = 0;
    }
    void wholePass() {
        for (int L = DRAW_LAYER_FIRST; L >= DRAW_LAYER_LAST; --L) layer(L);
    }
    SmallFry& fry() { return w().smallFry; }
};

TEST_F(SmallFryTest, WakesOnceTheHeroHasLeftTheStartCell) {
    struct Case {
        const char* name;
        int heroRow;
        float depth;
        int hp;
        bool wakes;
        uint64_t draws;
    };
    const Case cases[] = {
        {"hero on the start cell", 99, 0.0f, 50, false, 0},
        {"first half step out", 98, 0.5f, 50, true, 3},
        {"elsewhere at depth 0", 89, 0.0f, 50, true, 3},
        {"killed stays asleep", 98, 0.5f, 0, false, 0},
    };
    for (const Case& c : cases) {
        placeHero(c.heroRow, 50, FACING_NORTH_OR_EAST, c.depth);
        put(0, 60, 40);  // far away in area 9
        fry().asleep[0] = 1;
        fry().hp[0] = c.hp;
        fry().killCounted[0] = 1;
        uint64_t before = KitRandCalls();
        layer(10);
        EXPECT_EQ(fry().asleep[0], c.wakes ? 0 : 1) << c.name;
        EXPECT_EQ(KitRandCalls() - before, c.draws) << c.name;
        EXPECT_EQ(fry().done[0], 1) << c.name;
    }
}

// Three rolls when awake, alive and unstunned; none otherwise, and the
// attack roll is cleared.
TEST_F(SmallFryTest, RollsOnlyWhenAwakeAliveAndUnstunned) {
    struct Case {
        const char* name;
        uint8_t asleep;
        int hp;
        int8_t freeze;
        uint64_t draws;
    };
    const Case cases[] = {
        {"active", 0, 50, 0, 3}, {"stunned", 0, 50, 2, 0}, {"dead", 0, 0, 0, 0}, {"below zero", 0, -7, 0, 0},
    };
    for (const Case& c : cases) {
        put(0, 60, 40);
        fry().asleep[0] = c.asleep;
        fry().hp[0] = c.hp;
        fry().freezeTimer[0] = c.freeze;
        fry().killCounted[0] = 1;  // no kill to pay, no new slots
        fry().attackRoll[0] = 1;
        uint64_t before = KitRandCalls();
        layer(10);
        EXPECT_EQ(KitRandCalls() - before, c.draws) << c.name;
        if (c.draws == 0) {
            EXPECT_EQ(fry().attackRoll[0], 0) << c.name;
        }
        EXPECT_GE(fry().hp[0], 0) << c.name;
    }
}

// In the hero's area a slot goes in the layer of its distance, elsewhere in
// the first layer, and never twice in a frame.
TEST_F(SmallFryTest, ProcessedOnceInTheLayerOfItsDistance) {
    put(0, 82, 50);  // three ahead in the hero's area
    put(1, 60, 40);  // another area
    int firstLayer[2] = {99, 99};
    for (int L = DRAW_LAYER_FIRST; L >= DRAW_LAYER_LAST; --L) {
        layer(L);
        for (int k = 0; k < 2; ++k) {
            if (fry().done[k] == 1 && firstLayer[k] == 99) firstLayer[k] = L;
        }
    }
    EXPECT_EQ(firstLayer[0], 3);
    EXPECT_EQ(firstLayer[1], 10);
    // Once done, no further rolls this frame.
    uint64_t before = KitRandCalls();
    wholePass();
    EXPECT_EQ(KitRandCalls(), before);
}

TEST_F(SmallFryTest, StepRulesByAct) {
    struct Case {
        const char* name;
        const StepRules* rules;
        int act;
        int heroAxis;
        int row, col;     // start; the hero stands at (50, 50)
        int toRow, toCol;
    };
    const Case cases[] = {
        {"act 1 south anywhere", &SMALL_FRY_STEPS, 1, AXIS_VERTICAL, 40, 40, 41, 40},
        {"act 2 north", &SMALL_FRY_STEPS, 2, AXIS_VERTICAL, 40, 40, 39, 40},
        {"act 3 west", &SMALL_FRY_STEPS, 3, AXIS_VERTICAL, 40, 40, 40, 39},
        {"act 4 east", &SMALL_FRY_STEPS, 4, AXIS_VERTICAL, 40, 40, 40, 41},
        {"act 5 from the north", &SMALL_FRY_STEPS, 5, AXIS_VERTICAL, 45, 50, 46, 50},
        {"act 6 from the north", &SMALL_FRY_STEPS, 6, AXIS_VERTICAL, 45, 50, 46, 50},
        {"act 7 stands", &SMALL_FRY_STEPS, 7, AXIS_VERTICAL, 45, 50, 45, 50},
        {"act 10 from the south", &SMALL_FRY_STEPS, 10, AXIS_VERTICAL, 55, 50, 54, 50},
        {"act 5 from the south stands", &SMALL_FRY_STEPS, 5, AXIS_VERTICAL, 55, 50, 55, 50},
        {"act 5 from the east, horizontal", &SMALL_FRY_STEPS, 5, AXIS_HORIZONTAL, 50, 55, 50, 54},
        {"act 9 from the west, horizontal", &SMALL_FRY_STEPS, 9, AXIS_HORIZONTAL, 50, 45, 50, 46},
        {"vertical axis: no column approach", &SMALL_FRY_STEPS, 5, AXIS_VERTICAL, 50, 55, 50, 55},
        {"act 0 stands", &SMALL_FRY_STEPS, 0, AXIS_VERTICAL, 45, 50, 45, 50},
        {"grunt act 8 from the north", &WANDERING_GRUNT_STEPS, 8, AXIS_VERTICAL, 45, 50, 46, 50},
        {"grunt act 7 from the east in a vertical area", &WANDERING_GRUNT_STEPS, 7, AXIS_VERTICAL, 50, 55, 50, 54},
        {"grunt act 12 diagonal", &WANDERING_GRUNT_STEPS, 12, AXIS_VERTICAL, 55, 45, 54, 46},
        {"record act 7 from the north", &PLACED_RECORD_STEPS, 7, AXIS_VERTICAL, 45, 50, 46, 50},
        {"record act 5 from the east stands", &PLACED_RECORD_STEPS, 5, AXIS_HORIZONTAL, 50, 55, 50, 55},
    };
    for (const Case& c : cases) {
        w().player.playerRow = 50;
        w().player.playerCol = 50;
        w().player.playerAxis = c.heroAxis;
        w().player.playerArea = Area::SouthRowWest;
        int8_t row = static_cast<int8_t>(c.row), col = static_cast<int8_t>(c.col);
        stepActor(w(), *c.rules, c.act, Area::SouthRowWest, row, col);
        EXPECT_EQ(row, c.toRow) << c.name;
        EXPECT_EQ(col, c.toCol) << c.name;
        // Outside the hero's area only acts 1 to 4 move.
        int8_t r2 = static_cast<int8_t>(c.row), c2 = static_cast<int8_t>(c.col);
        stepActor(w(), *c.rules, c.act, Area::WestLink, r2, c2);
        if (c.act > 4) {
            EXPECT_TRUE(r2 == c.row && c2 == c.col) << c.name;
        }
    }
}

// A slot on a wall cell goes back to where the frame head found it, area too,
// whether or not it rolled a step; a step into rock never sticks.
TEST_F(SmallFryTest, BlockedCellPutsBackTheFrameHeadCopy) {
    put(0, 60, 41);  // rock beside the north row
    fry().savedRow[0] = 61;
    fry().savedCol[0] = 45;
    fry().savedArea[0] = Area::NorthRowMid;
    layer(10);
    EXPECT_EQ(fry().row[0], 61);
    EXPECT_EQ(fry().col[0], 45);
    EXPECT_EQ(fry().area[0], Area::NorthRowMid);

    // A cell walled in on all four sides: many steps, none of them sticks.
    std::fill(std::begin(w().map.workMap), std::end(w().map.workMap), CELL_WALL);
    w().map.workMap[61 * MAP_COLUMNS + 45] = CELL_CORRIDOR;
    put(0, 61, 45);
    for (int frame = 0; frame < 200; ++frame) {
        fry().done[0] = 0;
        layer(10);
        ASSERT_EQ(fry().row[0], 61) << frame;
        ASSERT_EQ(fry().col[0], 45) << frame;
    }
}

TEST_F(SmallFryTest, OneFrontBallPerLayerTheLowestSlot) {
    put(3, 82, 50);
    put(4, 82, 50);
    put(5, 86, 50);  // behind the hero: never drawn
    for (int i : {3, 4, 5}) fry().freezeTimer[i] = 5;  // stunned: they stay put
    for (int L = DRAW_LAYER_FIRST; L >= DRAW_LAYER_LAST; --L) layer(L);
    std::vector<Draw> d = pictures();
    ASSERT_EQ(d.size(), 1u);
    // Slot 3 is a metal ball, in integers at distance 3: h = 37.
    EXPECT_EQ(d[0], (Draw{imageName(imgMetalBall), 192, 265, 288, 381}));
    EXPECT_TRUE(texts().empty());
}

TEST_F(SmallFryTest, BallOnTheHerosCellShowsDistanceAndHitPoints) {
    put(2, 85, 50);
    fry().hp[2] = 37;
    fry().freezeTimer[2] = 5;  // stunned: stays put
    layer(0);
    EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgGoldBall), 180, 278, 300, 418}}));
    EXPECT_EQ(texts(), (std::vector<DrawnText>{{156, 220, "0"}, {256, 220, "37"}}));
}

// At the start nothing wakes, but a ball ahead in the start corridor shows.
TEST_F(SmallFryTest, SleepingBallAheadAtTheStartIsDrawn) {
    placeHero(99, 50, FACING_NORTH_OR_EAST, 0.0f);
    put(1, 92, 50);
    fry().asleep[1] = 1;
    layer(7);
    EXPECT_EQ(fry().asleep[1], 1);
    EXPECT_EQ(pictures().size(), 1u);
}

TEST_F(SmallFryTest, KillPaysOnceByParity) {
    struct Case {
        int slot;
        int hp;
        int hpGain, mpGain;
    };
    for (const Case& c : {Case{1, 0, 5, 0}, Case{2, 0, 0, 5}, Case{3, -40, 5, 0}}) {
        SCOPED_TRACE(c.slot);
        w().game.hp = 500;
        w().game.mp = 100;
        w().game.koCount = 10;
        w().game.infoFound[1] = 0;
        put(c.slot, 60, 40);
        fry().hp[c.slot] = c.hp;
        fry().killCounted[c.slot] = 0;
        int count = w().game.smallFryCount;
        layer(10);
        EXPECT_EQ(fry().hp[c.slot], 0);
        EXPECT_EQ(w().game.hp, 500 + c.hpGain);
        EXPECT_EQ(w().game.mp, 100 + c.mpGain);
        EXPECT_EQ(w().game.koCount, 11);
        EXPECT_EQ(w().game.infoFound[1], 1);
        EXPECT_EQ(w().game.smallFryCount, count + 1);
        EXPECT_EQ(fry().asleep[c.slot], 1);
        // Paid once: the next frames leave everything as it is.
        for (int frame = 0; frame < 3; ++frame) {
            fry().done[c.slot] = 0;
            layer(10);
        }
        EXPECT_EQ(w().game.koCount, 11);
        EXPECT_EQ(w().game.hp, 500 + c.hpGain);
        EXPECT_EQ(fry().asleep[c.slot], 1);
    }
}

TEST(SwarmGrowth, ByKillsAfterTheKill) {
    struct Case {
        int32_t ko;
        int grows;
    };
    const Case cases[] = {
        {1, 1},     {100, 1},    {101, 2},    {200, 2},    {201, 3},    {300, 3},     {301, 5},    {500, 5},
        {501, 8},   {1000, 8},   {1001, 12},  {2000, 12},  {2001, 17},  {5000, 17},   {5001, 1017},
    };
    for (const Case& c : cases) EXPECT_EQ(swarmGrowthAfterKill(c.ko), c.grows) << c.ko;
}

// A kill late in the fight brings in many slots; those join the same loop.
TEST_F(SmallFryTest, SlotsBroughtInByAKillAreVisitedInTheSameLayer) {
    put(0, 60, 40);
    fry().hp[0] = 0;
    w().game.koCount = 5000;
    put(1, 60, 40);
    w().game.smallFryCount = 2;
    layer(10);
    EXPECT_EQ(w().game.smallFryCount, 2 + 1017);
    EXPECT_GE(fry().distance[1018], 0);
    EXPECT_EQ(fry().distance[1019], -1);
    // Past the capacity the count goes on; the loops stop at the last slot.
    w().game.smallFryCount = SMALL_FRY_CAPACITY + 5;
    EXPECT_EQ(smallFryInPlay(w()), SMALL_FRY_CAPACITY);
}

}  // namespace
