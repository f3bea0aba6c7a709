// The drawing steps of a play frame, in the order the frame calls them. They
// read the world and change nothing in it: the rules they show the result of
// are steps of their own (game/, techniques/) that the frame runs first.
#pragma once

struct GameWorld;
struct HeroPose;

// The corridor of the current area by facing and depth, with its doors,
// pipes and pick-ups (taken or not: takePickUp runs before).
void drawCorridorView(const GameWorld& w);
// The draw pass, layers 10 down to -1: what stands in the side columns of the
// halls and the records in the neighbouring hall strips, while the hero
// stands in a vertical area and small-fry are in play.
void drawSideColumnPass(const GameWorld& w);
// The line shown while something of the hero's area stands on the map row
// below his (ahead only when facing south; never in a horizontal area).
void drawAheadLine(const GameWorld& w);
// The panel's background (its key-repeat timers count down before).
void drawPanelBackground(const GameWorld& w);
// The hero block as settleHeroPose left it: the side-step sprite, the big
// queue number and the hero sprite.
void drawHeroBlock(const GameWorld& w, const HeroPose& pose);
// The panel page, the debug line and the KO counter.
void drawPanelPage(const GameWorld& w);
// HP and MP read-out and the view frame.
void drawReadouts(const GameWorld& w);
