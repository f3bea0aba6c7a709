// The pseudo-3D corridor of the current area, seen along the facing.
#include "game/picture.h"
#include "game/pick_ups.h"
#include "game/state.h"
#include "view/corridor_tables.h"
#include "view/view.h"
#include "view/view_geometry.h"

namespace {

// A side picture stays until it is half a cell behind the hero.
constexpr double SIDE_VISIBLE_BELOW = 10.0;

void drawPickUp(const GameWorld& w, const PickUp& p, double f) {
    const ViewRect r = formRect(ViewForm::PickUp, f, 0);
    drawPicture(w, p.image, r);
    if (w.game.*p.takenFlag == 1) drawPicture(w, p.takenImage, r);
}

}  // namespace

void drawCorridorView(const GameWorld& w) {
    const FacingView* v = findFacingView(w.player.playerArea, w.player.playerFacing);
    if (!v) return;
    const double f = w.player.playerDepth;
    drawPicture(w, v->background, VIEW_RECT);
    drawPicture(w, v->wall, formRect(v->wallForm, f, 0));
    for (int i = 0; i < v->sideCount && i < MAX_SIDE_PICTURES; ++i) {
        const SidePicture& s = v->sides[i];
        const double d = f + s.n;
        if (d < SIDE_VISIBLE_BELOW) drawPicture(w, s.image, formRect(s.form, f, d));
    }
    if (const PickUp* p = pickUpInView(w.player.playerArea, w.player.playerFacing)) drawPickUp(w, *p, f);
}
