// The play frame: one flat list of the steps of the world, the view and the
// techniques, in their order.
#pragma once

#include "game/state.h"

void playFrame(GameWorld& w);

// The HP and MP bounds at the end of a frame; HP below 1 ends the game.
void applyHpMpBounds(GameWorld& w);
// Waits until 100 - speedBonus ms have passed since the frame head.
void paceFrame(const GameWorld& w);
