#include "forms/picture_forms.h"
#include "game/actors.h"
#include "game/map.h"
#include "game/picture.h"
#include "platform/kit.h"

namespace {

// A standing stone straight ahead in the hero's column, within the rows of
// his area from where he looks, at this layer's distance. Only rows are
// compared, so in a horizontal area a stone due south can pass too.
bool stoneAheadInLayer(const GameWorld& w, const Stone& s) {
    const Player& p = w.player;
    if (!isAreaNumber(p.playerArea)) return false;
    int64_t firstRow = areaOriginRow(w, p.playerArea);
    bool northOrEast = p.playerFacing == FACING_NORTH_OR_EAST;
    bool southOrWest = p.playerFacing == FACING_SOUTH_OR_WEST;
    bool inRange = (northOrEast && s.row >= firstRow) || (southOrWest && s.row <= firstRow + AREA_FAR_END);
    bool ahead = (northOrEast && s.row < p.playerRow) || (southOrWest && s.row > p.playerRow);
    return inRange && s.col == p.playerCol && s.distance == w.scratch.drawLayer && ahead;
}

void wallOffCell(GameWorld& w, int row, int col) {
    if (!onMap(row, col)) return;
    w.map.workMap[row * MAP_COLUMNS + col] = CELL_WALL;
}

}  // namespace

void processCentreStones(GameWorld& w) {
    for (Stone& s : w.stones) {
        int64_t d = int64_t{w.player.playerRow} - s.row;
        s.distance = static_cast<int32_t>(d < 0 ? -d : d);
        if (s.hp >= 1 && stoneAheadInLayer(w, s)) drawPicture(w, imgStoneCentre, centreStoneForm(s.distance));
        // Standing stones are walls from here on in this frame.
        if (s.hp >= 1) wallOffCell(w, s.row, s.col);
    }
    w.scratch.onceGuard = 0;
}
