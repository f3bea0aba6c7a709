#include "techniques/techniques.h"

void drawReflectedFireColumn(GameWorld&) {}
