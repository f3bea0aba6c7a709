// The hero's pictures: the walk sequence and the big queue number.
#pragma once

#include "game/asset_tables.h"
#include "view/view_geometry.h"

#include <cstdint>

// One frame of the walk: picture, rectangle and whether the footstep plays.
struct WalkFrame {
    ImageId image;
    ViewRect rect;
    bool footstep;
};

// Indexed by walkAnim after its count-down: 0 stands, 9 to 1 walk.
inline constexpr int WALK_FRAME_COUNT = 10;
extern const WalkFrame WALK_FRAMES[WALK_FRAME_COUNT];

// The walk frame for a walkAnim value, or null when it is out of the table.
const WalkFrame* walkFrameFor(int walkAnim);

// The big queue number's pixel value: written raw, so its look depends on
// the screen format (a dull rose at 16 bits, a green at 32 bits).
inline constexpr unsigned int QUEUE_NUMBER_RAW_COLOR = 43567;
