// One table of casts: the state before, the technique in queue slot 1, the
// awake small-fry and records placed around the hero, the keys of each
// frame; then the state after and what the handlers drew and played, frame
// after frame.
#include <string>
#include <vector>

#include "technique_fixture.h"

namespace {

// A small-fry placed by the test. slot indexes the world's smallFry arrays, row and col are its
// cell, and distance is written as given. hp defaults to 50, the figure the sword case's 40 is
// counted down from.
struct Fry {
    // These are narrowed to int8_t when placed, so they must stay within -128 to 127; no row,
    // column or distance in the table goes above 99.
    int slot, row, col, distance;
    // The default holds unless a case gives a fifth value, as the Life Drain case's {1, 94, 50, 1,
    // 0} does for a fry at 0 HP.
    int hp = 50;
};

// An enemy record placed by the test. record indexes g.enemies directly, and each placed record is
// woken; hp and distance default so most cases list only the cell.
struct Rec {
    int record, row, col;
    // The hit cases count down from this default, e.g. 1990 after a sword hit and 1900 after a
    // rocket.
    int hp = 2000;
    int distance = 0;
};

// One table row. Aggregate initialisation fills the fields in this order, so each row's values
// must follow it: name, before, cast, fry, records, keys, after, trace.
struct CastCase {
    // Also becomes the test's name through the INSTANTIATE lambda, so it must be unique and usable
    // as a gtest name.
    const char* name;
    // Merged after the base hero state, so its fields can override the hero's row, column and
    // facing, as the horizontal and south-facing cases do.
    const char* before;  // besides the hero at (95, 50) in area 0, facing north, 1000 HP and 500 MP
    // Any value from 0 up is given, so the rows with 0 and with 25 exercise numbers that cast
    // nothing.
    int cast;            // the number in queue slot 1; -1 leaves the queue alone
    // Fry and records are written after every JSON state, so they win over the same slot set in
    // before.
    std::vector<Fry> fry;
    std::vector<Rec> records;
    std::vector<const char*> keys;  // one entry per frame
    // Checked by expectState only once all frames have run, so a multi-frame row shows just its
    // end; the stand-alone Change Water test below checks frame by frame.
    const char* after;
    // Compared as a whole, so both the lines and their order must match.
    std::vector<std::string> trace;  // "--" between frames
};

// Pictures and sounds of the techniques.
const std::string SWORD_WINDUP = "ポロムソード1.jpg 180,325,280,480";
// Each picture is an image file followed by the rectangle x1,y1,x2,y2 where it is expected to be
// drawn; the windup and swing pictures differ only in their rectangles.
const std::string SWORD_SWING = "ポロムソード2.jpg 180,310,400,480";
const std::string DRAIN_WINDUP = "ドレインソード1.jpg 180,325,280,480";
const std::string DRAIN_SWING = "ドレインソード2.jpg 180,310,400,480";
const std::string LASER = "ポロムレーザー.jpg 180,240,300,480";
// The laser picture with its top raised from 240 to 170, the form the trace shows when the laser
// hits a record one row south.
const std::string LASER_TALL = "ポロムレーザー.jpg 180,170,300,480";
const std::string ROCKET = "ロケットランチャー.jpg 180,260,310,480";
const std::string FIRE = "チェンジファイア.jpg 180,325,300,480";
const std::string WATER = "チェンジウォーター.jpg 180,325,300,480";
const std::string DRAIN = "ライフドレイン.jpg 180,260,320,480";
const std::string THUNDER = "イカズチ.jpg 180,260,310,480";
const std::string AIR = "エアショット.jpg 180,320,300,480";
// Sounds are traced by file name alone, with no rectangle.
const std::string SWORD_SND = "ソード.wav", HIT = "HIT.wav", MAGIC = "魔法.wav", LASER_SND = "レーザー.wav",
                  ROCKET_SND = "ロケットランチャー.wav", FIRE_SND = "チェンジファイア.wav",
                  WATER_SND = "チェンジウォーター.wav", THUNDER_SND = "雷.wav", AIR_SND = "エアショット.wav";
// The test inserts this between consecutive frames' lines, so a frame that draws nothing shows up
// as a lone separator or two adjacent ones.
const std::string NEXT = "--";

// Builds the spark picture for any rectangle; rows that hit elsewhere call it directly, e.g.
// spark(292, 286, 387, 381) for the record one row south.
std::string spark(int x1, int y1, int x2, int y2) {
    return "どーん.jpg " + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
           std::to_string(y2);
}
// The spark right on the hero's cell (depth 0, 180 to 300), one cell ahead,
// and the perspective forms on the hero's row.
const std::string SPARK_CELL = spark(180, 278, 300, 418);
// One cell ahead shrinks to 104 by 124 around the same centre x of 240: (188 + 292) / 2 = (180 +
// 300) / 2.
const std::string SPARK_ONE_AHEAD = spark(188, 269, 292, 393);
// The three row forms keep the 120 width and the 285 to 405 span, stepping 50 to the right from
// left to mid to right.
const std::string SPARK_ROW_LEFT = spark(180, 285, 300, 405);
const std::string SPARK_ROW_MID = spark(230, 285, 350, 405);
const std::string SPARK_ROW_RIGHT = spark(280, 285, 400, 405);
// The cell's picture widened 50 to the left, 170 wide from 130 to 300.
const std::string SPARK_WIDE_CELL = spark(130, 278, 300, 418);

// Area 11 is horizontal: row 61, columns 41 to 50.
#define HORIZONTAL_HERO R"("playerRow": 61, "playerCol": 45)"

// Worked example, the first row: the hero has comboStep 2, and two fry sit on his cell at distance
// 0. Frame one traces only the windup. Frame two traces the sound, one hit and one spark, then the
// swing. Afterwards slot 3 has dropped from 50 to 40 while slot 5 keeps 50, and the combo is back
// at 0.
const CastCase CAST_CASES[] = {
    // ---- 1 sword ----
    {"SwordSwingsNextFrameOnTheLowerSlotOnly", R"({"comboStep": 2})", 1, {{3, 95, 50, 0}, {5, 95, 50, 0}}, {},
     {"SPACE", "-"},
     R"({"smallFry": {"hp": {"3": 40, "5": 50}}, "swordPhase": 1, "techniqueCooldown": 1, "comboStep": 0,
         "techniqueQueue": [0, 0, 0, 0, 0]})",
     {SWORD_WINDUP, NEXT, SWORD_SND, HIT, SPARK_CELL, SWORD_SWING}},
    {"SwordInAHorizontalAreaHitsTheAreaButTheGruntOnlyOnTheCell", "{" HORIZONTAL_HERO "}", 1, {},
     {{5, 61, 48}, {6, 61, 42}, {11, 61, 47}}, {"SPACE", "-"},
     R"({"enemies": {"5": {"hp": 1990}, "6": {"hp": 1990}, "11": {"hp": 2000}}})",
     {SWORD_WINDUP, NEXT, SWORD_SND, HIT, SPARK_WIDE_CELL, HIT, SPARK_WIDE_CELL, SWORD_SWING}},
    {"SwordBreaksTheFirstStoneAheadUnderDoublePower",
     R"({"playerRow": 89, "seriousUnlocked": 1, "seriousState": -1, "stones": {"1": {"col": 50, "row": 88, "hp": 1, "distance": 1},
         "4": {"col": 50, "row": 88, "hp": 5, "distance": 1}}})",
     1, {}, {}, {"SPACE", "-"}, R"({"stones": {"1": {"hp": -1}, "4": {"hp": 5}}})",
     {SWORD_WINDUP, NEXT, SWORD_SND, HIT, SPARK_ONE_AHEAD, SWORD_SWING}},
    {"SwordCastsWithNoMp", R"({"mp": 0})", 1, {}, {}, {"SPACE"},
     R"({"swordPhase": 2, "techniqueCooldown": 2, "mp": 0})", {SWORD_WINDUP}},
    {"SwordRefusedByTheLockLosesTheNumber", R"({"channelLock": -3, "comboStep": 2})", 1, {}, {}, {"SPACE"},
     R"({"swordPhase": 1, "comboStep": 2, "techniqueCooldown": 0, "techniqueQueue": [0]})", {}},

    // ---- 8 drain sword ----
    {"DrainSwordCountsEverySmallFryAndLivingRecordOnTheCell", R"({"drainSwordLearned": 1, "mp": 100})", 8,
     {{3, 95, 50, 0}, {5, 95, 50, 0}}, {{4, 95, 50}, {7, 95, 50, 0}}, {"SPACE", "-"},
     R"({"mp": 103, "drainSwordPhase": 1, "smallFry": {"hp": {"3": 50, "5": 50}}, "enemies": {"4": {"hp": 2000}}})",
     {DRAIN_WINDUP, NEXT, MAGIC, HIT, SPARK_CELL, HIT, SPARK_CELL, SPARK_CELL, DRAIN_SWING}},
    {"DrainSwordCountsTheGruntByRowInAHorizontalArea", "{\"drainSwordLearned\": 1, " HORIZONTAL_HERO "}", 8, {},
     {{11, 61, 49}, {2, 61, 41}}, {"SPACE", "-"}, R"({"mp": 502})",
     {DRAIN_WINDUP, NEXT, MAGIC, SPARK_WIDE_CELL, SPARK_CELL, DRAIN_SWING}},
    {"DrainSwordDoesNothingBeforeOrnament2", "{}", 8, {{3, 95, 50, 0}}, {}, {"SPACE", "-"},
     R"({"drainSwordPhase": 0, "mp": 500})", {NEXT}},
    {"DrainSwordRefusedByTheLockIsStillMadeReady", R"({"drainSwordLearned": 1, "channelLock": -2})", 8, {}, {},
     {"SPACE"}, R"({"drainSwordPhase": 1, "techniqueCooldown": 0})", {}},

    // ---- 2 laser ----
    {"LaserWithNothingAheadCostsNothing", R"({"comboStep": 2})", 2, {}, {}, {"SPACE"},
     R"({"mp": 500, "techniqueCooldown": 0, "comboStep": 0})", {LASER, LASER_SND}},
    {"LaserHitsTheSmallFryBeforeTheRecord", "{}", 2, {{2, 94, 50, 1}}, {{4, 96, 50}}, {"SPACE"},
     R"({"smallFry": {"hp": {"2": 10}}, "enemies": {"4": {"hp": 2000}}, "mp": 480, "techniqueCooldown": 10})",
     {LASER, LASER_SND, HIT, SPARK_ONE_AHEAD, LASER}},
    {"LaserHitsARecordOneRowSouthWhileFacingNorth", R"({"mp": 20, "powerMultiplier": 2})", 2, {}, {{9, 96, 50}},
     {"SPACE"}, R"({"enemies": {"9": {"hp": 1960}}, "mp": 0, "techniqueCooldown": 10})",
     {LASER, LASER_SND, HIT, spark(292, 286, 387, 381), LASER_TALL}},
    {"LaserBelow20MpIsRefused", R"({"mp": 19, "comboStep": 2})", 2, {{2, 94, 50, 1}}, {}, {"SPACE"},
     R"({"mp": 19, "comboStep": 2, "smallFry": {"hp": {"2": 50}}})", {}},
    {"LaserNeverHitsARecordInAHorizontalArea", "{" HORIZONTAL_HERO "}", 2, {}, {{5, 61, 46}}, {"SPACE"},
     R"({"enemies": {"5": {"hp": 2000}}, "mp": 500})", {LASER, LASER_SND}},

    // ---- 9 rocket launcher ----
    {"RocketHitsEverythingInFrontAndCostsHpBelowNineCells", R"({"playerRow": 99})", 9,
     {{1, 99, 50, 0}, {2, 95, 50, 4}, {3, 90, 50, 9}}, {}, {"SPACE"},
     R"({"smallFry": {"hp": {"1": -50, "2": -50, "3": -50}}, "hp": 800, "mp": 400, "techniqueCooldown": 10,
         "comboStep": 0})",
     {ROCKET, ROCKET_SND, SPARK_WIDE_CELL, spark(162, 242, 268, 318), spark(202, 197, 228, 193)}},
    {"RocketFacingNorthEveryRecordCostsHp", R"({"playerRow": 99})", 9, {}, {{4, 90, 50}, {7, 99, 50}}, {"SPACE"},
     R"({"enemies": {"4": {"hp": 1900}, "7": {"hp": 1900}}, "hp": 800})",
     {ROCKET, ROCKET_SND, SPARK_WIDE_CELL, spark(58, 359, 372, 643)}},
    {"RocketNineRowsSouthIsSafe", R"({"playerRow": 90, "playerFacing": 2, "powerMultiplier": 2})", 9,
     {{1, 99, 50, 9}}, {{7, 99, 50}}, {"SPACE"},
     R"({"smallFry": {"hp": {"1": -150}}, "enemies": {"7": {"hp": 1800}}, "hp": 1000})",
     {ROCKET, ROCKET_SND, spark(202, 197, 228, 193), spark(202, 197, 228, 193)}},
    {"RocketWithNothingInFront", "{}", 9, {{1, 97, 50, 2}}, {}, {"SPACE"},
     R"({"mp": 400, "hp": 1000, "techniqueCooldown": 10, "smallFry": {"hp": {"1": 50}}})", {ROCKET, ROCKET_SND}},
    {"RocketReachesEveryRecordOfAHorizontalArea", "{" HORIZONTAL_HERO "}", 9, {}, {{5, 61, 42}, {6, 61, 48}},
     {"SPACE"}, R"({"enemies": {"5": {"hp": 1900}, "6": {"hp": 1900}}, "hp": 800})",
     {ROCKET, ROCKET_SND, SPARK_WIDE_CELL, SPARK_WIDE_CELL}},

    // ---- 3 Change Fire ----
    {"ChangeFireWithOneMpBurnsOnceAndGoesOut", R"({"mp": 1})", 3, {{0, 95, 50, 0}}, {}, {"SPACE"},
     R"({"smallFry": {"hp": {"0": 45}}, "mp": 0, "changeFireState": 0, "channelling": 0, "channelLock": 0,
         "fireSoundTimer": 0, "comboStep": 1, "techniqueCooldown": 5, "currentTechnique": 0})",
     {FIRE_SND, FIRE, HIT, SPARK_CELL}},
    {"ChangeFireOverAnEmptyCellHoldsTheLockButNotTheFrame", "{}", 3, {}, {}, {"SPACE", "-"},
     R"({"mp": 498, "changeFireState": 1, "channelLock": -2, "channelling": 0, "currentTechnique": 0,
         "fireSoundTimer": 19})",
     {FIRE_SND, FIRE, NEXT, FIRE}},
    {"ChangeFireBurnsTheGruntOnTheCellAndTheRecordsOnTheRow", R"({"powerMultiplier": 2})", 3, {},
     {{11, 95, 50, 2000, 0}, {10, 95, 50}, {8, 95, 50}, {6, 95, 50}}, {"SPACE"},
     R"({"enemies": {"11": {"hp": 1990}, "10": {"hp": 1990}, "8": {"hp": 1990}, "6": {"hp": 1990}},
         "channelling": 1, "currentTechnique": -99})",
     {FIRE_SND, FIRE, HIT, SPARK_CELL, HIT, SPARK_ROW_RIGHT, HIT, SPARK_ROW_MID, HIT, SPARK_ROW_LEFT}},
    {"ChangeFireSecondCastSwitchesItOff",
     R"({"changeFireState": 1, "channelLock": -2, "channelling": 1, "comboStep": 1, "fireSoundTimer": 9})", 3, {},
     {}, {"SPACE"},
     R"({"changeFireState": 0, "channelLock": 0, "channelling": 0, "comboStep": 2, "fireSoundTimer": 0,
         "techniqueCooldown": 5, "mp": 500})",
     {}},
    {"ChangeFireRefusedWhileWaterIsOn",
     R"({"changeWaterState": 1, "channelLock": -3, "channelling": 1, "comboStep": 3, "waterSoundTimer": 4})", 3, {},
     {}, {"SPACE"}, R"({"changeFireState": 0, "changeWaterState": 1, "comboStep": 3, "mp": 499})", {WATER}},
    {"ToggleValuesOutsideTheTableReadAsOff", R"({"changeWaterState": 7, "lifeDrainState": -3})", 3, {}, {},
     {"SPACE"}, R"({"changeFireState": 1, "changeWaterState": 7, "channelLock": -2})", {FIRE_SND, FIRE}},

    // ---- 4 Change Water ----
    {"ChangeWaterRefusedWhileFireIsOn",
     R"({"changeFireState": 1, "channelLock": -2, "comboStep": 1, "fireSoundTimer": 5})", 4, {}, {}, {"SPACE"},
     R"({"changeWaterState": 0, "changeFireState": 1, "comboStep": 1, "mp": 499})", {FIRE}},
    {"ChangeWaterWithOneMpRunsOneFrameAndStopsInTheNext", R"({"mp": 1, "comboStep": 2})", 4, {}, {},
     {"SPACE", "-"},
     R"({"mp": 0, "enemyAttacksBlocked": 0, "changeWaterState": 0, "channelling": 0, "channelLock": 0,
         "waterSoundTimer": 0, "comboStep": 3, "currentTechnique": 0})",
     {WATER, WATER_SND, NEXT, WATER}},
    {"ChangeWaterSoundsEveryFiveFrames", "{}", 4, {}, {}, {"SPACE", "-", "-", "-", "-", "-"},
     R"({"mp": 494, "changeWaterState": 1, "enemyAttacksBlocked": 1, "channelLock": -3, "waterSoundTimer": 5})",
     {WATER, WATER_SND, NEXT, WATER, NEXT, WATER, NEXT, WATER, NEXT, WATER, NEXT, WATER, WATER_SND}},

    // ---- 5 thunder ----
    {"ThunderCompletesTheComboAndFreezesTheCellAndRow", "{\"comboStep\": 4, " HORIZONTAL_HERO "}", 5,
     {{0, 61, 45, 0}}, {{11, 61, 48}, {10, 61, 42}}, {"SPACE"},
     R"({"comboStep": 5, "mp": 400, "smallFry": {"freezeTimer": {"0": 40}, "hp": {"0": 50}},
         "enemies": {"11": {"freezeTimer": 40}, "10": {"freezeTimer": 40, "hp": 2000}}})",
     {THUNDER, THUNDER_SND, SPARK_CELL, SPARK_ROW_LEFT, SPARK_ROW_RIGHT}},
    {"ThunderWithNoTargetStillCostsAndBreaksTheCombo", R"({"comboStep": 3})", 5, {}, {}, {"SPACE"},
     R"({"comboStep": 0, "mp": 400})", {THUNDER, THUNDER_SND}},
    {"ThunderIsLostWhileWaterHoldsTheFrame",
     R"({"changeWaterState": 1, "channelLock": -3, "channelling": 1, "comboStep": 4, "waterSoundTimer": 4})", 5, {},
     {}, {"SPACE"}, R"({"comboStep": 4, "mp": 499, "techniqueQueue": [0]})", {WATER}},
    {"ThunderBelow100Mp", R"({"mp": 99, "comboStep": 4})", 5, {{0, 95, 50, 0}}, {}, {"SPACE"},
     R"({"mp": 99, "comboStep": 4, "smallFry": {"freezeTimer": {"0": 0}}})", {}},

    // ---- 6 air shot ----
    {"AirShotFacingNorthBlowsTheWholeAreaToItsFirstRow", R"({"enemies": {"3": {"row": 97, "col": 50, "asleep": 1}}})", 6,
     {{0, 93, 50, 2}, {1, 98, 50, 3}}, {{4, 96, 50}}, {"SPACE"},
     R"({"smallFry": {"row": {"0": 90, "1": 90}, "col": {"0": 50, "1": 50}, "area": {"0": 0}},
         "enemies": {"4": {"row": 90}, "3": {"row": 97}}, "mp": 490, "comboStep": 0})",
     {AIR, AIR_SND}},
    {"AirShotFacingSouthBlowsToTheLastRow", R"({"playerFacing": 2, "mp": 10})", 6, {{0, 93, 50, 2}}, {}, {"SPACE"},
     R"({"smallFry": {"row": {"0": 99}}, "mp": 0})", {AIR, AIR_SND}},
    {"AirShotFacingEastBlowsToTheLastColumn", "{" HORIZONTAL_HERO "}", 6, {{0, 61, 42, 3}}, {{6, 61, 48}},
     {"SPACE"}, R"({"smallFry": {"col": {"0": 50}, "row": {"0": 61}}, "enemies": {"6": {"col": 50}}})",
     {AIR, AIR_SND}},
    {"AirShotFacingWestBlowsToTheFirstColumn", "{\"playerFacing\": 2, " HORIZONTAL_HERO "}", 6, {{0, 61, 48, 3}},
     {}, {"SPACE"}, R"({"smallFry": {"col": {"0": 41}}})", {AIR, AIR_SND}},
    {"AirShotBelow10Mp", R"({"mp": 9})", 6, {{0, 93, 50, 2}}, {}, {"SPACE"}, R"({"smallFry": {"row": {"0": 93}}})",
     {}},

    // ---- 7 Life Drain ----
    {"LifeDrainNeedsOrnament1", "{}", 7, {{0, 93, 50, 2}}, {}, {"SPACE"},
     R"({"lifeDrainState": 0, "hp": 1000, "drainUseCount": 0})", {}},
    {"LifeDrainHealsForTheLivingOfTheHerosAndTheBoxesAreas",
     R"({"lifeDrainLearned": 1, "hp": 900, "drainBoxAArea": 5})", 7, {{0, 93, 50, 2}, {1, 94, 50, 1, 0}},
     {{4, 70, 45}, {6, 70, 35}, {3, 0, 0}}, {"SPACE"},
     R"({"hp": 902, "attackRollBias": 9, "drainUseCount": 1, "lifeDrainState": 1, "channelLock": -2,
         "channelling": 1, "currentTechnique": -99, "techniqueCooldown": 5, "comboStep": 0})",
     {DRAIN, MAGIC, MAGIC}},
    {"LifeDrainSwitchesOnOnlyBelowSixtyFramesSpent", R"({"lifeDrainLearned": 1, "drainUseCount": 60})", 7, {}, {},
     {"SPACE"}, R"({"lifeDrainState": 0, "drainUseCount": 60})", {}},
    {"LifeDrainStopsItselfAfterThreeHundredFrames",
     R"({"lifeDrainLearned": 1, "lifeDrainState": 1, "drainUseCount": 299, "channelLock": -2, "channelling": 1,
         "attackRollBias": 9})",
     -1, {}, {}, {"-", "-"},
     R"({"lifeDrainState": 0, "drainUseCount": 300, "attackRollBias": 0, "channelLock": 0, "channelling": 0})",
     {DRAIN, NEXT}},
    {"LifeDrainPastSixtyFramesIgnoresTheCast",
     R"({"lifeDrainLearned": 1, "lifeDrainState": 1, "drainUseCount": 100, "channelLock": -2, "channelling": 1})",
     7, {}, {}, {"SPACE"}, R"({"lifeDrainState": 1, "drainUseCount": 101})", {DRAIN}},
    {"LifeDrainSecondCastSwitchesItOff",
     R"({"lifeDrainLearned": 1, "lifeDrainState": 1, "drainUseCount": 10, "channelLock": -2, "channelling": 1,
         "attackRollBias": 9})",
     7, {}, {}, {"SPACE"},
     R"({"lifeDrainState": 0, "drainUseCount": 10, "attackRollBias": 0, "channelLock": 0, "channelling": 0,
         "techniqueCooldown": 5})",
     {}},

    // ---- the side-step rule and numbers without a technique ----
    {"SideStepStopsChangeFireInTheNextFrame",
     R"({"changeFireState": 1, "channelLock": -2, "fireSoundTimer": 5, "sidestepPosition": 1})", -1, {}, {},
     {"-", "-"}, R"({"changeFireState": 2, "channelLock": 0, "channelling": 0, "mp": 499, "fireSoundTimer": 0})",
     {FIRE, NEXT}},
    {"SideStepWithEverythingOffStillClearsChannelling", R"({"channelling": 1, "sidestepPosition": -1})", -1, {}, {},
     {"-", "-"}, R"({"channelling": 0, "changeWaterState": 2})", {NEXT}},
    {"ZeroIsPoppedAndDoesNothing", R"({"comboStep": 2})", 0, {}, {}, {"SPACE"},
     R"({"comboStep": 2, "mp": 500, "techniqueCooldown": 0})", {}},
    {"NumberPastTheTechniquesDoesNothing", R"({"comboStep": 2, "techniqueQueue": [0, 9]})", 25, {}, {}, {"SPACE"},
     R"({"comboStep": 2, "mp": 500, "techniqueQueue": [9, 0]})", {}},
};

