/*
 * Checks the technique rules from outside: the order in which the frame's handlers run, the combo
 * step each cast leads to, the four position tests for small-fry and enemy records, and the spark
 * each technique draws. The handler and combo tests are plain tables compared with the functions'
 * results. The position and spark tests are parameterised over case tables on the TechniqueTest
 * fixture. That fixture supplies the world through w() and the recorded draws through draws().
 * Each position case places the hero and one target and runs assignAreas before it asks whether
 * the target passes, then asks again with the target asleep.
 */
#include <string>
#include <vector>

#include "game/map.h"
#include "technique_fixture.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

// ---- the handlers ---------------------------------------------------------------

// The frame runs the handlers the rules' rows name, in number order and each
// once: a family's rows must stay together, or its handler would run twice.
TEST(TechniqueHandlers, EachOnceInNumberOrder) {
    // Collects each handler in the order forEachTechniqueHandler hands them over, so duplicates
    // and order both show in the comparison.
    std::vector<TechniqueHandler> seen;
    forEachTechniqueHandler([&](TechniqueHandler h) { seen.push_back(h); });
    const std::vector<TechniqueHandler> want = {
        handleSword,        handleLaser,          handleChangeFire, handleChangeWater,  handleThunder,
        handleAirShot,      handleLifeDrain,      handleDrainSword, handleRocketLauncher, handleDrainBoxes,
        handleChargeEnergy, handleSlotBomb,       handlePushBlocks, handleSpaceBarrier, handleFlash,
        handleReflect,      handleSeriousMode,
    };
    EXPECT_EQ(seen, want);
    // Number 0 and the number one past TECHNIQUE_COUNT fall outside the rules' rows and must give
    // no handler.
    EXPECT_EQ(techniqueRule(0).handler, nullptr);
    EXPECT_EQ(techniqueRule(TECHNIQUE_COUNT + 1).handler, nullptr);
}

// ---- comboStep ------------------------------------------------------------------

TEST(ComboStep, EveryEventFromEveryStep) {
    // after[s] is the step comboStepAfter must return when the combo stands at step s and this
    // event arrives.
    struct Row {
        ComboEvent event;
        int8_t after[6];  // from steps 0..5
    };
    // Reading a row: ChangeWaterCast moves 2 to 3 and 3 to 4 and drops every other step to 0,
    // while ThunderCast only lifts 4 to 5.
    const Row rows[] = {
        {ComboEvent::Keep, {0, 1, 2, 3, 4, 5}},
        {ComboEvent::Reset, {0, 0, 0, 0, 0, 0}},
        {ComboEvent::ChangeFireCast, {1, 2, 2, 1, 1, 1}},
        {ComboEvent::ChangeWaterCast, {0, 0, 3, 4, 0, 0}},
        {ComboEvent::ThunderCast, {0, 0, 0, 0, 5, 0}},
    };
    for (const Row& r : rows)
        for (int8_t step = 0; step <= 5; ++step)
            EXPECT_EQ(comboStepAfter(step, r.event), r.after[step])
                << "event " << static_cast<int>(r.event) << " from " << int(step);
}

// Fire on, off, on, off, water on, off, thunder: only this order reaches 5,
// and any other cast between starts it again.
TEST(ComboStep, TheFinisherSequenceAndItsBreaks) {
    using enum ComboEvent;
    // Each pair of casts is one on and one off of the same change.
    const std::vector<ComboEvent> full = {ChangeFireCast, ChangeFireCast, ChangeFireCast, ChangeFireCast,
                                          ChangeWaterCast, ChangeWaterCast, ThunderCast};
    // Traced: fire takes 0 to 1 and 1 to 2, the next two fire casts hold at 2, water takes 2 to 3
    // and 3 to 4, and thunder takes 4 to 5.
    const int8_t steps[] = {1, 2, 2, 2, 3, 4, 5};
    int8_t step = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        step = comboStepAfter(step, full[i]);
        EXPECT_EQ(step, steps[i]) << "event " << i;
    }
    // Two fire casts from 0 leave the step at 2, the point from which the two breaks are tried.
    step = comboStepAfter(comboStepAfter(0, ChangeFireCast), ChangeFireCast);
    EXPECT_EQ(comboStepAfter(step, Reset), 0) << "a sword in between";
    EXPECT_EQ(comboStepAfter(step, Keep), 2) << "a refused laser in between";
}

// ---- the four position tests --------------------------------------------------

struct TargetCase {
    const char* name;
    int heroRow, heroCol, facing;
    // Index into g.enemies, or FRY for small-fry slot 7.
    int record;  // -1: a small-fry
    int row, col;
    TargetTest test;
    bool passes;
};

constexpr int FRY = -1;
constexpr int N = FACING_NORTH_OR_EAST, S = FACING_SOUTH_OR_WEST;
using enum TargetTest;

