#include "techniques/techniques.h"

void handleThunder(GameWorld&) {}
void handleAirShot(GameWorld&) {}