// Joins the technique fixture to a parameter so that StateAndTraceAfter runs once per CAST_CASES
// row.
class CastTest : public TechniqueTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastTest, StateAndTraceAfter) {
    const CastCase& c = GetParam();
    // The base state goes in first, then the row's before, then the cast; this order lets a row
    // move or turn the hero before casting.
    given(R"({"playerRow": 95, "playerCol": 50, "playerFacing": 1})");
    given(c.before);
    // -1 skips the editValue so the Life Drain and side-step rows run frames with nothing cast.
    if (c.cast >= 0) given(R"({"editValue": )" + std::to_string(c.cast) + "}");
    // The world is taken after all JSON states, so the placements below are written last and are
    // not overwritten.
    GameWorld& g = w();
    for (const Fry& f : c.fry) {
        // The narrowing casts fit the int8_t arrays; HP is assigned without narrowing.
        g.smallFry.row[f.slot] = static_cast<int8_t>(f.row);
        g.smallFry.col[f.slot] = static_cast<int8_t>(f.col);
        g.smallFry.distance[f.slot] = static_cast<int8_t>(f.distance);
        g.smallFry.hp[f.slot] = f.hp;
        // Every placed fry is woken, so no row has to mention asleep for it.
        g.smallFry.asleep[f.slot] = 0;
    }
    for (const Rec& r : c.records) {
        // The record number is the index with no offset: record 4 in a row is g.enemies[4].
        EnemyRecord& e = g.enemies[r.record];
        e.row = static_cast<int8_t>(r.row);
        e.col = static_cast<int8_t>(r.col);
        e.hp = r.hp;
        e.distance = static_cast<int8_t>(r.distance);
        e.asleep = 0;
    }
    std::vector<std::string> trace;
    // Frames run in key order, one key string each.
    for (size_t f = 0; f < c.keys.size(); ++f) {
        // NEXT goes before every frame except the first. A one-key row therefore has no separator,
        // and DrainSwordDoesNothingBeforeOrnament2, whose two frames draw nothing, expects exactly
        // {NEXT}.
        if (f) trace.push_back(NEXT);
        // The lines the frame returns are moved into the running trace in the order they were
        // produced.
        for (std::string& e : frame(c.keys[f])) trace.push_back(std::move(e));
    }
    // EXPECT rather than ASSERT, so a wrong trace still lets the state check below report.
    EXPECT_EQ(trace, c.trace);
    expectState(c.after);
}

// Each instance is named by its row's name field rather than by its index.
INSTANTIATE_TEST_SUITE_P(Techniques, CastTest, ::testing::ValuesIn(CAST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the first frame of a one-MP Change Water reaches the attacks step
// with the attacks blocked.
TEST_F(TechniqueTest, ChangeWaterWithOneMpProtectsOneFrame) {
    // One MP and Change Water as the edit value; the hero keeps the fixture's default position.
    given(R"({"mp": 1, "editValue": 4})");
    // The table's one-MP Change Water row sees only the end state; checking after each frame shows
    // that the block was set in the first frame.
    frame("SPACE");
    // After frame one the attacks are blocked, the MP is already 0 and water is still on.
    expectState(R"({"enemyAttacksBlocked": 1, "mp": 0, "changeWaterState": 1})", "first frame");
    frame("-");
    // The next frame turns water off and lifts the block, with the MP still at 0.
    expectState(R"({"enemyAttacksBlocked": 0, "mp": 0, "changeWaterState": 0})", "second frame");
}

}  // namespace
