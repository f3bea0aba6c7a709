// Temporary kit: every operation defined, none working yet.
#include "platform/file_functions.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

int SetMainWindowText(const char*) { return 0; }
int ChangeWindowMode(int) { return 0; }
// KitInit and ProcessMessage return -1 on every call, whatever was called before them.
int KitInit() { return -1; }
int KitEnd() { return 0; }
int ProcessMessage() { return -1; }
int SetDrawScreen(int) { return 0; }
int ClearDrawScreen() { return 0; }
int ScreenFlip() { return 0; }
// GetNowCount returns 0 each time, so two readings always differ by 0; GetRand returns 0 for any
// bound.
int GetNowCount(int) { return 0; }
int WaitTimer(int) { return 0; }
int WaitKey() { return 0; }
int GetRand(int) { return 0; }
int CheckHitKey(int) { return 0; }
int GetJoypadInputState(int) { return 0; }
unsigned int GetColor(int, int, int) { return 0; }
// The loaders return -1 in place of a handle, and the draw, volume, play and stop calls return -1
// for any handle.
int LoadGraph(const char*, int) { return -1; }
int DrawExtendGraph(int, int, int, int, int, int) { return -1; }
int DrawBox(int, int, int, int, unsigned int, int) { return -1; }
int InitGraph() { return 0; }
int DrawString(int, int, const char*, unsigned int, unsigned int) { return -1; }
int DrawFormatString(int, int, unsigned int, const char*, ...) { return -1; }
int SetFontSize(int) { return 0; }
int ChangeFont(const char*, int) { return 0; }
int LoadSoundMem(const char*, int, int) { return -1; }
int ChangeVolumeSoundMem(int, int) { return -1; }
int PlaySoundMem(int, int, int) { return -1; }
int StopSoundMem(int) { return -1; }
int PlaySoundFile(const char*, int) { return -1; }
int InitSoundMem() { return 0; }

void KitUseHeadless(uint32_t, uint32_t) {}
// Nothing passed to KitUseHeadless, KitSetClock, the key or hook setters is kept, so the readers
// return false or 0 whatever was set.
bool KitIsHeadless() { return false; }
void KitSetClock(uint32_t) {}
uint32_t KitClock() { return 0; }
void KitSetKeyHeld(int, bool) {}
void KitReleaseAllKeys() {}
void KitSetInputHook(KitInputHook, void*) {}
void KitSetFlipHook(KitFlipHook, void*) {}
void KitRequestClose() {}
// Returns -1 for every coordinate, while KitPixelRgb returns 0 for the same point.
int64_t KitPixelRaw(int, int) { return -1; }
uint32_t KitPixelRgb(int, int) { return 0; }
bool KitIsFullScreen() { return false; }
int KitSaveScreenPng(const char*) { return -1; }
uint64_t KitRandCalls() { return 0; }
uint64_t KitFlipCount() { return 0; }
// Returns null for any handle, as KitFileFunctions does; a caller must check before using either.
const char* KitHandlePath(int) { return nullptr; }
void KitSetTraceSink(KitTraceSink, void*) {}

void KitSetFileSystem(FileSystemStart, FileSystemEnd) {}
const FileFunctionSet* KitFileFunctions() { return nullptr; }
void KitLogLine(const char*) {}
