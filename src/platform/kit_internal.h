// State and helpers shared by the kit's source files. Not for the game.
#pragma once

#include <cstdint>
#include <future>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_functions.h"
#include "platform/kit_control.h"
#include "platform/task_queue.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;
struct Mix_Chunk;

// Handles carry their kind in the high bits so a sound handle never names an
// image and KitHandlePath can tell them apart.
constexpr int HANDLE_IMAGE = 0x01000000;
constexpr int HANDLE_SOUND = 0x02000000;
constexpr int HANDLE_KIND_MASK = 0x7F000000;
constexpr int HANDLE_INDEX_MASK = 0x00FFFFFF;

constexpr int KEY_CODE_COUNT = 256;
constexpr int SCANCODE_COUNT = 512;  // SDL_NUM_SCANCODES
constexpr int SOUND_PLAYS = 3;

// A picture as its decoder leaves it, already converted to the screen format
// of the moment it was loaded.
struct DecodedImage {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;            // 0xRRGGBB, as Image::pixels
    std::vector<uint32_t> fullScreenPixels;  // made beside the game when loaded in full screen
    std::string error;
};

// A sound as the mixer decoded it; null chunk with the reason when it could not.
struct DecodedSound {
    Mix_Chunk* chunk = nullptr;
    std::string error;
};

struct Image {
    bool live = false;
    std::string path;  // Shift-JIS, as loaded
    // While valid the picture is still being decoded beside the game; the
    // first use collects it (and a failure leaves the image dead).
    std::future<DecodedImage> decoding;
    int width = 0;
    int height = 0;
    // As decoded, one 0xRRGGBB word a pixel: the window's screen format, so
    // a window draws from these; and the colours kept whole for full screen.
    std::vector<uint32_t> pixels;
    // The same pixels in full screen's RGB565 (in the low 16 bits), made when
    // first drawn there; empty until then (a picture has a pixel at least).
    std::vector<uint32_t> fullScreenPixels;
};

struct Sound {
    bool live = false;
    std::string path;
    Mix_Chunk* chunk = nullptr;
    std::future<DecodedSound> decoding;  // as Image::decoding
    int mixerVolume = -1;                // set while decoding, applied after
    int channels[SOUND_PLAYS] = {-1, -1, -1};
    int nextPlay = 0;
};

struct KitState {
    // Settings made before KitInit.
    bool headless = false;
    uint32_t headlessSeed = 1;
    bool fullScreen = false;
    // What KitIsFullScreen answers: the mode of the run, still after KitEnd.
    bool reportedFullScreen = false;
    std::string titleUtf8;
    FileSystemStart fsStart = nullptr;
    FileSystemEnd fsEnd = nullptr;

    // Run state.
    bool running = false;
    bool closeRequested = false;
    FileFunctionSet files{};
    bool filesInstalled = false;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool textureFullScreen = false;
    std::vector<uint32_t> backBuffer;  // raw pixels of the current format
    // The last picture drawn, while nothing else has touched the back buffer
    // since: drawing it again the same way would change no pixel.
    struct LastPicture {
        bool valid = false;
        int x1, y1, x2, y2, handle, transparent;
    } lastPicture;
    std::vector<uint16_t> present16;

    uint32_t virtualClock = 0;
    std::mt19937 rng;
    uint64_t randCalls = 0;
    uint64_t flips = 0;
    uint64_t lastPresentCounter = 0;  // performance counter at the last flip's present; 0 none yet

    bool keyHeld[KEY_CODE_COUNT] = {};  // scripted keys (headless)
    // Keys (by scancode) tapped since the last ScreenFlip, and when: a real
    // key that went down, or a scripted tap (KitTapKey).
    bool keyTapped[SCANCODE_COUNT] = {};
    uint32_t keyTappedAtMs[SCANCODE_COUNT] = {};
    bool keyPressedEvent = false;  // a real key went down since the last WaitKey mark
    _SDL_GameController* controller = nullptr;
    uint32_t lastPumpTicks = 0;

    std::vector<Image> images;
    std::vector<Sound> sounds;
    // In a window pictures decode on a few workers, sounds on one (the
    // mixer's decoders are not known to be safe side by side), behind the
    // opening of the silent output when there is no device. Headless, where
    // each load is waited for at once, the queues have no workers and every
    // task runs on the caller.
    TaskQueue imageWork;
    TaskQueue soundWork;
    std::future<bool> silentOutputOpening;
    int soundsDecoding = 0;

