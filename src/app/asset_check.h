// Whether the game has its pictures and sounds to show: a game started away
// from them would open a black window and play blind, with only Log.txt to
// say why.
#pragma once

#include <string>

#include "game/state.h"

// The folder 画像 or the archive 画像.DXA in the current directory (the names
// matched as the game's own file layer matches them).
bool assetsInStartDirectory();
// The one line that says they are missing: the directory, what was looked
// for, and that ./play.sh runs the game where they are.
std::string missingAssetsLine();

// How many of the images and sounds of the set-up failed to load, and the one
// line that says so and points to Log.txt; empty when none failed.
int failedAssetLoads(const GameWorld& w);
std::string failedLoadsLine(int failed);
