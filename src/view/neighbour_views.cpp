#include "view/neighbour_views.h"

#include <cstdint>

#include "forms/picture_forms.h"
#include "game/enemy_records.h"
#include "game/picture.h"
#include "view/view_geometry.h"

namespace {

enum class Neighbour : uint8_t { West, East };


bool inNeighbourView(Neighbour which, const EnemyRecordFacts& facts, int heroArea, int recordArea) {
    return which == Neighbour::West ? inWestView(facts, heroArea, recordArea)
                                    : inEastView(facts, heroArea, recordArea);
}

// Looking toward smaller rows the west strip is on the left; looking the other
// way it is on the right.
ViewSide sideOf(Neighbour which, int8_t facing) {
    return (facing == FACING_NORTH_OR_EAST) == (which == Neighbour::West) ? ViewSide::Left : ViewSide::Right;
}

// Records 11 down to 0, each in the strip beside the hero's and level with
// him or toward larger rows, whichever way he faces. Sleep, hit points and
// layer do not matter: a defeated record shows its body all the same.
void drawNeighbourViews(const GameWorld& w, Neighbour which) {
    const Player& p = w.player;
    if (p.playerFacing != FACING_NORTH_OR_EAST && p.playerFacing != FACING_SOUTH_OR_WEST) return;
    const ViewSide side = sideOf(which, p.playerFacing);
    for (int n = ENEMY_COUNT - 1; n >= 0; --n) {
        const EnemyRecordFacts& facts = ENEMY_RECORDS[n];
        const EnemyRecord& e = w.enemies[n];
        if (!inNeighbourView(which, facts, p.playerArea, e.area)) continue;
        const int64_t u = int64_t{e.row} - p.playerRow;
        const RecordPicture& picture = facts.neighbour.picture;
        // Beyond the strip's ten rows only a hero outside his own area's rows
        // could see a record; nothing of the hall is in view then.
        if (u < 0 || u > AREA_FAR_END || picture.image == NO_PICTURE) continue;
        drawPicture(w, picture.image, neighbourForm(picture.base, static_cast<double>(u), side));
    }
}

}  // namespace

void drawWestViews(const GameWorld& w) { drawNeighbourViews(w, Neighbour::West); }

void drawEastViews(const GameWorld& w) { drawNeighbourViews(w, Neighbour::East); }
