// The pick-ups lying at dead ends: where each lies, its pictures and what
// taking it sets.
#pragma once

#include <cstdint>

#include "game/asset_tables.h"
#include "game/state.h"

enum PickUpId : int8_t { PICKUP_ORNAMENT1, PICKUP_ORNAMENT2, PICKUP_KEY, PICKUP_COUNT };

// A pick-up lies at the far end of an area, seen in one facing. It is taken
// the first frame the hero stands on the far-end cell; its flags are set
// again every such frame.
struct PickUp {
    int8_t area;
    int8_t facing;
    ImageId image;
    ImageId takenImage;
    uint8_t GameState::*takenFlag;
    uint8_t GameState::*learnedFlag;  // null: teaches nothing
};
extern const PickUp PICK_UPS[PICKUP_COUNT];

// The pick-up in the view of an area and facing, or null.
const PickUp* pickUpInView(int area, int facing);

// Taking the pick-up whose far-end cell the hero stands on (taking an
// ornament teaches its technique). Runs before the corridor is drawn, which
// shows the pick-up as taken from that frame on.
void takePickUp(GameWorld& w);
