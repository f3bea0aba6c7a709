// The handler tests' world: the headless kit with stand-in assets and its
// trace (the actors' fixture), the hero placed on a cell, and targets woken
// where a test wants them. Everything else stays asleep.
#pragma once

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "game/state.h"

class HandlerTest : public ActorTest {
protected:
    // A small-fry awake on (row, col) with the area of that cell; the slot is
    // brought into play.
    void wakeSmallFry(int slot, int row, int col, int hp = 50);
    // An enemy record awake on (row, col) with the area of that cell.
    void wakeRecord(int record, int row, int col, int hp = 2000);
    // This frame's cast, as the queue would pop it.
    void cast(int number) { w().tech.currentTechnique = number; }
    // The stones standing now wall their cells, as the update pass leaves them.
    void wallOffStones();
    // The frame-head copies of the actors, as the frame takes them.
    void takeFrameHead();
};

// Sound file names as soundFiles() gives them.
std::string oneShotFile(int oneShotId);
std::string loadedSoundFile(int soundId);
