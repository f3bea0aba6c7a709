#include "techniques/technique_rules.h"

#include <algorithm>

#include "platform/kit.h"
#include "techniques/techniques.h"

// ---- the queue's five slots --------------------------------------------------

int32_t* queueSlotAt(GameWorld& w, int slot) {
    return slot >= 1 && slot <= QUEUE_SLOTS ? &w.queue.techniqueQueue[slot] : nullptr;
}

const int32_t* queueSlotAt(const GameWorld& w, int slot) {
    return slot >= 1 && slot <= QUEUE_SLOTS ? &w.queue.techniqueQueue[slot] : nullptr;
}

void loadEditValueFromCursor(GameWorld& w) {
    if (const int32_t* selected = queueSlotAt(w, w.queue.queueCursor)) w.queue.editValue = *selected;
}

// ---- what varies by technique number -------------------------------------------

namespace {

using enum LockGate;
using enum ComboEvent;

// Row 0 stands for every number without a technique: no lock value, no MP
// and no cooldown lets it through (isCastOf never matches it anyway).
const TechniqueRule TECHNIQUE_RULES[TECHNIQUE_COUNT + 1] = {
    // handler, lock, MP needed, waits for cooldown, MP cost, cooldown, combo
    {nullptr, Free, INT32_MAX, true, 0, 0, Keep},                          // no technique
    {handleSword, Free, 0, true, 0, 2, Reset},                             // 1 sword: cost nothing, even at 0 MP
    {handleLaser, Free, 20, false, 20, 10, Reset},                         // 2 laser: cost and cooldown only on a hit
    {handleChangeFire, NotWater, 1, false, 1, 5, ChangeFireCast},          // 3 Change Fire: 1 MP a frame while on
    {handleChangeWater, NotFireOrDrain, 1, false, 1, 5, ChangeWaterCast},  // 4 Change Water: 1 MP a frame while on
    {handleThunder, Free, 100, false, 100, 0, ThunderCast},                // 5 thunder
    {handleAirShot, Free, 10, false, 10, 0, Reset},                        // 6 air shot
    {handleLifeDrain, Ignored, NO_MP_TEST, false, 0, 5, Reset},            // 7 Life Drain
    {handleDrainSword, Free, NO_MP_TEST, true, 0, 2, Reset},               // 8 drain sword
    {handleRocketLauncher, Free, 100, true, 100, 10, Reset},               // 9 rocket launcher
    {handleDrainBoxes, Free, 50, true, 50, 10, Reset},                     // 10 drain box (needs Life Drain learned)
    {handleDrainBoxes, Free, 50, true, 50, 10, Reset},                     // 11 drain box
    {handleDrainBoxes, Free, 50, true, 50, 10, Reset},                     // 12 drain box
    {handleChargeEnergy, Free, NO_MP_TEST, true, 0, 5, Reset},             // 13 charge energy: pays in HP, not MP
    {handleSlotBomb, Ignored, 50, false, 0, 0, Keep},                      // 14 slot bomb: free; outcomes reset combo
    {handleSlotBomb, Ignored, 50, false, 0, 0, Keep},                      // 15 slot bomb
    {handlePushBlocks, Free, 5, false, 5, 0, Reset},                       // 16 repel
    {handlePushBlocks, Free, 5, false, 5, 0, Reset},                       // 17 attract
    {handlePushBlocks, Free, 5, false, 5, 0, Reset},                       // 18 turn right
    {handlePushBlocks, Free, 5, false, 5, 0, Reset},                       // 19 turn left
    {handleSpaceBarrier, Free, 100, true, 100, 10, Reset},                 // 20 space barrier
    {handleSpaceBarrier, Free, 100, true, 100, 10, Reset},                 // 21 space barrier
    {handleFlash, Free, 10, false, 10, 0, Reset},                          // 22 flash (needs open side columns)
    {handleReflect, Ignored, 30, true, 30, 0, Reset},                      // 23 reflect: its run holds its cooldown
    {handleSeriousMode, Ignored, NO_MP_TEST, false, 0, 3, Reset},          // 24 serious mode
};

}  // namespace

const TechniqueRule& techniqueRule(int number) {
    return number >= 1 && number <= TECHNIQUE_COUNT ? TECHNIQUE_RULES[number] : TECHNIQUE_RULES[0];
}

bool isCastOf(const GameWorld& w, Technique::Number t) { return w.tech.currentTechnique == t; }

std::optional<Technique::Number> castOfFamily(const GameWorld& w, std::initializer_list<Technique::Number> family) {
    for (Technique::Number t : family)
        if (isCastOf(w, t)) return t;
    return std::nullopt;
}

bool lockAllows(const GameWorld& w, Technique::Number t) {
    const int32_t lock = w.tech.channelLock;
    switch (techniqueRule(t).lock) {
        case Free: return lock == CHANNEL_FREE;
        case NotWater: return lock != CHANNEL_WATER;
        case NotFireOrDrain: return lock != CHANNEL_FIRE_OR_DRAIN;
        case Ignored: return true;
    }
    return false;
}

