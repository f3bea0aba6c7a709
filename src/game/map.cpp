/*
 * Builds the dungeon's fixed tables from one layout list of 22 areas, each a straight line of ten
 * cells. It also sorts the hero, the small-fry and the enemy records into areas by the cell each
 * stands on. The layout yields the stored origin table, the stored initial map and each area's
 * axis, and setUpGame copies the first two into the world. Pass one rebuilds the work map and
 * clears every area before reassigning; pass three only reassigns.
 */
#include "game/map.h"

#include <cstring>

namespace {

constexpr int8_t V = AXIS_VERTICAL;
constexpr int8_t H = AXIS_HORIZONTAL;

// The one table of the areas: everything else about them is derived from it.
struct AreaLayout {
    Area::Number area;
    int8_t axis;
    int32_t originRow;
    int32_t originCol;
};

// Each row gives area, axis, origin row and origin column. An area covers AREA_LENGTH cells from
// its origin: down the rows when vertical, along the columns when horizontal.
constexpr AreaLayout AREA_LAYOUT[AREA_COUNT] = {
    {Area::StartCorridor, V, 90, 50}, {Area::LowerHallMid, V, 80, 50},  {Area::LowerHallWest, V, 80, 49},
    {Area::LowerHallEast, V, 80, 51}, {Area::PipeCorridor, V, 70, 51},  {Area::SouthRowEast, H, 70, 41},
    {Area::OrnamentSpur, V, 71, 47},  {Area::SouthRowWest, H, 70, 31},  {Area::WestLink, V, 62, 30},
    {Area::MidLink, V, 60, 40},       {Area::NorthRowWest, H, 61, 30},  {Area::NorthRowMid, H, 61, 41},
    {Area::NorthRowEast, H, 61, 51},  {Area::EastLink, V, 62, 60},      {Area::KeySpur, H, 72, 53},
    {Area::UpperLink, V, 51, 59},     {Area::UpperRow, H, 59, 49},      {Area::ApproachSouth, V, 49, 49},
    {Area::ApproachNorth, V, 39, 49}, {Area::UpperHallMid, V, 29, 49},  {Area::UpperHallWest, V, 29, 48},
    {Area::UpperHallEast, V, 29, 50},
};

constexpr bool layoutInAreaOrder() {
    for (int a = 0; a < AREA_COUNT; ++a)
        if (AREA_LAYOUT[a].area != a) return false;
    return true;
}
// areaOfCell and makeAxes index this table by area number, which only works if row a describes
// area a.
static_assert(layoutInAreaOrder(), "one row per area, in area order");

// As the program stores it: column first, then row, area a at 2a + 1 and
// 2a + 2; element 0 and those past the last area stay 0.
constexpr std::array<int32_t, AREA_ORIGIN_VALUES> makeStoredOrigins() {
    std::array<int32_t, AREA_ORIGIN_VALUES> origins{};
    for (int a = 0; a < AREA_COUNT; ++a) {
        // StartCorridor (area 0, column 50, row 90) fills elements 1 and 2, and area 21 fills 43
        // and 44, so elements 45 to 49 stay 0.
        origins[2 * a + 1] = AREA_LAYOUT[a].originCol;
        origins[2 * a + 2] = AREA_LAYOUT[a].originRow;
    }
    return origins;
}

constexpr std::array<int8_t, AREA_COUNT> makeAxes() {
    std::array<int8_t, AREA_COUNT> axes{};
    for (int a = 0; a < AREA_COUNT; ++a) axes[a] = AREA_LAYOUT[a].axis;
    return axes;
}

// Area number of every cell, AREA_NONE for walls.
constexpr std::array<int8_t, MAP_CELLS> makeCellAreas() {
    std::array<int8_t, MAP_CELLS> cells{};
    for (auto& c : cells) c = AREA_NONE;
    for (const AreaLayout& l : AREA_LAYOUT) {
        for (int p = 0; p < AREA_LENGTH; ++p) {
            int row = l.originRow + (l.axis == V ? p : 0);
            int col = l.originCol + (l.axis == H ? p : 0);
            // SouthRowEast, horizontal from row 70 and column 41, marks indices 7041 to 7050.
            // Where two areas share a cell, the later table row wins.
            cells[row * MAP_COLUMNS + col] = l.area;
        }
    }
    return cells;
}

constexpr std::array<int8_t, MAP_CELLS> CELL_AREAS = makeCellAreas();

constexpr std::array<int32_t, MAP_CELLS> makeInitialMap() {
    std::array<int32_t, MAP_CELLS> m{};
    for (int i = 0; i < MAP_CELLS; ++i) m[i] = CELL_AREAS[i] == AREA_NONE ? CELL_WALL : CELL_CORRIDOR;
    return m;
}

}  // namespace

