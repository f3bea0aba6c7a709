#include "game/key_actions.h"

#include "platform/kit.h"

const KeyBinding KEY_BINDINGS[KEY_ACTION_COUNT] = {
    {KIT_PAD_UP, 0},                    // StepForward: Up, numpad 8, pad up
    {KIT_PAD_DOWN, 0},                  // TurnAround: Down, numpad 2, pad down
    {KIT_PAD_LEFT, 0},                  // DodgeLeft: Left, numpad 4, pad left
    {KIT_PAD_RIGHT, 0},                 // DodgeRight: Right, numpad 6, pad right
    {KIT_PAD_10, 0},                    // Cast: Space
    {KIT_PAD_2, KIT_KEY_DECIMAL},     // NextSlot: X or numpad .
    {0, KIT_KEY_NUMPAD0},               // PrevSlot
    {KIT_PAD_8, 0},                     // PageNext: W
    {KIT_PAD_7, 0},                     // PagePrev: Q
    {KIT_PAD_3, 0},                     // EditUp: C
    {KIT_PAD_1, 0},                     // EditDown: Z
    {KIT_PAD_6, 0},                     // EditUpFast: D
    {KIT_PAD_4, 0},                     // EditDownFast: A
    {0, KIT_KEY_NUMPAD1},               // EditStep1
    {0, KIT_KEY_NUMPAD3},               // EditStep3
    {0, KIT_KEY_NUMPAD5},               // EditStep5
    {0, KIT_KEY_NUMPAD7},               // EditStep7
    {0, KIT_KEY_NUMPAD9},               // EditStep9
    {KIT_PAD_5, 0},                     // EditFromPage: S
    {0, KIT_KEY_NUMPADENTER},           // FlipSign
    {0, KIT_KEY_RETURN},                // SeriousToggle: Enter
};

bool padHolds(int padState, KeyAction action) {
    return (padState & KEY_BINDINGS[static_cast<int>(action)].padBit) != 0;
}

bool keyActionHeld(int padState, KeyAction action) {
    if (padHolds(padState, action)) return true;
    const int key = KEY_BINDINGS[static_cast<int>(action)].keyCode;
    return key != 0 && CheckHitKey(key) != 0;
}
