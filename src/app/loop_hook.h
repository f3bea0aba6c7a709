// Points where a driver outside the game (a replay, a test) may look at or
// change the state and the held keys. Null by default; the game never needs it.
#pragma once

enum class LoopEvent {
    GameSetUp,    // after each run of setUpGame
    TitlePoll,    // before each poll of the title screen's keys
    FrameHead,    // before each play frame, after the loop test let it run
    FrameShown,   // right after a play frame's ScreenFlip, before the pacing
    Ending,       // right before KitEnd
};
using LoopHook = void (*)(void* user, LoopEvent event);
void setLoopHook(LoopHook hook, void* user);

// Calls the hook, if one is set.
void notifyLoopHook(LoopEvent event);
