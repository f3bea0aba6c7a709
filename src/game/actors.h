// The steps of the small-fry, the twelve enemy records, the stones and their
// attacks, in the places the play frame gives them.
#pragma once

#include <vector>

#include "game/state.h"

// Update pass, once per layer (drawLayer): records 0 to 10, then record 11.
void processEnemyRecord(GameWorld& w, int n);
void processWanderingGrunt(GameWorld& w);
// Update pass, once per layer for each small-fry slot in play.
void processSmallFry(GameWorld& w, int i);
// What one update pass has learnt of the swarm, from layer to layer: the
// slots it has measured (the first `measured`), and of those the ones still
// waiting for the layer of their distance, in increasing order.
struct SmallFryPass {
    int measured = 0;
    std::vector<int> waiting;
};
// The same for every slot in play, in increasing order, the count read anew
// before each slot: a kill in this loop brings its new slots into it. One
// pass object serves all the layers of a frame, starting empty.
void processSmallFryLayer(GameWorld& w, SmallFryPass& pass);
// Update pass, last in each layer: the stones of the hero's column.
void processCentreStones(GameWorld& w);
// The boss still has hit points. The play frame asks at its head: the boss's
// fire and tornado repeat without a roll only in a frame it began standing.
bool bossStanding(const GameWorld& w);
// After the hero sprite: the attacks of small-fry and records on the hero.
void applyEnemyAttacks(GameWorld& w, bool bossStoodAtFrameHead);
