// The hero's step, turn and dodge, the area change, and the frame-head copies
// that put back moves ending on a blocked cell.
#pragma once

#include "game/state.h"

void copyFrameHead(GameWorld& w);
void tickMovementTimers(GameWorld& w);
void moveHero(GameWorld& w);
void enterArea(GameWorld& w);
void confineActors(GameWorld& w);

// The play frame's steps from the frame-head copies to the area change:
// copies, timers, pad input and hero movement, map rebuild and area pass 1,
// area change.
void runHeroMovementSteps(GameWorld& w);
