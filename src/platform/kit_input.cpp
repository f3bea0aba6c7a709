// Keyboard and joypad: DirectInput key codes over SDL scancodes, or the
// scripted keys of the headless backend.
#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace {

struct KeyMapping {
    int code;
    SDL_Scancode scancode;
};

// Keypad keys by scancode, so they read the same whatever NumLock says.
constexpr KeyMapping KEY_MAP[] = {
    {1, SDL_SCANCODE_ESCAPE},     {2, SDL_SCANCODE_1},          {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},          {5, SDL_SCANCODE_4},          {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},          {8, SDL_SCANCODE_7},          {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},         {11, SDL_SCANCODE_0},         {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},    {14, SDL_SCANCODE_BACKSPACE}, {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},         {17, SDL_SCANCODE_W},         {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},         {20, SDL_SCANCODE_T},         {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},         {23, SDL_SCANCODE_I},         {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},         {26, SDL_SCANCODE_LEFTBRACKET}, {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},    {29, SDL_SCANCODE_LCTRL},     {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},         {32, SDL_SCANCODE_D},         {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},         {35, SDL_SCANCODE_H},         {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},         {38, SDL_SCANCODE_L},         {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE}, {41, SDL_SCANCODE_GRAVE},    {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH}, {44, SDL_SCANCODE_Z},         {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},         {47, SDL_SCANCODE_V},         {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},         {50, SDL_SCANCODE_M},         {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},    {53, SDL_SCANCODE_SLASH},     {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY}, {56, SDL_SCANCODE_LALT},    {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},  {59, SDL_SCANCODE_F1},        {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},        {62, SDL_SCANCODE_F4},        {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},        {65, SDL_SCANCODE_F7},        {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},        {68, SDL_SCANCODE_F10},       {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK}, {71, SDL_SCANCODE_KP_7},     {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},      {74, SDL_SCANCODE_KP_MINUS},  {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},      {77, SDL_SCANCODE_KP_6},      {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},      {80, SDL_SCANCODE_KP_2},      {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},      {83, SDL_SCANCODE_KP_PERIOD}, {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},       {156, SDL_SCANCODE_KP_ENTER}, {157, SDL_SCANCODE_RCTRL},
    {181, SDL_SCANCODE_KP_DIVIDE}, {184, SDL_SCANCODE_RALT},    {199, SDL_SCANCODE_HOME},
    {200, SDL_SCANCODE_UP},       {201, SDL_SCANCODE_PAGEUP},   {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},    {207, SDL_SCANCODE_END},      {208, SDL_SCANCODE_DOWN},
    {209, SDL_SCANCODE_PAGEDOWN}, {210, SDL_SCANCODE_INSERT},   {211, SDL_SCANCODE_DELETE},
};

struct PadKeyBit {
    int code;
    int bit;
};

// The keyboard half of GetJoypadInputState.
constexpr PadKeyBit PAD_KEYS[] = {
    {KIT_KEY_DOWN, KIT_PAD_DOWN},       {KIT_KEY_NUMPAD2, KIT_PAD_DOWN},
    {KIT_KEY_LEFT, KIT_PAD_LEFT},       {KIT_KEY_NUMPAD4, KIT_PAD_LEFT},
    {KIT_KEY_RIGHT, KIT_PAD_RIGHT},     {KIT_KEY_NUMPAD6, KIT_PAD_RIGHT},
    {KIT_KEY_UP, KIT_PAD_UP},           {KIT_KEY_NUMPAD8, KIT_PAD_UP},
    {KIT_KEY_Z, KIT_PAD_1},             {KIT_KEY_X, KIT_PAD_2},
    {KIT_KEY_C, KIT_PAD_3},             {KIT_KEY_A, KIT_PAD_4},
    {KIT_KEY_S, KIT_PAD_5},             {KIT_KEY_D, KIT_PAD_6},
    {KIT_KEY_Q, KIT_PAD_7},             {KIT_KEY_W, KIT_PAD_8},
    {KIT_KEY_ESCAPE, KIT_PAD_9},        {KIT_KEY_SPACE, KIT_PAD_10},
};

struct PadButtonBit {
    SDL_GameControllerButton button;
    int bit;
};

// Buttons 1 to 10 of the pad, in the order the bits number them.
constexpr PadButtonBit PAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KIT_PAD_DOWN},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KIT_PAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KIT_PAD_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_UP, KIT_PAD_UP},
    {SDL_CONTROLLER_BUTTON_A, KIT_PAD_1},              {SDL_CONTROLLER_BUTTON_B, KIT_PAD_2},
    {SDL_CONTROLLER_BUTTON_X, KIT_PAD_3},              {SDL_CONTROLLER_BUTTON_Y, KIT_PAD_4},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KIT_PAD_5},   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KIT_PAD_6},
    {SDL_CONTROLLER_BUTTON_BACK, KIT_PAD_7},           {SDL_CONTROLLER_BUTTON_START, KIT_PAD_8},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, KIT_PAD_9},      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, KIT_PAD_10},
};

// Half the stick's travel counts as a direction held.
constexpr int STICK_THRESHOLD = 16384;

