// The growth of the swarm with the kills.
#pragma once

#include <cstdint>

struct SwarmGrowthStep {
    int32_t koAbove;  // applies once koCount is above this
    int extraSlots;
};
constexpr int SWARM_GROWTH_STEPS = 7;
extern const SwarmGrowthStep SWARM_GROWTH[SWARM_GROWTH_STEPS];

// Slots that one kill adds to smallFryCount, given koCount after the kill.
int swarmGrowthAfterKill(int32_t koCount);
