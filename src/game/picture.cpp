/*
 * Stretches one image from the world's handle table into a rectangle.
 */
#include "game/picture.h"

#include "platform/kit.h"

void drawPicture(const GameWorld& w, int image, const ViewRect& r) {
    DrawExtendGraph(r.x1, r.y1, r.x2, r.y2, w.images[image], 1);
}
