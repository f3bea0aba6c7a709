// The technique steps of the play frame and the finisher's cut-in.
#pragma once

#include "game/state.h"

// The editor's key-repeat timers count down a frame (before the panel is
// drawn and the editor reads them).
void countDownEditorTimers(GameWorld& w);
// The queue number editor; it ends with castFromQueue.
void runQueueEditor(GameWorld& w);
// Pops the next queued number into currentTechnique.
void castFromQueue(GameWorld& w);

// The per-frame handlers; each is named in the rows of its numbers in the
// technique rules (technique_rules.cpp), whose order the frame runs them in.
void handleSword(GameWorld& w);
void handleLaser(GameWorld& w);
void handleChangeFire(GameWorld& w);
void handleChangeWater(GameWorld& w);
void handleThunder(GameWorld& w);
void handleAirShot(GameWorld& w);
void handleLifeDrain(GameWorld& w);
void handleDrainSword(GameWorld& w);
void handleRocketLauncher(GameWorld& w);
void handleDrainBoxes(GameWorld& w);
void handleChargeEnergy(GameWorld& w);
void handleSlotBomb(GameWorld& w);
void handlePushBlocks(GameWorld& w);
void handleSpaceBarrier(GameWorld& w);
void handleFlash(GameWorld& w);
void handleReflect(GameWorld& w);
void handleSeriousMode(GameWorld& w);
// All of them, each once, 1 to 24 in number order.
void runTechniqueHandlers(GameWorld& w);
// After the handlers and area pass 3: the technique phase ends unless a
// technique channels on into the next frame.
void endTechniquePhase(GameWorld& w);
// A side step asks the three toggled techniques to switch off; their
// handlers do it in the next frame.
void stopTogglesOnSidestep(GameWorld& w);

// Update pass, once per layer after the small-fry: the reflected fire.
void drawReflectedFireColumn(GameWorld& w);

// End of a play frame: fires the finisher when the combo is complete.
void checkComboFinisher(GameWorld& w);
// One pass of the finisher cut-in; ends with ScreenFlip.
void runFinisherCutinPass(GameWorld& w);
