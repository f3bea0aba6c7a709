#include "techniques/techniques.h"

void handleChangeFire(GameWorld&) {}
void handleChangeWater(GameWorld&) {}
void handleLifeDrain(GameWorld&) {}
