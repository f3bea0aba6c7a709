#include "game/map.h"

#include <cstring>

namespace {

constexpr int8_t V = AXIS_VERTICAL;
constexpr int8_t H = AXIS_HORIZONTAL;

// Column first, then row, for areas 0..21; element 0 and 45..49 unused.
constexpr std::array<int32_t, AREA_ORIGIN_VALUES> ORIGINS = {
    0,
    50, 90,  50, 80,  49, 80,  51, 80,  51, 70,  41, 70,  47, 71,  31, 70,  30, 62,  40, 60,
    30, 61,  41, 61,  51, 61,  60, 62,  53, 72,  59, 51,  49, 59,  49, 49,  49, 39,  49, 29,
    48, 29,  50, 29,
    0, 0, 0, 0, 0,
};

constexpr std::array<int8_t, AREA_COUNT> AXES = {
    V, V, V, V, V, H, V, H, V, V, H, H, H, V, H, V, H, V, V, V, V, V,
};

// Area number of every cell, AREA_NONE for walls.
constexpr std::array<int8_t, MAP_CELLS> makeCellAreas() {
    std::array<int8_t, MAP_CELLS> cells{};
    for (auto& c : cells) c = AREA_NONE;
    for (int a = 0; a < AREA_COUNT; ++a) {
        for (int p = 0; p < AREA_LENGTH; ++p) {
            int row = ORIGINS[2 * a + 2] + (AXES[a] == V ? p : 0);
            int col = ORIGINS[2 * a + 1] + (AXES[a] == H ? p : 0);
            cells[row * MAP_COLUMNS + col] = static_cast<int8_t>(a);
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

bool onMap(int row, int col) { return row >= 0 && row < MAP_ROWS && col >= 0 && col < MAP_COLUMNS; }

}  // namespace

const std::array<int32_t, AREA_ORIGIN_VALUES> STORED_AREA_ORIGINS = ORIGINS;
const std::array<int32_t, MAP_CELLS> STORED_INITIAL_MAP = makeInitialMap();
const std::array<int8_t, AREA_COUNT> AREA_AXES = AXES;

int workMapAt(const GameWorld& w, int row, int col) {
    if (!onMap(row, col)) return CELL_WALL;
    return w.map.workMap[row * MAP_COLUMNS + col];
}

CellArea areaOfCell(int row, int col) {
    if (!onMap(row, col)) return {AREA_NONE, 0};
    int a = CELL_AREAS[row * MAP_COLUMNS + col];
    if (a == AREA_NONE) return {AREA_NONE, 0};
    return {a, AXES[a]};
}

void rebuildWorkMap(GameWorld& w) { std::memcpy(w.map.workMap, w.map.initialMap, sizeof w.map.workMap); }

void resetAreas(GameWorld& w) {
    w.player.playerArea = AREA_NONE;
    std::memset(w.smallFry.area, AREA_NONE, sizeof w.smallFry.area);
    for (EnemyRecord& e : w.enemies) e.area = AREA_NONE;
}

void assignAreas(GameWorld& w) {
    CellArea hero = areaOfCell(w.player.playerRow, w.player.playerCol);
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
    rebuildWorkMap(w);
    resetAreas(w);
    raiseMpFloor(w);
    assignAreas(w);
}

void runAreaPassThree(GameWorld& w) {
    raiseMpFloor(w);
    w.tech.currentTechnique = TECH_PHASE_OVER;
    assignAreas(w);
}
