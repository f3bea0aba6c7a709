// The game kit: window, drawing, text, sound, input, time and random numbers.
// The game calls these operations by their kit names; strings the game passes
// are Shift-JIS (CP932) byte strings.
#pragma once

#include <cstdint>

// ---- start, window, messages -------------------------------------------
int SetMainWindowText(const char* sjisTitle);
// 1: a 640 x 480 window (32-bit pixels); 0: full screen 640 x 480 in 16-bit (5-6-5) colour.
int ChangeWindowMode(int windowed);
int KitInit();  // 0, or -1 when the kit cannot start
int KitEnd();   // frees every image and sound
int ProcessMessage();  // 0, or -1 once the window has been closed
// Ours: why Log.txt could not be made anew in the start directory at the
// last KitInit (the system's words), or null when it was.
const char* KitLogFailure();

// ---- screen --------------------------------------------------------------
constexpr int KIT_SCREEN_BACK = -2;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
int SetDrawScreen(int screen);
int ClearDrawScreen();
int ScreenFlip();

// ---- time and random numbers -------------------------------------------
int GetNowCount(int unused = 0);
int WaitTimer(int ms);
int WaitKey();
// Ours: sleeps until the window gets a message (a key or button goes down,
// a close or redraw request) or maxMs pass, so a loop that polls keys or the
// clock need not spin. The headless kit has no messages to wait for and
// returns at once; its clock does not move.
int WaitMessage(int maxMs);
int GetRand(int max);

// ---- input ---------------------------------------------------------------
// DirectInput key codes, as CheckHitKey takes them.
constexpr int KIT_KEY_ESCAPE = 1;
constexpr int KIT_KEY_Q = 16;
constexpr int KIT_KEY_W = 17;
constexpr int KIT_KEY_RETURN = 28;
constexpr int KIT_KEY_A = 30;
constexpr int KIT_KEY_S = 31;
constexpr int KIT_KEY_D = 32;
constexpr int KIT_KEY_LSHIFT = 42;
constexpr int KIT_KEY_Z = 44;
constexpr int KIT_KEY_X = 45;
constexpr int KIT_KEY_C = 46;
constexpr int KIT_KEY_SPACE = 57;
constexpr int KIT_KEY_NUMPAD7 = 71;
constexpr int KIT_KEY_NUMPAD8 = 72;
constexpr int KIT_KEY_NUMPAD9 = 73;
constexpr int KIT_KEY_NUMPAD4 = 75;
constexpr int KIT_KEY_NUMPAD5 = 76;
constexpr int KIT_KEY_NUMPAD6 = 77;
constexpr int KIT_KEY_NUMPAD1 = 79;
constexpr int KIT_KEY_NUMPAD2 = 80;
constexpr int KIT_KEY_NUMPAD3 = 81;
constexpr int KIT_KEY_NUMPAD0 = 82;
constexpr int KIT_KEY_DECIMAL = 83;
constexpr int KIT_KEY_NUMPADENTER = 156;
constexpr int KIT_KEY_UP = 200;
constexpr int KIT_KEY_LEFT = 203;
constexpr int KIT_KEY_RIGHT = 205;
constexpr int KIT_KEY_DOWN = 208;

constexpr int KIT_INPUT_KEY_PAD1 = 0x1001;
constexpr int KIT_PAD_DOWN = 0x1;
constexpr int KIT_PAD_LEFT = 0x2;
constexpr int KIT_PAD_RIGHT = 0x4;
constexpr int KIT_PAD_UP = 0x8;
constexpr int KIT_PAD_1 = 0x10;     // Z
constexpr int KIT_PAD_2 = 0x20;     // X
constexpr int KIT_PAD_3 = 0x40;     // C
constexpr int KIT_PAD_4 = 0x80;     // A
constexpr int KIT_PAD_5 = 0x100;    // S
constexpr int KIT_PAD_6 = 0x200;    // D
constexpr int KIT_PAD_7 = 0x400;    // Q
constexpr int KIT_PAD_8 = 0x800;    // W
constexpr int KIT_PAD_9 = 0x1000;   // Esc
constexpr int KIT_PAD_10 = 0x2000;  // Space

int CheckHitKey(int keyCode);
int GetJoypadInputState(int inputType);

// ---- images and drawing --------------------------------------------------
unsigned int GetColor(int red, int green, int blue);
int LoadGraph(const char* sjisPath, int unused = 0);
int DrawExtendGraph(int x1, int y1, int x2, int y2, int image, int transparent);
int DrawBox(int x1, int y1, int x2, int y2, unsigned int color, int filled);
int KitFreeAllImages();  // frees every image

// ---- text ------------------------------------------------------------------
int DrawString(int x, int y, const char* sjisText, unsigned int color, unsigned int outline = 0);
int DrawFormatString(int x, int y, unsigned int color, const char* sjisFormat, ...)
    __attribute__((format(printf, 4, 5)));
int SetFontSize(int size);
int ChangeFont(const char* sjisFaceName, int unused = -1);

// ---- sound -----------------------------------------------------------------
constexpr int KIT_PLAYTYPE_BACK = 1;
constexpr int KIT_PLAYTYPE_LOOP = 3;
int LoadSoundMem(const char* sjisPath, int plays = 3, int unused = -1);
int ChangeVolumeSoundMem(int volume, int sound);
int PlaySoundMem(int sound, int playType, int fromStart = 1);
int StopSoundMem(int sound);
int PlaySoundFile(const char* sjisPath, int playType);
int KitFreeAllSounds();  // frees every sound
