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

// ---- screen --------------------------------------------------------------
constexpr int KIT_SCREEN_BACK = -2;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
int SetDrawScreen(int screen);
int ClearDrawScreen();
int ScreenFlip();

// ---- time and random numbers -------------------------------------------
int GetNowCount(int useRdtsc = 0);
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
constexpr int KEY_INPUT_ESCAPE = 1;
constexpr int KEY_INPUT_Q = 16;
constexpr int KEY_INPUT_W = 17;
constexpr int KEY_INPUT_RETURN = 28;
constexpr int KEY_INPUT_A = 30;
constexpr int KEY_INPUT_S = 31;
constexpr int KEY_INPUT_D = 32;
constexpr int KEY_INPUT_LSHIFT = 42;
constexpr int KEY_INPUT_Z = 44;
constexpr int KEY_INPUT_X = 45;
constexpr int KEY_INPUT_C = 46;
constexpr int KEY_INPUT_SPACE = 57;
constexpr int KEY_INPUT_NUMPAD7 = 71;
constexpr int KEY_INPUT_NUMPAD8 = 72;
constexpr int KEY_INPUT_NUMPAD9 = 73;
constexpr int KEY_INPUT_NUMPAD4 = 75;
constexpr int KEY_INPUT_NUMPAD5 = 76;
constexpr int KEY_INPUT_NUMPAD6 = 77;
constexpr int KEY_INPUT_NUMPAD1 = 79;
constexpr int KEY_INPUT_NUMPAD2 = 80;
constexpr int KEY_INPUT_NUMPAD3 = 81;
constexpr int KEY_INPUT_NUMPAD0 = 82;
constexpr int KEY_INPUT_DECIMAL = 83;
constexpr int KEY_INPUT_NUMPADENTER = 156;
constexpr int KEY_INPUT_UP = 200;
constexpr int KEY_INPUT_LEFT = 203;
constexpr int KEY_INPUT_RIGHT = 205;
constexpr int KEY_INPUT_DOWN = 208;

constexpr int KIT_INPUT_KEY_PAD1 = 0x1001;
constexpr int PAD_INPUT_DOWN = 0x1;
constexpr int PAD_INPUT_LEFT = 0x2;
constexpr int PAD_INPUT_RIGHT = 0x4;
constexpr int PAD_INPUT_UP = 0x8;
constexpr int PAD_INPUT_1 = 0x10;     // Z
constexpr int PAD_INPUT_2 = 0x20;     // X
constexpr int PAD_INPUT_3 = 0x40;     // C
constexpr int PAD_INPUT_4 = 0x80;     // A
constexpr int PAD_INPUT_5 = 0x100;    // S
constexpr int PAD_INPUT_6 = 0x200;    // D
constexpr int PAD_INPUT_7 = 0x400;    // Q
constexpr int PAD_INPUT_8 = 0x800;    // W
constexpr int PAD_INPUT_9 = 0x1000;   // Esc
constexpr int PAD_INPUT_10 = 0x2000;  // Space

int CheckHitKey(int keyCode);
int GetJoypadInputState(int inputType);

// ---- images and drawing --------------------------------------------------
unsigned int GetColor(int red, int green, int blue);
int LoadGraph(const char* sjisPath, int notUse3DFlag = 0);
int DrawExtendGraph(int x1, int y1, int x2, int y2, int graphHandle, int transFlag);
int DrawBox(int x1, int y1, int x2, int y2, unsigned int color, int fillFlag);
int InitGraph();  // frees every image

// ---- text ------------------------------------------------------------------
int DrawString(int x, int y, const char* sjisText, unsigned int color, unsigned int edgeColor = 0);
int DrawFormatString(int x, int y, unsigned int color, const char* sjisFormat, ...)
    __attribute__((format(printf, 4, 5)));
int SetFontSize(int size);
int ChangeFont(const char* sjisFaceName, int charSet = -1);

// ---- sound -----------------------------------------------------------------
constexpr int KIT_PLAYTYPE_BACK = 1;
constexpr int KIT_PLAYTYPE_LOOP = 3;
int LoadSoundMem(const char* sjisPath, int bufferNum = 3, int unionHandle = -1);
int ChangeVolumeSoundMem(int volume, int soundHandle);
int PlaySoundMem(int soundHandle, int playType, int topPositionFlag = 1);
int StopSoundMem(int soundHandle);
int PlaySoundFile(const char* sjisPath, int playType);
int InitSoundMem();  // frees every sound
