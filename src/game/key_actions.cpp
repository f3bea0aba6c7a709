#include "game/key_actions.h"

#include "platform/kit.h"

const KeyBinding KEY_BINDINGS[KEY_ACTION_COUNT] = {
    {PAD_INPUT_UP, 0},                    // StepForward: Up, numpad 8, pad up
    {PAD_INPUT_DOWN, 0},                  // TurnAround: Down, numpad 2, pad down
    {PAD_INPUT_LEFT, 0},                  // DodgeLeft: Left, numpad 4, pad left
    {PAD_INPUT_RIGHT, 0},                 // DodgeRight: Right, numpad 6, pad right
    {PAD_INPUT_10, 0},                    // Cast: Space
    {PAD_INPUT_2, KEY_INPUT_DECIMAL},     // NextSlot: X or numpad .
    {0, KEY_INPUT_NUMPAD0},               // PrevSlot
    {PAD_INPUT_8, 0},                     // PageNext: W
    {PAD_INPUT_7, 0},                     // PagePrev: Q
    {PAD_INPUT_3, 0},                     // EditUp: C
    {PAD_INPUT_1, 0},                     // EditDown: Z
    {PAD_INPUT_6, 0},                     // EditUpFast: D
    {PAD_INPUT_4, 0},                     // EditDownFast: A
    {0, KEY_INPUT_NUMPAD1},               // EditStep1
    {0, KEY_INPUT_NUMPAD3},               // EditStep3
    {0, KEY_INPUT_NUMPAD5},               // EditStep5
    {0, KEY_INPUT_NUMPAD7},               // EditStep7
    {0, KEY_INPUT_NUMPAD9},               // EditStep9
    {PAD_INPUT_5, 0},                     // EditFromPage: S
    {0, KEY_INPUT_NUMPADENTER},           // FlipSign
    {0, KEY_INPUT_RETURN},                // SeriousToggle: Enter
};

bool padHolds(int padState, KeyAction action) {
    return (padState & KEY_BINDINGS[static_cast<int>(action)].padBit) != 0;
}

bool keyActionHeld(int padState, KeyAction action) {
    if (padHolds(padState, action)) return true;
    const int key = KEY_BINDINGS[static_cast<int>(action)].keyCode;
    return key != 0 && CheckHitKey(key) != 0;
}
