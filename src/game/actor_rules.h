// Rules that the small-fry and the enemy records share: distances from the
// hero, the rolls, the steps, the front-view test and the rewards.
#pragma once

#include <cstdint>

#include "game/enemy_records.h"
#include "game/state.h"

// The hero has not left the start cell yet: area 0 at depth 0.0 exactly.
bool heroAtStart(const GameWorld& w);

// |row - playerRow| in a vertical area, |col - playerCol| in a horizontal one.
// Inline: the update pass measures every slot in play in every layer.
inline int64_t distanceAlongHeroAxis(const Player& p, int row, int col) {
    int64_t d = p.playerAxis == AXIS_VERTICAL ? int64_t{row} - p.playerRow : int64_t{col} - p.playerCol;
    return d < 0 ? -d : d;
}
// Signed row distance: positive south of the hero.
inline int64_t rowsSouthOfHero(const Player& p, int row) { return int64_t{row} - p.playerRow; }

// A sleeping record or small-fry may wake now (asleep set to 0).
void applyWake(const GameWorld& w, const WakeTrigger& wake, uint8_t& asleep, int32_t hp);

// This processing's act, move and attack rolls: all 0 unless the actor is
// alive, unstunned and awake; then drawn in that order.
struct Rolls {
    int8_t act;
    int8_t move;
    int8_t attack;
};
Rolls drawRolls(const GameWorld& w, int32_t hp, int8_t freezeTimer, uint8_t asleep);

// An approach that works whatever the axis of the hero's area.
constexpr int AXIS_ANY = 0;

// Which acts step toward the hero, and on which axis of his area.
struct ApproachRule {
    int8_t lowAct, highAct;  // lowAct 0: this direction has no approach
    int axis;                // AXIS_VERTICAL / AXIS_HORIZONTAL, or AXIS_ANY
};
// Acts 1 to 4 step south, north, west and east anywhere; within the hero's
// area the approach acts step toward him.
struct StepRules {
    ApproachRule south, north, west, east;
};
extern const StepRules SMALL_FRY_STEPS;
extern const StepRules WANDERING_GRUNT_STEPS;
extern const StepRules PLACED_RECORD_STEPS;

// The four step tests in order, each on the position the one before left.
void stepActor(const GameWorld& w, const StepRules& rules, int act, int area, int8_t& row, int8_t& col);

// A cell that is wall (or off the map) puts the actor back to its frame-head copy.
void putBackIfBlocked(const GameWorld& w, int8_t& row, int8_t& col, int8_t& area, int8_t savedRow, int8_t savedCol,
                      int8_t savedArea);

// The in-front test of the actors and the techniques: not behind the hero
// along his facing, his own row or column included; by row in a vertical
// area, by column in a horizontal one, never in no area. It does not look
// at areas: the callers test that the thing stands in the hero's.
bool aheadOfHero(const Player& p, int row, int col);
// Its two halves: along rows whatever the axis (the placed records are
// found by row), and along columns.
bool rowAheadOfHero(const Player& p, int row);
bool colAheadOfHero(const Player& p, int col);

// Adds to a counter of the hero's or the swarm's, saturating at the int32 range.
void addSaturated(int32_t& value, int64_t amount);
// Takes from hit points, MP or a counter the same way: a hand-made state may
// hold them at the very end of their range, where a plain subtraction wraps.
inline void loseSaturated(int32_t& value, int64_t amount) { addSaturated(value, -amount); }

// Pays a defeat bonus once: HP, MP and kills.
void payBonus(GameWorld& w, const DefeatBonus& bonus);

// Draws "%d" with a number in white at (x, y), in the current font.
void drawNumber(const GameWorld& w, int x, int y, int value);
