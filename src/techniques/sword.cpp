#include "techniques/techniques.h"

void handleSword(GameWorld&) {}
void handleDrainSword(GameWorld&) {}
