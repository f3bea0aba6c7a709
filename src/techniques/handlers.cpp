// The technique phase of a frame: every handler once, in number order. Each
// acts only on its own number, apart from its per-frame part (toggles,
// pending blows, slot-bomb reels, reflected fire, serious mode).
#include "techniques/techniques.h"

void runTechniqueHandlers(GameWorld& w) {
    handleSword(w);
    handleLaser(w);
    handleChangeFire(w);
    handleChangeWater(w);
    handleThunder(w);
    handleAirShot(w);
    handleLifeDrain(w);
    handleDrainSword(w);
    handleRocketLauncher(w);
    handleDrainBoxes(w);
    handleChargeEnergy(w);
    handleSlotBomb(w);
    handlePushBlocks(w);
    handleSpaceBarrier(w);
    handleFlash(w);
    handleReflect(w);
    handleSeriousMode(w);
}

void endTechniquePhase(GameWorld& w) {
    if (w.tech.channelling == 0) w.tech.currentTechnique = TECH_NONE;
}
