/*
 * Holds the rules that the small-fry and the enemy records share. A processing typically draws its
 * rolls with drawRolls, passes the act to stepActor against one of the StepRules tables, and then
 * calls putBackIfBlocked with the position it saved beforehand. The in-front tests and the
 * saturating counters are used by the actors and the techniques alike.
 */
#include "game/actor_rules.h"

#include <limits>

#include "game/map.h"
#include "platform/kit.h"

namespace {
// With lowAct 0, approaches() rejects every act for this direction, so only the plain acts 1 to 4
// move the actor that way.
constexpr ApproachRule NO_APPROACH{0, 0, AXIS_ANY};
}  // namespace

// Act 5 or 6 steps south in a vertical area, or west in a horizontal one; 9 or 10 steps north or
// east. For example, act 5 with the small-fry on row 3, the hero on row 7 and both in the same
// vertical area gives row 4.
const StepRules SMALL_FRY_STEPS = {
    {5, 6, AXIS_VERTICAL},
    {9, 10, AXIS_VERTICAL},
    {5, 6, AXIS_HORIZONTAL},
    {9, 10, AXIS_HORIZONTAL},
};
// The grunt closes in along rows and columns whatever the hero's axis.
const StepRules WANDERING_GRUNT_STEPS = {
    {5, 8, AXIS_ANY},
    {9, 12, AXIS_ANY},
    {5, 8, AXIS_ANY},
    {9, 12, AXIS_ANY},
};
// The placed records close in along rows only.
const StepRules PLACED_RECORD_STEPS = {
    {5, 8, AXIS_ANY},
    {9, 12, AXIS_ANY},
    NO_APPROACH,
    NO_APPROACH,
};

bool heroAtStart(const GameWorld& w) {
    return w.player.playerArea == Area::StartCorridor && w.player.playerDepth == 0.0f;
}

void applyWake(const GameWorld& w, const WakeTrigger& wake, uint8_t& asleep, int32_t hp) {
    const Player& p = w.player;
    switch (wake.rule) {
        case WakeRule::HeroOnTrigger:
            // Waking on the trigger ignores hit points, and it needs the area, the depth (compared
            // exactly) and the facing all to match.
            if (p.playerArea == wake.area && p.playerDepth == wake.depth && p.playerFacing == wake.facing) asleep = 0;
            break;
        case WakeRule::HeroLeftStart:
            // Only an asleep value of exactly 1 wakes here, and only for an actor that is still
            // alive.
            if (asleep == 1 && hp >= 1 && !heroAtStart(w)) asleep = 0;
            break;
    }
}

Rolls drawRolls(const GameWorld& w, int32_t hp, int8_t freezeTimer, uint8_t asleep) {
    Rolls r{};
    // The early return skips every GetRand call, so a dead, frozen or sleeping actor draws nothing
    // from the random sequence.
    if (hp < 1 || freezeTimer != 0 || asleep != 0) return r;
    r.act = static_cast<int8_t>(GetRand(15));
    r.move = static_cast<int8_t>(GetRand(1));
    // The attack roll's bound is lowered by the technique's attackRollBias.
    r.attack = static_cast<int8_t>(GetRand(10 - w.tech.attackRollBias));
    return r;
}

namespace {

// An approach act toward the hero, in his area and on an axis the rule allows.
bool approaches(const Player& p, const ApproachRule& rule, int act, int area) {
    // The act window is inclusive at both ends.
    if (rule.lowAct == 0 || act < rule.lowAct || act > rule.highAct) return false;
    if (rule.axis != AXIS_ANY && p.playerAxis != rule.axis) return false;
    return area == p.playerArea;
}

}  // namespace

void stepActor(const GameWorld& w, const StepRules& rules, int act, int area, int8_t& row, int8_t& col) {
    const Player& p = w.player;
    // Each test reads the row and column the test before it left. Under WANDERING_GRUNT_STEPS, act
    // 5 matches both the south and the west rule, so one call can move the grunt diagonally.
    if (act == 1 || (row < p.playerRow && approaches(p, rules.south, act, area))) row = static_cast<int8_t>(row + 1);
    if (act == 2 || (row > p.playerRow && approaches(p, rules.north, act, area))) row = static_cast<int8_t>(row - 1);
    if (act == 3 || (col > p.playerCol && approaches(p, rules.west, act, area))) col = static_cast<int8_t>(col - 1);
    if (act == 4 || (col < p.playerCol && approaches(p, rules.east, act, area))) col = static_cast<int8_t>(col + 1);
}

void putBackIfBlocked(const GameWorld& w, int8_t& row, int8_t& col, int8_t& area, int8_t savedRow, int8_t savedCol,
                      int8_t savedArea) {
    // Only CELL_WALL sends the actor back, and then the row, column and area are restored
    // together.
    if (workMapAt(w, row, col) != CELL_WALL) return;
    col = savedCol;
    row = savedRow;
    area = savedArea;
}

bool rowAheadOfHero(const Player& p, int row) {
    // A facing that is neither value counts as not ahead.
    if (p.playerFacing == FACING_NORTH_OR_EAST) return row <= p.playerRow;
    if (p.playerFacing == FACING_SOUTH_OR_WEST) return row >= p.playerRow;
    return false;
}

bool colAheadOfHero(const Player& p, int col) {
    if (p.playerFacing == FACING_NORTH_OR_EAST) return col >= p.playerCol;
    if (p.playerFacing == FACING_SOUTH_OR_WEST) return col <= p.playerCol;
    return false;
}

bool aheadOfHero(const Player& p, int row, int col) {
    if (p.playerAxis == AXIS_VERTICAL) return rowAheadOfHero(p, row);
    if (p.playerAxis == AXIS_HORIZONTAL) return colAheadOfHero(p, col);
    return false;
}

void addSaturated(int32_t& value, int64_t amount) {
    int64_t sum = int64_t{value} + amount;
    if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
    value = static_cast<int32_t>(sum);
}

void payBonus(GameWorld& w, const DefeatBonus& bonus) {
    // Each counter saturates on its own.
    addSaturated(w.game.koCount, bonus.koCount);
    addSaturated(w.game.hp, bonus.hp);
    addSaturated(w.game.mp, bonus.mp);
}

void drawNumber(const GameWorld& w, int x, int y, int value) { DrawFormatString(x, y, w.game.colorWhite, "%d", value); }
