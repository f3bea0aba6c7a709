// The draw pass over the side columns of the halls: balls, the wandering
// grunt and stones standing in the column beside the hero's, each in the
// layer of its stored distance, farthest first, with the neighbour views of
// the halls drawn from inside the same pass.
#include "view/side_columns.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "forms/picture_forms.h"
#include "game/map.h"
#include "game/picture.h"
#include "game/smallfry.h"
#include "view/neighbour_views.h"
#include "view/view.h"
#include "view/view_geometry.h"

namespace {

// A side column counts as open when its nine cells from the area's origin row
// on are corridor; the tenth is not looked at.
constexpr int OPEN_CELLS_TESTED = AREA_LENGTH - 1;

// What the side-column rule reads of the hero and the map: the same for every
// slot and every layer of a frame.
struct SideColumns {
    bool known;  // the hero stands in an area, so its origin row is known
    int8_t facing;
    int64_t heroRow, heroCol;
    int64_t firstRow;  // origin row of the hero's area
    bool open[2];      // the column west of the hero's, the one east of it
};

// Read before the update pass walls the standing stones off, so a stone in
// the side column does not close it.
bool columnOpen(const GameWorld& w, int64_t col, int64_t firstRow) {
    for (int i = 0; i < OPEN_CELLS_TESTED; ++i)
        if (workMapAt(w, firstRow + i, col) != CELL_CORRIDOR) return false;
    return true;
}

SideColumns sideColumns(const GameWorld& w) {
    const Player& p = w.player;
    SideColumns s{};
    s.facing = p.playerFacing;
    s.heroRow = p.playerRow;
    s.heroCol = p.playerCol;
    s.known = isAreaNumber(p.playerArea);
    if (!s.known) return s;
    s.firstRow = areaOriginRow(w, p.playerArea);
    s.open[0] = columnOpen(w, s.heroCol - 1, s.firstRow);
    s.open[1] = columnOpen(w, s.heroCol + 1, s.firstRow);
    return s;
}

// Where a thing shows beside the hero: the side of the view and how many
// rows ahead of him it stands (0 level with him, 9 at the far end).
struct Beside {
    ViewSide side;
    int d;
};

// The side-column rule for a step of the pass that draws while the hero
// faces stepFacing. Only the thing's cell counts, not its area.
std::optional<Beside> besideHero(const SideColumns& s, int8_t stepFacing, int64_t row, int64_t col) {
    const bool north = stepFacing == FACING_NORTH_OR_EAST;
    if (!s.known || s.facing != stepFacing || (!north && stepFacing != FACING_SOUTH_OR_WEST)) return std::nullopt;
    int column;
    if (col == s.heroCol - 1) column = 0;
    else if (col == s.heroCol + 1) column = 1;
    else return std::nullopt;
    if (!s.open[column]) return std::nullopt;
    const int64_t d = north ? s.heroRow - row : row - s.heroRow;
    const bool inStrip = north ? row >= s.firstRow : row <= s.firstRow + AREA_FAR_END;
    // d beyond the strip can only come from a hero standing outside his own
    // area's rows; nothing of the strip is in view then.
    if (!inStrip || d < 0 || d > AREA_FAR_END) return std::nullopt;
    // Looking toward smaller rows the west column is on the left.
    const bool left = (column == 0) == north;
    return Beside{left ? ViewSide::Left : ViewSide::Right, static_cast<int>(d)};
}

std::optional<Beside> ballBeside(const GameWorld& w, const SideColumns& s, int8_t stepFacing, int k) {
    const SmallFry& f = w.smallFry;
    if (f.asleep[k] != 0) return std::nullopt;
    return besideHero(s, stepFacing, f.row[k], f.col[k]);
}

void drawBall(const GameWorld& w, int k, const Beside& at) {
    drawPicture(w, smallFryImage(k), sideBallForm(at.d, at.side));
}

void drawBallInLayer(const GameWorld& w, const SideColumns& s, int8_t stepFacing, int k, int layer) {
    if (w.smallFry.distance[k] != layer) return;
    if (auto at = ballBeside(w, s, stepFacing, k)) drawBall(w, k, *at);
}

// The wandering grunt shows beside the hero only while he looks toward
// smaller rows.
void drawGruntInLayer(const GameWorld& w, const SideColumns& s, int layer) {
    const EnemyRecord& g = w.enemies[ENEMY_WANDERING_GRUNT];
    if (g.distance != layer || g.asleep != 0) return;
    if (auto at = besideHero(s, FACING_NORTH_OR_EAST, g.row, g.col))
        drawPicture(w, imgGrunt, sideBallForm(at->d, at->side));
}

// A stone has one image per side. It stands in one column and the hero
// faces one way, so of its four tests at most one holds.
void drawStonesInLayer(const GameWorld& w, const SideColumns& s, int layer) {
    for (const Stone& stone : w.stones) {
        if (stone.distance != layer || stone.hp < 1) continue;
        for (int8_t facing : {FACING_NORTH_OR_EAST, FACING_SOUTH_OR_WEST}) {
            if (auto at = besideHero(s, facing, stone.row, stone.col)) {
                const int image = at->side == ViewSide::Left ? imgStoneLeft : imgStoneRight;
                drawPicture(w, image, sideStoneForm(at->d, at->side));
            }
        }
    }
}

// ---- the pass as the play frame draws it ------------------------------------

// Ball draws that the pass keeps: of the draws with the same side, distance
// and kind (the same image at the same place) only the last one, which
// covers whatever the earlier ones drew. The kind goes by slot parity.
constexpr int BALL_DRAW_KINDS = 2 * (AREA_FAR_END + 1) * 2;

struct KeptBall {
    int layer;
    int slot;
    Beside at;
};

// A ball draw's place in the loop's order: layers from the first down, slots
// up within a layer.
int64_t passOrder(const KeptBall& b) { return int64_t{DRAW_LAYER_FIRST - b.layer} * SMALL_FRY_CAPACITY + b.slot; }

int ballDrawKind(const Beside& at, int k) {
    const int side = at.side == ViewSide::Left ? 0 : 1;
    return (side * (AREA_FAR_END + 1) + at.d) * 2 + (isMetalBall(k) ? 1 : 0);
}

// The last draw of each kind among the slots in play, in the loop's order.
int lastBallDraws(const GameWorld& w, const SideColumns& s, int inPlay, KeptBall (&kept)[BALL_DRAW_KINDS]) {
    bool have[BALL_DRAW_KINDS] = {};
    KeptBall last[BALL_DRAW_KINDS];
    for (int k = 0; k < inPlay; ++k) {
        const int layer = w.smallFry.distance[k];
        if (layer > DRAW_LAYER_FIRST || layer < DRAW_LAYER_LAST) continue;
        const std::optional<Beside> at = ballBeside(w, s, s.facing, k);
        if (!at) continue;
        const KeptBall b{layer, k, *at};
        const int kind = ballDrawKind(*at, k);
        if (!have[kind] || passOrder(b) > passOrder(last[kind])) last[kind] = b;
        have[kind] = true;
    }
    int count = 0;
    for (int i = 0; i < BALL_DRAW_KINDS; ++i)
        if (have[i]) kept[count++] = last[i];
    std::sort(kept, kept + count, [](const KeptBall& a, const KeptBall& b) { return passOrder(a) < passOrder(b); });
    return count;
}

}  // namespace

