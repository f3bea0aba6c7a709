#include "game/actors.h"

void applyEnemyAttacks(GameWorld&) {}
