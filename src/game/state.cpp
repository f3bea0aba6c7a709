/*
 * Keeps the run's one world and sets it back to zeros.
 */
#include "game/state.h"

#include <cstring>

namespace {
GameWorld theWorld;
}

GameWorld& gameWorld() { return theWorld; }

void clearGameWorld() { std::memset(&theWorld, 0, sizeof theWorld); }