bool mpAllows(const GameWorld& w, Technique::Number t) {
    const int32_t needed = techniqueRule(t).mpNeeded;
    return needed == NO_MP_TEST || w.game.mp >= needed;
}

bool cooldownAllows(const GameWorld& w, Technique::Number t) {
    return !techniqueRule(t).waitsForCooldown || w.tech.techniqueCooldown < 1;
}

bool castGatePasses(const GameWorld& w, Technique::Number t) {
    return isCastOf(w, t) && lockAllows(w, t) && mpAllows(w, t) && cooldownAllows(w, t);
}

void payMp(GameWorld& w, Technique::Number t) { loseSaturated(w.game.mp, techniqueRule(t).mpCost); }

void startCooldown(GameWorld& w, Technique::Number t) {
    const int32_t cooldown = techniqueRule(t).cooldown;
    if (cooldown != 0) w.tech.techniqueCooldown = cooldown;
}

void applyCastCombo(GameWorld& w, Technique::Number t) { applyCombo(w, techniqueRule(t).combo); }

void openCast(GameWorld& w, Technique::Number t, ImageId picture, const ViewRect& r, OneShotId sound) {
    applyCastCombo(w, t);
    drawPicture(w, picture, r);
    payMp(w, t);
    playTechniqueSound(sound);
}

int8_t comboStepAfter(int8_t step, ComboEvent event) {
    switch (event) {
        case Keep: return step;
        case Reset: return 0;
        case ChangeFireCast:
            if (step >= 3 && step <= 5) step = 0;
            if (step == 0) return 1;
            if (step == 1) return 2;
            return step;
        case ChangeWaterCast:
            if (step == 2) return 3;
            if (step == 3) return 4;
            return 0;
        case ThunderCast: return step == 4 ? 5 : 0;
    }
    return step;
}

void applyCombo(GameWorld& w, ComboEvent event) { w.tech.comboStep = comboStepAfter(w.tech.comboStep, event); }

// ---- targets -------------------------------------------------------------------

namespace {

struct Spot {
    int row, col, area;
};

bool sameArea(const GameWorld& w, int area) { return area == w.player.playerArea; }

// The cell one step ahead along the hero's facing, tested the way the
// small-fry are: a row above or below in a vertical area, a column beside in
// a horizontal one (the other coordinate always matches within the area).
bool oneStepAhead(const GameWorld& w, const Spot& s) {
    const Player& p = w.player;
    const int64_t row = p.playerRow, col = p.playerCol;
    if (p.playerFacing == FACING_NORTH_OR_EAST) return s.row == row - 1 || s.col == col + 1;
    if (p.playerFacing == FACING_SOUTH_OR_WEST) return s.row == row + 1 || s.col == col - 1;
    return false;
}

bool smallFryPasses(const GameWorld& w, const Spot& s, TargetTest test) {
    const Player& p = w.player;
    if (!sameArea(w, s.area)) return false;
    switch (test) {
        case TargetTest::InCell:
        case TargetTest::InCellRow: return s.row == p.playerRow && s.col == p.playerCol;
        case TargetTest::Ahead: return oneStepAhead(w, s);
        case TargetTest::InFront: return aheadOfHero(p, s.row, s.col);
        case TargetTest::InArea: return true;
    }
    return false;
}

// Records are found by row and area; only the grunt's InCell wants his column.
bool recordPasses(const GameWorld& w, int record, const Spot& s, TargetTest test) {
    const Player& p = w.player;
    if (!sameArea(w, s.area)) return false;
    switch (test) {
        case TargetTest::InCell:
            return s.row == p.playerRow && (record != ENEMY_WANDERING_GRUNT || s.col == p.playerCol);
        case TargetTest::InCellRow: return s.row == p.playerRow;
        case TargetTest::Ahead: return s.row == int64_t{p.playerRow} + 1;
        case TargetTest::InFront: return rowAheadOfHero(p, s.row);
        case TargetTest::InArea: return true;
    }
    return false;
}

}  // namespace

bool smallFryTargeted(const GameWorld& w, int slot, TargetTest test) {
    if (slot < 0 || slot >= SMALL_FRY_CAPACITY) return false;
    const SmallFry& f = w.smallFry;
    return f.asleep[slot] == 0 && smallFryPasses(w, {f.row[slot], f.col[slot], f.area[slot]}, test);
}

bool recordTargeted(const GameWorld& w, int record, TargetTest test) {
    if (record < 0 || record >= ENEMY_COUNT) return false;
    const EnemyRecord& e = w.enemies[record];
    return e.asleep == 0 && recordPasses(w, record, {e.row, e.col, e.area}, test);
}

int rowsFromHero(const GameWorld& w, int row) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{row} - w.player.playerRow, INT32_MIN, INT32_MAX));
}

// ---- pictures, sounds and the hit effect ---------------------------------------

