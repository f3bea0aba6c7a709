// Enemy records standing in the hall strip next to the hero's, drawn at the
// edge of the view, scaled and pushed outward by how far along the hall they
// stand. Neither the layer nor the slot of the draw pass matters to them.
#pragma once

#include "game/state.h"

void drawWestViews(const GameWorld& w);
void drawEastViews(const GameWorld& w);