SDL_Scancode scancodeOf(int code) {
    for (const KeyMapping& m : KEY_MAP) {
        if (m.code == code) return m.scancode;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// A tap counts for the frame it falls in, not for ever. Play flips every
// frame and so forgets its taps there; the title draws once and then only
// polls, so a tap there must run out by itself, or an Esc tapped on the title
// would still read as held at the Enter that comes much later. A frame's
// length and a little for a late wake-up: a tap between two play frames is
// read by the next one well within it.
constexpr uint32_t TAP_LATCH_MS = 120;

// The kit's clock, read without moving the virtual one on: reading the keys
// takes no time.
uint32_t clockNowMs() { return kit.headless ? kit.virtualClock : static_cast<uint32_t>(SDL_GetTicks64()); }

bool tapCounts(SDL_Scancode sc) {
    return kit.keyTapped[sc] && clockNowMs() - kit.keyTappedAtMs[sc] <= TAP_LATCH_MS;
}

void beforeKeyRead() {
    if (kit.inputHook) kit.inputHook(kit.inputHookUser);
    if (!kit.headless) pumpEvents(false);
}

bool keyHeldNow(int code) {
    if (code < 0 || code >= KEY_CODE_COUNT) return false;
    SDL_Scancode sc = scancodeOf(code);
    if (kit.headless) return kit.keyHeld[code] || (sc != SDL_SCANCODE_UNKNOWN && tapCounts(sc));
    if (!kit.running || sc == SDL_SCANCODE_UNKNOWN) return false;
    return SDL_GetKeyboardState(nullptr)[sc] != 0 || tapCounts(sc);
}

int padBits() {
    if (!kit.controller) return 0;
    int bits = 0;
    for (const PadButtonBit& b : PAD_BUTTONS) {
        if (SDL_GameControllerGetButton(kit.controller, b.button)) bits |= b.bit;
    }
    int x = SDL_GameControllerGetAxis(kit.controller, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(kit.controller, SDL_CONTROLLER_AXIS_LEFTY);
    if (x <= -STICK_THRESHOLD) bits |= KIT_PAD_LEFT;
    if (x >= STICK_THRESHOLD) bits |= KIT_PAD_RIGHT;
    if (y <= -STICK_THRESHOLD) bits |= KIT_PAD_UP;
    if (y >= STICK_THRESHOLD) bits |= KIT_PAD_DOWN;
    return bits;
}

// Headless WaitKey: a key counts when it is held now and was not at the
// previous poll. Without a script nothing can change, so it returns at once;
// with one it gives up after a long virtual wait rather than hang.
constexpr int HEADLESS_WAIT_POLL_MS = 10;
constexpr int HEADLESS_WAIT_MAX_POLLS = 360000;

int waitKeyHeadless() {
    bool before[KEY_CODE_COUNT];
    std::copy(std::begin(kit.keyHeld), std::end(kit.keyHeld), before);
    if (!kit.inputHook) return 0;
    for (int poll = 0; poll < HEADLESS_WAIT_MAX_POLLS; ++poll) {
        if (kit.closeRequested) return 0;
        sleepMs(HEADLESS_WAIT_POLL_MS);
        kit.inputHook(kit.inputHookUser);
        for (int i = 0; i < KEY_CODE_COUNT; ++i) {
            if (kit.keyHeld[i] && !before[i]) return i;
            before[i] = kit.keyHeld[i];
        }
    }
    return 0;
}

}  // namespace

int scancodeForKeyCode(int code) { return scancodeOf(code); }

void latchTap(int scancode) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SCANCODE_COUNT) return;
    kit.keyTapped[scancode] = true;
    kit.keyTappedAtMs[scancode] = clockNowMs();
}

void forgetTaps() { std::fill(std::begin(kit.keyTapped), std::end(kit.keyTapped), false); }

int CheckHitKey(int keyCode) {
    beforeKeyRead();
    return keyHeldNow(keyCode) ? 1 : 0;
}

int GetJoypadInputState(int inputType) {
    beforeKeyRead();
    int bits = 0;
    if (inputType & 0x1000) {
        for (const PadKeyBit& k : PAD_KEYS) {
            if (keyHeldNow(k.code)) bits |= k.bit;
        }
    }
    if ((inputType & 0xFFF) == 1) bits |= padBits();
    return bits;
}

int WaitKey() {
    flushPendingFileSound();
    if (kit.headless) return waitKeyHeadless();
    if (kit.inputHook) kit.inputHook(kit.inputHookUser);
    if (!kit.running) return 0;
    pumpEvents(true);
    kit.keyPressedEvent = false;
    // Asleep until a message comes; the time limit is only a safety net.
    constexpr int WAIT_KEY_NAP_MS = 1000;
    while (!kit.closeRequested && !kit.keyPressedEvent) waitForMessages(WAIT_KEY_NAP_MS);
    kit.keyPressedEvent = false;
    return 0;
}

void KitSetKeyHeld(int keyCode, bool held) {
    if (keyCode >= 0 && keyCode < KEY_CODE_COUNT) kit.keyHeld[keyCode] = held;
}

void KitTapKey(int keyCode) {
    if (keyCode >= 0 && keyCode < KEY_CODE_COUNT) latchTap(scancodeOf(keyCode));
}

void KitReleaseAllKeys() {
    for (bool& k : kit.keyHeld) k = false;
    forgetTaps();
}
