// The one way a picture reaches the screen: stretched into a rectangle.
// The actors, the views and the techniques all draw through it.
#pragma once

#include "forms/picture_forms.h"
#include "game/state.h"

// Draws image (an ImageId of the world's image table) stretched into r,
// black transparent; x1 > x2 mirrors it.
void drawPicture(const GameWorld& w, int image, const ViewRect& r);
