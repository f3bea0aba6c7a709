#include "techniques/techniques.h"

void handleLaser(GameWorld&) {}
void handleRocketLauncher(GameWorld&) {}
