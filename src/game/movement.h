// The hero's step, turn and dodge, the area change, and the frame-head copies
// that put back moves ending on a blocked cell.
#pragma once

#include "game/state.h"

void copyFrameHead(GameWorld& w);
void tickMovementTimers(GameWorld& w);
void moveHero(GameWorld& w);
void enterArea(GameWorld& w);
void confineActors(GameWorld& w);
