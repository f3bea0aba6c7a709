#include "game/smallfry.h"

#include <cstddef>
#include <cstdint>

#include "forms/picture_forms.h"
#include "game/actor_rules.h"
#include "game/actors.h"
#include "game/picture.h"
#include "platform/kit.h"

// Each kill grows the swarm by one slot, and by more the longer the fight
// has gone on: every row whose koCount is passed adds its slots.
const SwarmGrowthStep SWARM_GROWTH[SWARM_GROWTH_STEPS] = {
    {100, 1}, {200, 1}, {300, 2}, {500, 3}, {1000, 4}, {2000, 5}, {5000, 1000},
};

int swarmGrowthAfterKill(int32_t koCount) {
    int grow = 1;
    for (const SwarmGrowthStep& step : SWARM_GROWTH) {
        if (koCount > step.koAbove) grow += step.extraSlots;
    }
    return grow;
}

namespace {

constexpr int KILL_REWARD = 5;
constexpr int INFO_SMALL_FRY = 1;

void drawFrontBall(GameWorld& w, int i) {
    const SmallFry& s = w.smallFry;
    int d = s.distance[i];
    drawPicture(w, smallFryImage(i), ballForm(d));
    if (s.row[i] == w.player.playerRow && s.col[i] == w.player.playerCol) {
        drawNumber(w, 156, 220, d);
        drawNumber(w, 256, 220, s.hp[i]);
    }
}

void payKill(GameWorld& w, int i) {
    SmallFry& s = w.smallFry;
    addSaturated(w.game.koCount, 1);
    s.killCounted[i] = 1;
    w.game.infoFound[INFO_SMALL_FRY] = 1;
    addSaturated(isMetalBall(i) ? w.game.hp : w.game.mp, KILL_REWARD);
    s.asleep[i] = 1;
    addSaturated(w.game.smallFryCount, swarmGrowthAfterKill(w.game.koCount));
}

// Wake, rolls, step, front sprite and kill of a slot that this layer processes.
void processSlot(GameWorld& w, int i) {
    SmallFry& s = w.smallFry;
    const Player& p = w.player;
    applyWake(w, WAKE_ONCE_HERO_LEFT_START, s.asleep[i], s.hp[i]);
    if (s.hp[i] < 1) s.hp[i] = 0;

    Rolls r = drawRolls(w, s.hp[i], s.freezeTimer[i], s.asleep[i]);
    w.scratch.smallFryActRoll = r.act;
    w.scratch.smallFryMoveRoll = r.move;
    s.attackRoll[i] = r.attack;
    if (r.move == 1) stepActor(w, SMALL_FRY_STEPS, r.act, s.area[i], s.row[i], s.col[i]);
    putBackIfBlocked(w, s.row[i], s.col[i], s.area[i], s.savedRow[i], s.savedCol[i], s.savedArea[i]);
    s.distance[i] = static_cast<int8_t>(distanceAlongHeroAxis(p, s.row[i], s.col[i]));

    // One front sprite per layer; a sleeping ball ahead shows too.
    if (w.scratch.onceGuard == 0 && s.hp[i] >= 1 && s.area[i] == p.playerArea && aheadOfHero(p, s.row[i], s.col[i])) {
        w.scratch.onceGuard = 1;
        drawFrontBall(w, i);
    }
    if (s.hp[i] == 0 && s.killCounted[i] == 0) payKill(w, i);
    s.done[i] = 1;
}

void measure(GameWorld& w, int i) {
    SmallFry& s = w.smallFry;
    s.distance[i] = static_cast<int8_t>(distanceAlongHeroAxis(w.player, s.row[i], s.col[i]));
}

// A slot in the hero's area waits for the layer of its distance; one
// elsewhere goes in the first layer. Each goes once a frame. False when the
// slot is left waiting.
inline bool processIfItsLayer(GameWorld& w, int i) {
    const SmallFry& s = w.smallFry;
    if (s.done[i] != 0) return true;
    if (s.distance[i] != w.scratch.drawLayer && s.area[i] == w.player.playerArea) return false;
    processSlot(w, i);
    return true;
}

}  // namespace

void processSmallFry(GameWorld& w, int i) {
    if (i < 0 || i >= SMALL_FRY_CAPACITY) return;
    measure(w, i);
    processIfItsLayer(w, i);
}

// Every slot is measured in every layer, but a slot's distance and area
// change only when it moves, which only its own processing does (and that
// measures it again and marks it done), and the hero stands still through
// the pass. So a slot measured in an earlier layer of this pass would measure
// the same, and one left waiting there is taken exactly in the layer of its
// distance: only those waiting are looked at again, then the slots that came
// into play since, in the same increasing order as the whole loop.
void processSmallFryLayer(GameWorld& w, SmallFryPass& pass) {
    const int layer = w.scratch.drawLayer;
    std::size_t kept = 0;
    for (int i : pass.waiting) {
        if (w.smallFry.distance[i] == layer) processSlot(w, i);
        else pass.waiting[kept++] = i;
    }
    pass.waiting.resize(kept);
    for (int i = pass.measured; i < smallFryInPlay(w); ++i) {
        measure(w, i);
        if (!processIfItsLayer(w, i)) pass.waiting.push_back(i);
        pass.measured = i + 1;
    }
}
