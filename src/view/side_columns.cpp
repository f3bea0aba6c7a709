// The draw pass over the side columns of the halls: not drawn yet, so the
// halls show their corridor without what stands beside it.
#include "view/view.h"

void drawSideColumnLayer(GameWorld&) {}
