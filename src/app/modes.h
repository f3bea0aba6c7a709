// The program's one loop: start-up, the mode machine, the title and
// game-over screens, and the finisher's cut-in between play frames.
#pragma once

#include "game/state.h"

// Returns the exit code: -1 when the kit cannot start or the game finds itself
// in a mode it does not have, else 0.
int runGame();

void showTitle(GameWorld& w);
void showGameOver(GameWorld& w);
