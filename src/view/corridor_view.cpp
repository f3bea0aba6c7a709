// The pseudo-3D corridor of the current area, seen along the facing.
#include "game/state.h"
#include "view/corridor_tables.h"
#include "view/view.h"
#include "view/view_geometry.h"

namespace {

// A side picture stays until it is half a cell behind the hero.
constexpr double SIDE_VISIBLE_BELOW = 10.0;
// The depth of the far-end cell, where a pick-up is taken.
constexpr float PICKUP_DEPTH = 9.0f;

void drawPickUp(GameWorld& w, const PickUp& p, double f) {
    const ViewRect r = formRect(ViewForm::PickUp, f, 0);
    drawImage(r, w.images[p.image]);
    if (w.player.playerDepth == PICKUP_DEPTH) {
        w.game.*p.takenFlag = 1;
        if (p.learnedFlag) w.game.*p.learnedFlag = 1;
    }
    if (w.game.*p.takenFlag == 1) drawImage(r, w.images[p.takenImage]);
}

}  // namespace

void drawCorridorView(GameWorld& w) {
    const FacingView* v = findFacingView(w.player.playerArea, w.player.playerFacing);
    if (!v) return;
    const double f = w.player.playerDepth;
    drawImage(VIEW_RECT, w.images[v->background]);
    drawImage(formRect(v->wallForm, f, 0), w.images[v->wall]);
    for (int i = 0; i < v->sideCount && i < MAX_SIDE_PICTURES; ++i) {
        const SidePicture& s = v->sides[i];
        const double d = f + s.n;
        if (d < SIDE_VISIBLE_BELOW) drawImage(formRect(s.form, f, d), w.images[s.image]);
    }
    if (v->pickUp >= 0 && v->pickUp < PICKUP_COUNT) drawPickUp(w, PICK_UPS[v->pickUp], f);
}
