#include "game/actors.h"

void processCentreStones(GameWorld&) {}
