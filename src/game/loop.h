// The program's one loop: start-up, the mode machine, the title and game-over
// screens, and the play frame.
#pragma once

#include "game/state.h"

// Returns the exit code: -1 when the kit cannot start, else 0.
int runGame();

void playFrame(GameWorld& w);
void showTitle(GameWorld& w);
void showGameOver(GameWorld& w);

// The HP and MP bounds at the end of a frame; HP below 1 ends the game.
void applyHpMpBounds(GameWorld& w);
// Waits until 100 - speedBonus ms have passed since the frame head.
void paceFrame(const GameWorld& w);

// Points where a driver outside the game (a replay, a test) may look at or
// change the state and the held keys. Null by default; the game never needs it.
enum class LoopEvent {
    GameSetUp,    // after each run of setUpGame
    TitlePoll,    // before each poll of the title screen's keys
    FrameHead,    // before each play frame, after the loop test let it run
    FrameShown,   // right after a play frame's ScreenFlip, before the pacing
    Ending,       // right before KitEnd
};
using LoopHook = void (*)(void* user, LoopEvent event);
void setLoopHook(LoopHook hook, void* user);