    bool audioOpen = false;
    bool silentOutput = false;  // the output opened (or opening) is the silent one
    // KitEnd left the silent output open for the process's end to take down.
    bool silentOutputLeftOpen = false;
    // What PlaySoundFile has played, decoded once per file for the run (a
    // file's bytes do not change while the game runs).
    std::vector<std::pair<std::string, Mix_Chunk*>> fileChunks;
    std::vector<uint8_t> pendingFileBytes;
    Mix_Chunk* pendingFileChunk = nullptr;  // the pending file's sound when it played before
    std::string pendingFilePath;
    bool pendingFile = false;
    bool pendingFileLoop = false;

    int fontSize = 16;
    std::string fontFaceUtf8;

    KitInputHook inputHook = nullptr;
    void* inputHookUser = nullptr;
    KitFlipHook flipHook = nullptr;
    void* flipHookUser = nullptr;
    KitTraceSink traceSink = nullptr;
    void* traceSinkUser = nullptr;
};

extern KitState kit;

// kit_core.cpp
// Starts SDL subsystems (SDL_INIT_... flags) on the driver named, as the
// hint (SDL_HINT_...DRIVER) would choose it, leaving the environment alone.
bool initSubSystemOn(uint32_t flags, const char* hint, const char* driver);
void pumpEvents(bool force);
// Real clock only: sleeps until a message arrives (and answers it) or ms pass.
void waitForMessages(int ms);
void sleepMs(int ms);

// display_errors.cpp: errors the display reports once the window is being
// destroyed can only concern what the kit no longer has; from then to the
// end of SDL's video they are logged and the end goes on. Watching starts
// before SDL starts on a display.
void watchDisplayErrors();
void ignoreLateDisplayErrors();
void stopIgnoringLateDisplayErrors();

// kit_files.cpp
// Reads a whole asset through the file table; false (out empty, the reason
// logged) when it is missing or unreadable.
bool readAssetFile(const char* sjisPath, std::vector<uint8_t>& out);
// Logs an asset that was read but is not what it should be:
// "<path>: not <expected> (<why>)".
void logUndecodable(const char* sjisPath, const char* expected, const std::string& why);
void startLog();
void installFileSystem();
void removeFileSystem();

// kit_shortage.cpp: loads that failed for want of descriptors or memory.
bool isShortageErrno(int errnoValue);  // EMFILE, ENFILE, ENOMEM
// A library's error text that tells of memory running out (SDL's "Out of
// memory", the font library's "out of memory").
bool saysOutOfMemory(const char* libraryError);
// The errno of the shortage the file system noted on this thread since the
// last call, forgotten; 0 when none.
int takeFileShortage();
// Keeps the first shortage of the run for KitFirstLoadShortage: the file that
// could not be loaded, or none when what failed is no file (why says what).
// Any thread.
void keepShortage(const std::string& utf8File, const std::string& why);
// Logs a load that failed for want of resources, and keeps it.
void loadShortage(const std::string& utf8File, const std::string& why);
void forgetLoadShortages();

// kit_input.cpp
int scancodeForKeyCode(int code);  // SDL_Scancode, 0 when the code names no key
// A key tapped now reads as held until the next ScreenFlip, for at most
// TAP_LATCH_MS; a flip forgets every tap.
void latchTap(int scancode);
void forgetTaps();

// kit_graphics.cpp
void setUpScreen();
// Every write to the back buffer but a picture's says so.
inline void backBufferWritten() { kit.lastPicture.valid = false; }
void startImages();
void endImages();
uint32_t rawToRgb(uint32_t raw);      // current format -> 0xRRGGBB
uint32_t rgbToRaw(uint32_t rgb);      // 0xRRGGBB -> current format
uint32_t storedColor(uint32_t color); // a raw colour as the screen holds it (16 bits on the full screen)

// kit_sound.cpp
void startSound();
// Frees every sound and closes the output, but for a silent one: that stays
// open (kit.silentOutputLeftOpen), with SDL's audio, until the process ends
// or closeSilentOutputLeftOpen.
void endSound();
void closeSilentOutputLeftOpen();
void flushPendingFileSound();
const char* soundPathOf(int handle);  // null unless a live sound handle
int mixerVolumeFor(int volume);       // kit volume 0..255 -> mixer volume 0..128

// kit_text.cpp
void resetText();
void endText();
// Tests: look for every face in this one file instead (null: the usual files).
void overrideFontFile(const char* path);

// kit_trace.cpp: builds one trace line; does nothing without a sink.
bool tracing();
struct TraceLine {
    std::string body;
    explicit TraceLine(const char* op);
    TraceLine& num(const char* key, int64_t value);
    TraceLine& str(const char* key, const std::string& utf8);  // JSON-escaped
    TraceLine& sjis(const char* key, const char* sjisOrNull);  // converted, null when absent
    void emit();
};
