// The body of the draw pass over the side columns of the halls, one slot in
// the current layer, as the frame's loop would run it 12 x smallFryCount
// times. The play frame draws the same picture with drawSideColumnPass
// (view.h); this body is kept for checking that against it.
#pragma once

#include "game/state.h"

// Slot k in a layer: ball k facing north, the wandering grunt, the west
// neighbour views, ball k facing south, the east neighbour views, then the
// stones. A slot outside the swarm draws nothing of its own. The loop keeps
// its layer in drawLayer; the body takes it on its own and writes nothing.
void drawPassSlot(const GameWorld& w, int layer, int k);
