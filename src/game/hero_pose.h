// The hero's pose for the hero block of a frame: the side step, the walk
// animation and the move lock that the editor keys set while they show over
// him. The view draws what this step settled.
#pragma once

#include "game/state.h"

// What the hero block shows this frame, read once from the keys here and
// handed to the drawing.
struct HeroPose {
    bool sidestep;     // the side-step picture, and nothing else of the block
    bool standsFree;   // no technique, attack pose or side step: the hero is drawn
    bool queueNumber;  // an editor key that shows the big queue number is held
    bool nextSlot;     // X is held (the numpad key of the same action is not asked)
};

// A side step is marked, the walk counts down one frame, and while the hero
// stands free an editor key holds steps, turns and dodges for a frame (the
// big number also stops the walk at once).
HeroPose settleHeroPose(GameWorld& w);
