// Empty drawing steps until the view is built.
#include "view/view.h"

void drawCorridorView(GameWorld&) {}
void drawSideColumnLayer(GameWorld&) {}
void drawAheadLine(GameWorld&) {}
void drawPanelBackground(GameWorld&) {}
void drawHeroBlock(GameWorld&) {}
void drawPanelPage(GameWorld&) {}
void drawReadouts(GameWorld&) {}
