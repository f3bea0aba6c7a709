// The kinds of the swarm and its growth with the kills.
#pragma once

#include <cstdint>

#include "game/asset_tables.h"

// The small-fry kinds by slot parity: metal balls heal the hero, gold balls
// give magic.
inline bool isMetalBall(int slot) { return slot % 2 == 1; }
inline ImageId smallFryImage(int slot) { return isMetalBall(slot) ? imgMetalBall : imgGoldBall; }

struct SwarmGrowthStep {
    int32_t koAbove;  // applies once koCount is above this
    int extraSlots;
};
constexpr int SWARM_GROWTH_STEPS = 7;
extern const SwarmGrowthStep SWARM_GROWTH[SWARM_GROWTH_STEPS];

// Slots that one kill adds to smallFryCount, given koCount after the kill.
int swarmGrowthAfterKill(int32_t koCount);
