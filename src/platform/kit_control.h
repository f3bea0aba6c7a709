// What tests and tools (never the game) use to drive the kit: the headless
// backend, its virtual clock and scripted keys, read-back of the back buffer,
// and the call trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Selects the headless backend for the next KitInit: SDL's dummy video and
// audio drivers, a virtual clock starting at clockStartMs, GetRand seeded with
// seed, keys only from KitSetKeyHeld. Must be called before KitInit.
void KitUseHeadless(uint32_t seed, uint32_t clockStartMs = 0);
bool KitIsHeadless();

// Virtual clock (headless): each GetNowCount advances it by 1 ms; WaitTimer
// and every sleep advance it by the time slept; each ScreenFlip by 17 ms, the
// refresh it stands for.
void KitSetClock(uint32_t ms);
uint32_t KitClock();

// Scripted keys (headless): DirectInput key codes held or released.
void KitSetKeyHeld(int keyCode, bool held);
void KitReleaseAllKeys();
// A quick tap (down and up again before the next read), as a player's key
// makes it: it reads as held until the next ScreenFlip, for at most a frame's
// length of the clock.
void KitTapKey(int keyCode);
// Called before every kit operation that reads keys (CheckHitKey,
// GetJoypadInputState, WaitKey), so a script can change keys between polls.
using KitInputHook = void (*)(void* user);
void KitSetInputHook(KitInputHook hook, void* user);
// Called right after every ScreenFlip has presented the back buffer.
using KitFlipHook = void (*)(void* user);
void KitSetFlipHook(KitFlipHook hook, void* user);
// Makes ProcessMessage answer -1 from now on, as a closed window does.
void KitRequestClose();

// Back buffer read-back: the raw pixel value in the current format, and the
// same pixel as 0xRRGGBB. -1 / 0 outside the screen.
int64_t KitPixelRaw(int x, int y);
uint32_t KitPixelRgb(int x, int y);
bool KitIsFullScreen();  // true after ChangeWindowMode(0): 16-bit pixels
// The back buffer as PNG bytes (the tools write them where they are asked
// to): 0, or -1.
int KitScreenPng(std::vector<uint8_t>& png);

// Counters for dumps.
uint64_t KitRandCalls();
uint64_t KitFlipCount();
// The Shift-JIS path an image or sound handle was loaded from; null when the
// handle names nothing.
const char* KitHandlePath(int handle);

// Call trace: one JSON object body per kit call that draws, clears, flips,
// writes text, plays or stops a sound, without braces and without the frame
// number, e.g. "op":"DrawBox","x1":480,"y1":0,"x2":640,"y2":40,"color":200
// The sink adds the rest.
using KitTraceSink = void (*)(void* user, const char* jsonMembers);
void KitSetTraceSink(KitTraceSink sink, void* user);

// Test images with exact pixels: an image handle made from rgb (3 bytes a
// pixel, rows top down), as if LoadGraph had decoded it; -1 on bad arguments
// or before KitInit. Its load path is null.
int KitCreateGraphFromRgb(const uint8_t* rgb, int width, int height);

// A load that failed for want of descriptors or memory (too many open files,
// memory running out in the file layer, a decoder or the font library), not
// because the file is missing or bad. The game logs it and plays on without
// the file, as after any failed load; a tool that must reproduce a run stops
// instead. The first of the run since KitInit: the file (UTF-8, as the game or
// the kit named it) and why; no file but why when what could not be had is
// no file (the text converter, the headless sound output, a text the font
// library could not render). False when every load had what it needed.
bool KitFirstLoadShortage(std::string& fileUtf8, std::string& why);

// Whether sounds really play (an audio device, or SDL's dummy driver, is open).
bool KitAudioOpen();
