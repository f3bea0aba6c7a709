#include "techniques/techniques.h"

void runQueueEditor(GameWorld& w) { castFromQueue(w); }
void castFromQueue(GameWorld&) {}
