// The restart point: every start value of the game state and the assets.
#pragma once

#include "game/state.h"

struct StoneStart {
    int32_t col;
    int32_t row;
    int32_t hp;
};
extern const StoneStart STONE_STARTS[STONE_COUNT];

// Cells from an area's origin where start-up may place a small-fry, by variant.
inline constexpr int SMALL_FRY_PLACE_VARIANTS = 5;
extern const int SMALL_FRY_PLACE_OFFSETS[SMALL_FRY_PLACE_VARIANTS];
// Start-up draws the area of each small-fry from 0 to this one.
inline constexpr int SMALL_FRY_LAST_START_AREA = Area::UpperHallMid;

void setUpGame(GameWorld& w);

// The parts of setUpGame, in its order.
void setStartValues(GameWorld& w);
void placeSmallFry(GameWorld& w);
void loadAssets(GameWorld& w);
