// The drawing steps of a play frame, in the order the frame calls them.
#pragma once

struct GameWorld;

// The corridor of the current area by facing and depth, with its doors,
// pipes and pick-ups (taking a pick-up teaches its technique).
void drawCorridorView(GameWorld& w);
// The draw pass, layers 10 down to -1: what stands in the side columns of the
// halls and the records in the neighbouring hall strips, while the hero
// stands in a vertical area and small-fry are in play. Leaves drawLayer at -1.
void drawSideColumnPass(GameWorld& w);
// The line shown while something of the hero's area stands on the map row
// below his (ahead only when facing south; never in a horizontal area).
void drawAheadLine(GameWorld& w);
// The panel's key-repeat timers and its background.
void drawPanelBackground(GameWorld& w);
// The hero block: the technique phase ends, the side-step sprite, the big
// queue number and the hero sprite.
void drawHeroBlock(GameWorld& w);
// The panel page, the debug line and the KO counter.
void drawPanelPage(GameWorld& w);
// HP and MP read-out and the view frame.
void drawReadouts(GameWorld& w);
