// What the terminal hears when pictures or sounds did not load. The game
// plays on without them, as it always did; Log.txt names each file.
#pragma once

#include <string>

#include "game/state.h"

// How many of the images and sounds of the set-up failed to load.
int failedAssetLoads(const GameWorld& w);

// The one line that says so and points to Log.txt; empty when none failed.
// Where Log.txt could not be written (logFailure says why; empty when it
// was), the line says so and names what failed itself: all of it when few,
// else the first few and how many more.
// When not one picture loaded, the game was most likely started away from
// them: the line then also names the start directory, what the game looks
// for there, and that ./play.sh starts it where its pictures are.
std::string failedLoadsLine(const GameWorld& w, const std::string& startDir, const std::string& logFailure = {});

// The directory the game was started in, as the terminal spells it.
std::string startDirectory();
