// Rectangles of the play screen and the perspective forms of the corridor
// (pictures go into them with drawPicture, game/picture.h).
#pragma once

#include <cstdint>

#include "forms/picture_forms.h"

// The corridor's rectangle forms; each corner moves linearly with the depth.
enum class ViewForm : uint8_t {
    FarWall,        // far wall of a one-cell corridor
    HallWall,       // far wall seen from a hall's middle column
    HallWallRight,  // hall column whose hall continues to the right
    HallWallLeft,   // hall column whose hall continues to the left
    SideLeft,       // door or pipe on the left wall
    SideRight,      // door or pipe on the right wall (mirrored)
    PickUp,         // pick-up lying at the far end: a front form, 9 - f away
};

// The rectangle of a form at depth f (the hero's depth into the area) and,
// for the side forms, closeness d (9 = the hero's own cell, 0 = nine ahead).
ViewRect formRect(ViewForm form, double f, double d);


// The view: the region the corridor fills; the frame covers the border.
inline constexpr ViewRect VIEW_RECT{10, 10, 470, 470};
