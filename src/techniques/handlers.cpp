#include "techniques/techniques.h"

void handleSword(GameWorld&) {}
void handleLaser(GameWorld&) {}
void handleChangeFire(GameWorld&) {}
void handleChangeWater(GameWorld&) {}
void handleThunder(GameWorld&) {}
void handleAirShot(GameWorld&) {}
void handleLifeDrain(GameWorld&) {}
void handleDrainSword(GameWorld&) {}
void handleRocketLauncher(GameWorld&) {}
void handleDrainBoxes(GameWorld&) {}
void handleChargeEnergy(GameWorld&) {}
void handleSlotBomb(GameWorld&) {}
void handlePushBlocks(GameWorld&) {}
void handleSpaceBarrier(GameWorld&) {}
void handleFlash(GameWorld&) {}
void handleReflect(GameWorld&) {}
void handleSeriousMode(GameWorld&) {}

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
