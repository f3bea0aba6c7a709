// The steps of the small-fry, the twelve enemy records, the stones and their
// attacks, in the places the play frame gives them.
#pragma once

#include "game/state.h"

// Update pass, once per layer (drawLayer): records 0 to 10, then record 11.
void processEnemyRecord(GameWorld& w, int n);
void processWanderingGrunt(GameWorld& w);
// Update pass, once per layer for each small-fry slot in play.
void processSmallFry(GameWorld& w, int i);
// The same for every slot in play, in increasing order, the count read anew
// before each slot: a kill in this loop brings its new slots into it. The
// first `measured` slots are taken as measured already in this pass (0 in
// its first layer); answers how many are measured now, for the next layer.
int processSmallFryLayer(GameWorld& w, int measured);
// Update pass, last in each layer: the stones of the hero's column.
void processCentreStones(GameWorld& w);
// After the hero sprite: the attacks of small-fry and records on the hero.
void applyEnemyAttacks(GameWorld& w);