void drawPassSlot(const GameWorld& w, int layer, int k) {
    const SideColumns s = sideColumns(w);
    const bool inSwarm = k >= 0 && k < SMALL_FRY_CAPACITY;
    if (inSwarm) drawBallInLayer(w, s, FACING_NORTH_OR_EAST, k, layer);
    drawGruntInLayer(w, s, layer);
    drawWestViews(w);
    if (inSwarm) drawBallInLayer(w, s, FACING_SOUTH_OR_WEST, k, layer);
    drawEastViews(w);
    drawStonesInLayer(w, s, layer);
}

// The loop runs the slot body for every layer and every slot in play, but
// all that a slot adds of its own is its ball; the grunt, the stones and the
// neighbour views repeat the same draw in every slot (and the views in every
// layer), and only the last repetition shows. So each is drawn once, where
// the loop draws it last: in the last slot of its layer, the views in the
// last slot of the last layer.
void drawSideColumnPass(const GameWorld& w) {
    const int inPlay = smallFryInPlay(w);
    if (w.player.playerAxis != AXIS_VERTICAL || inPlay == 0) return;
    const SideColumns s = sideColumns(w);
    KeptBall balls[BALL_DRAW_KINDS];
    const int ballCount = lastBallDraws(w, s, inPlay, balls);
    const int lastSlot = inPlay - 1;
    int next = 0;
    for (int layer = DRAW_LAYER_FIRST; layer >= DRAW_LAYER_LAST; --layer) {
        while (next < ballCount && balls[next].layer == layer && balls[next].slot < lastSlot) {
            drawBall(w, balls[next].slot, balls[next].at);
            ++next;
        }
        const KeptBall* lastBall = next < ballCount && balls[next].layer == layer ? &balls[next++] : nullptr;
        // The body of the last slot.
        if (lastBall && s.facing == FACING_NORTH_OR_EAST) drawBall(w, lastBall->slot, lastBall->at);
        drawGruntInLayer(w, s, layer);
        if (layer == DRAW_LAYER_LAST) drawWestViews(w);
        if (lastBall && s.facing == FACING_SOUTH_OR_WEST) drawBall(w, lastBall->slot, lastBall->at);
        if (layer == DRAW_LAYER_LAST) drawEastViews(w);
        drawStonesInLayer(w, s, layer);
    }
}
