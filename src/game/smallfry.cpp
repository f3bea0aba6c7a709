#include "game/actors.h"

void processSmallFry(GameWorld&, int) {}