// Area 0 is vertical (column 50, rows 90-99); area 11 horizontal (row 61,
// columns 41-50); areas 1 and 2 lie side by side in the lower hall.
const TargetCase TARGET_CASES[] = {
    {"FryOnTheCell", 95, 50, N, FRY, 95, 50, InCell, true},
    {"FryInTheNextHallColumnIsAnotherArea", 85, 50, N, FRY, 85, 49, InCell, false},
    {"FryOneAheadNorth", 95, 50, N, FRY, 94, 50, Ahead, true},
    {"FryOneBehindIsNotAhead", 95, 50, N, FRY, 96, 50, Ahead, false},
    {"FryOneAheadSouth", 95, 50, S, FRY, 96, 50, Ahead, true},
    {"FryOneAheadEast", 61, 45, N, FRY, 61, 46, Ahead, true},
    {"FryOneWestIsBehindFacingEast", 61, 45, N, FRY, 61, 44, Ahead, false},
    {"FryFarInFront", 95, 50, N, FRY, 90, 50, InFront, true},
    {"FryOnTheCellIsInFront", 95, 50, S, FRY, 95, 50, InFront, true},
    {"FryBehindIsNotInFront", 95, 50, N, FRY, 97, 50, InFront, false},
    {"FryInFrontFacingWest", 61, 45, S, FRY, 61, 41, InFront, true},
    {"FryBehindFacingWest", 61, 45, S, FRY, 61, 46, InFront, false},
    {"FryBehindIsInTheArea", 95, 50, N, FRY, 99, 50, InArea, true},
    {"FryOfAnotherAreaIsNot", 95, 50, N, FRY, 85, 50, InArea, false},
    {"RecordOneSouthIsAheadFacingNorth", 95, 50, N, 4, 96, 50, Ahead, true},
    {"RecordOneNorthIsNeverAhead", 95, 50, N, 4, 94, 50, Ahead, false},
    {"RecordOneSouthFacingSouth", 95, 50, S, 4, 96, 50, Ahead, true},
    {"RecordNeverAheadInAHorizontalArea", 61, 45, N, 5, 61, 46, Ahead, false},
    {"RecordAnywhereInAHorizontalAreaIsInTheCell", 61, 45, N, 5, 61, 41, InCell, true},
    {"RecordBehindInAHorizontalAreaIsInFront", 61, 45, N, 5, 61, 41, InFront, true},
    {"RecordInFrontByRow", 95, 50, S, 7, 99, 50, InFront, true},
    {"RecordBehindByRow", 95, 50, S, 7, 92, 50, InFront, false},
    {"GruntNeedsTheCell", 61, 45, N, 11, 61, 48, InCell, false},
    {"GruntOnTheCell", 61, 45, N, 11, 61, 45, InCell, true},
    {"GruntOnTheRowForThunder", 61, 45, N, 11, 61, 48, InCellRow, true},
    {"GruntInFrontByRowOnly", 61, 45, S, 11, 61, 49, InFront, true},
};

// Joins the technique fixture with the case table, so each case gets a fresh world.
class TargetTestCase : public TechniqueTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTestCase, PositionTest) {
    const TargetCase& c = GetParam();
    GameWorld& g = w();
    g.player.playerRow = c.heroRow;
    g.player.playerCol = c.heroCol;
    g.player.playerFacing = static_cast<int8_t>(c.facing);
    // Every small-fry case uses this one slot, and the parameterised query reads the same slot.
    const int slot = 7;
    if (c.record == FRY) {
        g.smallFry.row[slot] = static_cast<int8_t>(c.row);
        g.smallFry.col[slot] = static_cast<int8_t>(c.col);
        // Wakes the target, since the first check expects the case's own result and asleep ones
        // never pass.
        g.smallFry.asleep[slot] = 0;
    } else {
        g.enemies[c.record].row = static_cast<int8_t>(c.row);
        g.enemies[c.record].col = static_cast<int8_t>(c.col);
        g.enemies[c.record].asleep = 0;
    }
    // Areas come from the cells just written, so this must follow the placement or the area tests
    // would read stale areas.
    assignAreas(g);
    // Kept as a lambda so the same query can run again once the target is put to sleep.
    auto passes = [&] { return c.record == FRY ? smallFryTargeted(g, slot, c.test) : recordTargeted(g, c.record, c.test); };
    EXPECT_EQ(passes(), c.passes);
    // Only awake ones are ever targets.
    (c.record == FRY ? g.smallFry.asleep[slot] : g.enemies[c.record].asleep) = 1;
    EXPECT_FALSE(passes());
}

