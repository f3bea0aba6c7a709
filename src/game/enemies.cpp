#include "game/actors.h"

void processEnemyRecord(GameWorld&, int) {}
void processWanderingGrunt(GameWorld&) {}
