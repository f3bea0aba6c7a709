/*
 * Lists the three dead-end pick-ups. When the hero stands on a pick-up's far-end cell facing its
 * way, its flags are set through member pointers into GameState.
 */
#include "game/pick_ups.h"

namespace {

// The depth of the far-end cell, where a pick-up is taken.
constexpr float PICKUP_DEPTH = 9.0f;

}  // namespace

const PickUp PICK_UPS[PICKUP_COUNT] = {
    {Area::OrnamentSpur, FACING_SOUTH_OR_WEST, imgOrnament1, imgOrnament1Taken, &GameState::ornament1Taken,
     &GameState::lifeDrainLearned},
    {Area::WestLink, FACING_SOUTH_OR_WEST, imgOrnament2, imgOrnament2Taken, &GameState::ornament2Taken,
     &GameState::drainSwordLearned},
    {Area::KeySpur, FACING_SOUTH_OR_WEST, imgKey, imgKeyTaken, &GameState::key1Taken, nullptr},
};

const PickUp* pickUpInView(int area, int facing) {
    for (const PickUp& p : PICK_UPS)
        if (p.area == area && p.facing == facing) return &p;
    return nullptr;
}

void takePickUp(GameWorld& w) {
    const PickUp* p = pickUpInView(w.player.playerArea, w.player.playerFacing);
    // This is an exact float compare, so a mid-step depth such as 8.5 does not take the pick-up.
    if (!p || w.player.playerDepth != PICKUP_DEPTH) return;
    w.game.*p->takenFlag = 1;
    if (p->learnedFlag) w.game.*p->learnedFlag = 1;
}