void playTechniqueSound(OneShotId sound) { PlaySoundFile(oneShotPath(sound), KIT_PLAYTYPE_BACK); }

void drawDepthSpark(const GameWorld& w, int d, int x0, int x1) {
    drawPicture(w, imgHitSpark, depthSparkRect(d, x0, x1));
}

void drawPerspectiveSpark(const GameWorld& w, int row, int s) {
    drawPicture(w, imgHitSpark, perspectiveSparkRect(w.player.playerRow, row, s));
}

namespace {

enum class SparkKind : uint8_t { None, Depth, DepthByDistance, Perspective };

// D x0, x1 (depth: the target's distance, a record's row - playerRow);
// D by distance (a record's own distance); P s.
struct SparkForm {
    SparkKind kind;
    int a, b;
};
constexpr SparkForm D(int x0, int x1) { return {SparkKind::Depth, x0, x1}; }
constexpr SparkForm P(int s) { return {SparkKind::Perspective, s, 0}; }
constexpr SparkForm NONE{SparkKind::None, 0, 0};

// Records by the column of the table they fall in.
enum RecordGroup { GRUNT, RECORDS_10_9, RECORD_8, RECORDS_7_5, RECORDS_4_0, RECORD_GROUPS };

struct SparkRow {
    Technique::Number technique;
    SparkForm smallFry, stone;
    SparkForm records[RECORD_GROUPS];
};

const SparkRow SPARK_TABLE[] = {
    {Technique::Sword, D(180, 300), D(180, 300), {D(130, 300), D(230, 350), D(180, 300), D(130, 300), D(180, 300)}},
    {Technique::DrainSword, D(180, 300), NONE, {D(130, 300), D(230, 350), D(180, 300), D(130, 300), D(180, 300)}},
    {Technique::RocketLauncher, D(130, 300), NONE,
     {D(130, 300), D(130, 300), D(130, 300), D(130, 300), D(130, 300)}},
    {Technique::Laser, D(180, 300), NONE, {P(0), P(50), P(0), P(0), P(0)}},
    {Technique::ChangeFire, D(180, 300), NONE,
     {{SparkKind::DepthByDistance, 180, 300}, P(50), P(0), P(-50), P(0)}},
    {Technique::Thunder, D(180, 300), NONE, {P(-50), P(50), P(0), P(-50), P(0)}},
};

const SparkRow* sparkRowOf(Technique::Number t) {
    for (const SparkRow& row : SPARK_TABLE)
        if (row.technique == t) return &row;
    return nullptr;
}

RecordGroup recordGroupOf(int record) {
    if (record == ENEMY_WANDERING_GRUNT) return GRUNT;
    if (record >= 9) return RECORDS_10_9;
    if (record == 8) return RECORD_8;
    if (record >= 5) return RECORDS_7_5;
    return RECORDS_4_0;
}

// depth: what a D form uses; distance: what a D-by-distance form uses.
void drawSparkForm(const GameWorld& w, const SparkForm& f, int depth, int distance, int row) {
    switch (f.kind) {
        case SparkKind::None: return;
        case SparkKind::Depth: drawDepthSpark(w, depth, f.a, f.b); return;
        case SparkKind::DepthByDistance: drawDepthSpark(w, distance, f.a, f.b); return;
        case SparkKind::Perspective: drawPerspectiveSpark(w, row, f.a); return;
    }
}

}  // namespace

void drawSmallFrySpark(const GameWorld& w, Technique::Number t, int slot) {
    const SparkRow* row = sparkRowOf(t);
    if (!row || slot < 0 || slot >= SMALL_FRY_CAPACITY) return;
    const int d = w.smallFry.distance[slot];
    drawSparkForm(w, row->smallFry, d, d, w.smallFry.row[slot]);
}

void drawStoneSpark(const GameWorld& w, Technique::Number t, int stone) {
    const SparkRow* row = sparkRowOf(t);
    if (!row || stone < 0 || stone >= STONE_COUNT) return;
    const Stone& s = w.stones[stone];
    drawSparkForm(w, row->stone, s.distance, s.distance, s.row);
}

void drawRecordSpark(const GameWorld& w, Technique::Number t, int record) {
    const SparkRow* row = sparkRowOf(t);
    if (!row || record < 0 || record >= ENEMY_COUNT) return;
    const EnemyRecord& e = w.enemies[record];
    drawSparkForm(w, row->records[recordGroupOf(record)], rowsFromHero(w, e.row), e.distance, e.row);
}

// ---- the toggles ----------------------------------------------------------------

int8_t toggleState(int8_t raw) { return raw == TOGGLE_ON || raw == TOGGLE_STOPPING ? raw : TOGGLE_OFF; }

void castToggle(int8_t& toggle) { toggle = static_cast<int8_t>(toggleState(toggle) + 1); }

void stopToggle(GameWorld& w, int8_t& toggle) {
    toggle = TOGGLE_OFF;
    w.tech.channelling = 0;
    w.tech.channelLock = CHANNEL_FREE;
}
