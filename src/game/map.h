// The cell map of the dungeon, its 22 corridor areas and the area passes.
#pragma once

#include <array>
#include <cstdint>

#include "game/state.h"

// Derived from the one table of the areas in map.cpp:
// the area origin table as the program stores it (column first, then row).
extern const std::array<int32_t, AREA_ORIGIN_VALUES> STORED_AREA_ORIGINS;
// The stored initial map: the cells of the 22 areas are corridor, all else wall.
extern const std::array<int32_t, MAP_CELLS> STORED_INITIAL_MAP;
// Fixed axis of each area.
extern const std::array<int8_t, AREA_COUNT> AREA_AXES;

inline int areaOriginCol(const GameWorld& w, int area) { return w.areas.areaOrigins[2 * area + 1]; }
inline int areaOriginRow(const GameWorld& w, int area) { return w.areas.areaOrigins[2 * area + 2]; }
inline bool isAreaNumber(int area) { return area >= 0 && area < AREA_COUNT; }

// Whether a cell lies on the map. Rows and columns are taken in 64 bits, so a
// neighbour of a hand-made position at the end of its range is tested, not
// wrapped round.
bool onMap(int64_t row, int64_t col);
// A cell outside the map reads as wall.
int workMapAt(const GameWorld& w, int64_t row, int64_t col);

struct CellArea {
    int area;  // 0..21, or AREA_NONE
    int axis;  // AXIS_VERTICAL / AXIS_HORIZONTAL; 0 with AREA_NONE
};
// Which area holds the cell; a cell outside the map or on a wall is in none.
CellArea areaOfCell(int row, int col);

void rebuildWorkMap(GameWorld& w);
void resetAreas(GameWorld& w);
void assignAreas(GameWorld& w);
// mp below 0 becomes 0.
void raiseMpFloor(GameWorld& w);
// The first area pass of a frame: rebuild, reset, MP floor, classify.
void runAreaPassOne(GameWorld& w);
// The third area pass: MP floor, end of the technique phase, classify.
void runAreaPassThree(GameWorld& w);
