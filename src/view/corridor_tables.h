// What the corridor view shows of each area in each facing: background, far
// wall, the doors and pipes on the side walls (the pick-ups at dead ends are
// the world's: game/pick_ups.h).
#pragma once

#include "game/asset_tables.h"
#include "game/state.h"
#include "view/view_geometry.h"

#include <cstdint>

inline constexpr int VIEW_AREA_COUNT = AREA_COUNT;
inline constexpr int VIEW_FACING_COUNT = 2;  // FACING_NORTH_OR_EAST, FACING_SOUTH_OR_WEST
inline constexpr int MAX_SIDE_PICTURES = 6;

// A door or pipe; its closeness is the hero's depth plus n.
struct SidePicture {
    ImageId image;
    ViewForm form;  // SideLeft or SideRight
    int8_t n;
};

struct FacingView {
    ImageId background;
    ImageId wall;
    ViewForm wallForm;
    uint8_t sideCount;
    SidePicture sides[MAX_SIDE_PICTURES];  // drawn in this order
};

// Index: [area][facing - FACING_NORTH_OR_EAST].
extern const FacingView AREA_VIEWS[VIEW_AREA_COUNT][VIEW_FACING_COUNT];

// The view of an area and facing, or null when there is none.
const FacingView* findFacingView(int area, int facing);