const std::array<int32_t, AREA_ORIGIN_VALUES> STORED_AREA_ORIGINS = makeStoredOrigins();
const std::array<int32_t, MAP_CELLS> STORED_INITIAL_MAP = makeInitialMap();
const std::array<int8_t, AREA_COUNT> AREA_AXES = makeAxes();

bool onMap(int64_t row, int64_t col) { return row >= 0 && row < MAP_ROWS && col >= 0 && col < MAP_COLUMNS; }

int workMapAt(const GameWorld& w, int64_t row, int64_t col) {
    // Off-map cells read as wall, so undoBlockedMove treats a step past the edge like a step into
    // rock.
    if (!onMap(row, col)) return CELL_WALL;
    return w.map.workMap[row * MAP_COLUMNS + col];
}

CellArea areaOfCell(int row, int col) {
    // This check comes before indexing CELL_AREAS. The axis comes from the layout, so it is fixed
    // by the area.
    if (!onMap(row, col)) return {AREA_NONE, 0};
    int a = CELL_AREAS[row * MAP_COLUMNS + col];
    if (a == AREA_NONE) return {AREA_NONE, 0};
    return {a, AREA_LAYOUT[a].axis};
}

void rebuildWorkMap(GameWorld& w) { std::memcpy(w.map.workMap, w.map.initialMap, sizeof w.map.workMap); }

void resetAreas(GameWorld& w) {
    w.player.playerArea = AREA_NONE;
    // memset stores the low byte of AREA_NONE in each int8_t, which reads back as -1.
    std::memset(w.smallFry.area, AREA_NONE, sizeof w.smallFry.area);
    for (EnemyRecord& e : w.enemies) e.area = AREA_NONE;
}

void assignAreas(GameWorld& w) {
    CellArea hero = areaOfCell(w.player.playerRow, w.player.playerCol);
    // A hero on a wall cell keeps his previous area and axis, and small-fry and records on walls
    // keep the area they already had.
    if (hero.area != AREA_NONE) {
        w.player.playerArea = static_cast<int8_t>(hero.area);
        w.player.playerAxis = hero.axis;
    }
    SmallFry& s = w.smallFry;
    for (int i = 0; i < SMALL_FRY_CAPACITY; ++i) {
        int a = areaOfCell(s.row[i], s.col[i]).area;
        if (a != AREA_NONE) s.area[i] = static_cast<int8_t>(a);
    }
    for (EnemyRecord& e : w.enemies) {
        int a = areaOfCell(e.row, e.col).area;
        if (a != AREA_NONE) e.area = static_cast<int8_t>(a);
    }
}

void raiseMpFloor(GameWorld& w) {
    if (w.game.mp < 0) w.game.mp = 0;
}

void runAreaPassOne(GameWorld& w) {
    // The reset comes before the assignment, so after this pass anything standing on a wall is in
    // no area.
    rebuildWorkMap(w);
    resetAreas(w);
    raiseMpFloor(w);
    assignAreas(w);
}

void runAreaPassThree(GameWorld& w) {
    raiseMpFloor(w);
    // Without the rebuild and reset, anything on a wall keeps the area it had after pass one.
    w.tech.currentTechnique = TECH_PHASE_OVER;
    assignAreas(w);
}
