// What each key does in play, and which pad bit or key code stands for it.
// The pad bits come from padState, read once per frame; the numpad keys have
// no pad bit and are asked of the kit directly.
#pragma once

#include <cstdint>

enum class KeyAction : uint8_t {
    StepForward,
    TurnAround,
    DodgeLeft,
    DodgeRight,
    Cast,
    NextSlot,
    PrevSlot,
    PageNext,
    PagePrev,
    EditUp,
    EditDown,
    EditUpFast,
    EditDownFast,
    EditStep1,
    EditStep3,
    EditStep5,
    EditStep7,
    EditStep9,
    EditFromPage,
    FlipSign,
    SeriousToggle,
};
inline constexpr int KEY_ACTION_COUNT = static_cast<int>(KeyAction::SeriousToggle) + 1;

struct KeyBinding {
    int padBit;   // 0: no pad bit
    int keyCode;  // DirectInput code read with CheckHitKey; 0: none
};

// Index: the KeyAction.
extern const KeyBinding KEY_BINDINGS[KEY_ACTION_COUNT];

// Whether the action's pad bit is set in a pad state (its key is not asked).
bool padHolds(int padState, KeyAction action);
// Whether the action's pad bit is set in padState or its key is held.
bool keyActionHeld(int padState, KeyAction action);