// Each case's name becomes its test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Targets, TargetTestCase, ::testing::ValuesIn(TARGET_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TechniqueTest, VisitsFollowSlotOrderAndRecordsFromElevenDown) {
    GameWorld& g = w();
    g.player.playerRow = 61;
    g.player.playerCol = 45;
    // Placed in the order 9, 2, 5 so that the visit order can only come from slot order.
    for (int slot : {9, 2, 5}) {
        g.smallFry.row[slot] = 61;
        g.smallFry.col[slot] = 47;
        g.smallFry.asleep[slot] = 0;
    }
    // Records placed out of order for the same reason: the walk must go from 11 down whatever the
    // setup order.
    for (int r : {0, 11, 6}) {
        g.enemies[r].row = 61;
        g.enemies[r].col = 42;
        g.enemies[r].asleep = 0;
    }
    // With a count of 9 only slots 0 to 8 are in play, so slot 9 is never visited though it is
    // awake in the area.
    g.game.smallFryCount = 9;  // slot 9 is not in play
    assignAreas(g);
    std::vector<int> seen;
    forEachSmallFryTarget(g, InArea, [&](int s) { seen.push_back(s); });
    forEachRecordTarget(g, InArea, [&](int r) { seen.push_back(r); });
    // Small-fry come first from their walk, then the records 11, 6, 0 from theirs.
    EXPECT_EQ(seen, (std::vector<int>{2, 5, 11, 6, 0}));
    seen.clear();
    // A callback returning false ends the walk, so only the first record, 11, is seen.
    forEachRecordTarget(g, InArea, [&](int r) {
        seen.push_back(r);
        return false;
    });
    EXPECT_EQ(seen, (std::vector<int>{11}));
}

// ---- the spark table ---------------------------------------------------------

struct SparkCase {
    const char* name;
    Technique::Number technique;
    // Index into g.enemies, or FRY or STONE to pick the other two kinds of target.
    int record;     // -1 a small-fry, -2 a stone
    // With the hero fixed on row 95, an offset of -3 puts the target on row 92.
    int rowOffset;  // the target's row less the hero's
    int distance;
    std::vector<Draw> draws;
};

constexpr int STONE = -2;
// The image every expected spark draw names.
const char* const SPARK = "どーん.jpg";

// Each expected draw is the image and four numbers compared as recorded; an empty list means the
// technique draws no spark for that target.
const SparkCase SPARK_CASES[] = {
    {"SwordFryByDistance", Technique::Sword, FRY, -3, 3, {{SPARK, 204, 251, 276, 343}}},
    {"SwordStoneByDistance", Technique::Sword, STONE, -1, 1, {{SPARK, 188, 269, 292, 393}}},
    {"DrainSwordHasNoStoneSpark", Technique::DrainSword, STONE, -1, 1, {}},
    {"SwordGruntByRow", Technique::Sword, 11, 2, 7, {{SPARK, 146, 260, 284, 368}}},
    {"SwordRecord10Right", Technique::Sword, 10, 0, 0, {{SPARK, 230, 278, 350, 418}}},
    {"SwordRecord6Left", Technique::Sword, 6, 0, 0, {{SPARK, 130, 278, 300, 418}}},
    {"RocketRecordBehindIsSigned", Technique::RocketLauncher, 2, -4, 4, {{SPARK, 98, 314, 332, 518}}},
    {"LaserRecord9OneBeyond", Technique::Laser, 9, 1, 1, {{SPARK, 292, 286, 387, 381}}},
    {"LaserRecord8OneBeyond", Technique::Laser, 8, 1, 1, {{SPARK, 242, 286, 337, 381}}},
    {"ChangeFireGruntByItsOwnDistance", Technique::ChangeFire, 11, 0, 3, {{SPARK, 204, 251, 276, 343}}},
    {"ChangeFireRecord6OnTheRow", Technique::ChangeFire, 6, 0, 0, {{SPARK, 180, 285, 300, 405}}},
    {"ThunderGruntShiftedLeft", Technique::Thunder, 11, 0, 0, {{SPARK, 180, 285, 300, 405}}},
    {"ThunderRecord10ShiftedRight", Technique::Thunder, 10, 0, 0, {{SPARK, 280, 285, 400, 405}}},
    {"AirShotHasNoSpark", Technique::AirShot, 3, 0, 0, {}},
};

class SparkTest : public TechniqueTest, public ::testing::WithParamInterface<SparkCase> {};

TEST_P(SparkTest, FormOfTheTable) {
    const SparkCase& c = GetParam();
    GameWorld& g = w();
    g.player.playerRow = 95;
    // Only the row and distance are set; every other field keeps the fixture's value.
    const int row = 95 + c.rowOffset;
    if (c.record == FRY) {
        // Fixed slot 3 for small-fry and entry 4 for stones; the draw functions are given the same
        // index.
        g.smallFry.row[3] = static_cast<int8_t>(row);
        g.smallFry.distance[3] = static_cast<int8_t>(c.distance);
        drawSmallFrySpark(g, c.technique, 3);
    } else if (c.record == STONE) {
        g.stones[4].row = row;
        g.stones[4].distance = c.distance;
        drawStoneSpark(g, c.technique, 4);
    } else {
        g.enemies[c.record].row = static_cast<int8_t>(row);
        g.enemies[c.record].distance = static_cast<int8_t>(c.distance);
        drawRecordSpark(g, c.technique, c.record);
    }
    // Compares the whole draw list, so an extra or missing draw fails as well as a wrong position.
    EXPECT_EQ(draws(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(Sparks, SparkTest, ::testing::ValuesIn(SPARK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
