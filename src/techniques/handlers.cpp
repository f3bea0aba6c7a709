// The technique phase of a frame: every handler once, in number order, as the
// rows of the technique rules name them. Each acts only on its own number,
// apart from its per-frame part (toggles, pending blows, slot-bomb reels,
// reflected fire, serious mode).
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

void runTechniqueHandlers(GameWorld& w) {
    forEachTechniqueHandler([&w](TechniqueHandler handle) { handle(w); });
}

void endTechniquePhase(GameWorld& w) {
    if (w.tech.channelling == 0) w.tech.currentTechnique = TECH_NONE;
}
