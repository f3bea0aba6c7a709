// Start and end of the kit, the window, the message pump, the screen flip,
// the clock and the random numbers.
#include <SDL.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"

KitState kit;

static_assert(SCANCODE_COUNT == SDL_NUM_SCANCODES);

namespace {

// The longest nap of a wait that does not sleep on the display connection:
// the refresh wait, and any wait while a pad is plugged in (SDL would then
// poll every millisecond instead).
constexpr int WAIT_SLICE_MS = 10;
// Key reads, waits and ProcessMessage pump events at most this often: the
// title polls them every millisecond, and each pump asks the display server.
// The flip and WaitKey always pump.
constexpr Uint32 PUMP_INTERVAL_MS = 4;

// Shows the picture of the last flip; again when the window was covered or
// resized, as the title and game-over screens flip once and then wait.
void showLastFlip() {
    if (!kit.renderer || !kit.texture) return;
    // The picture covers a window of its own size whole; only a larger one
    // (full screen, a resized window) has bars beside it to clear.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(kit.renderer, &w, &h) != 0 || w != SCREEN_WIDTH || h != SCREEN_HEIGHT) {
        SDL_RenderClear(kit.renderer);
    }
    SDL_RenderCopy(kit.renderer, kit.texture, nullptr, nullptr);
    SDL_RenderPresent(kit.renderer);
}

// The flip stands for the original's wait for the vertical blank: two
// presents are at least one refresh (1/60 s) apart, the rest slept where the
// driver does not wait (a software renderer, a virtual display). Play frames
// are paced longer anyway; the finisher's cut-in is paced by its flips alone.
// Headless, each flip advances the virtual clock by a refresh instead.
constexpr int REFRESH_PER_SECOND = 60;
constexpr uint32_t HEADLESS_FLIP_MS = 17;

void waitForRefresh() {
    if (kit.headless) {
        kit.virtualClock += HEADLESS_FLIP_MS;
        return;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 interval = (frequency + REFRESH_PER_SECOND - 1) / REFRESH_PER_SECOND;
    if (kit.lastPresentCounter != 0) {
        for (;;) {
            const Uint64 since = SDL_GetPerformanceCounter() - kit.lastPresentCounter;
            if (since >= interval) break;
            const Uint64 leftMs = ((interval - since) * 1000 + frequency - 1) / frequency;
            SDL_Delay(static_cast<Uint32>(leftMs < WAIT_SLICE_MS ? leftMs : WAIT_SLICE_MS));
            pumpEvents(false);
        }
    }
    kit.lastPresentCounter = SDL_GetPerformanceCounter();
}

void presentBackBuffer() {
    if (!kit.renderer) return;
    if (!kit.texture || kit.textureFullScreen != kit.fullScreen) {
        if (kit.texture) SDL_DestroyTexture(kit.texture);
        Uint32 format = kit.fullScreen ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        kit.texture = SDL_CreateTexture(kit.renderer, format, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
        kit.textureFullScreen = kit.fullScreen;
        if (!kit.texture) return;
    }
    if (kit.fullScreen) {
        kit.present16.resize(kit.backBuffer.size());
        for (size_t i = 0; i < kit.backBuffer.size(); ++i) kit.present16[i] = static_cast<uint16_t>(kit.backBuffer[i]);
        SDL_UpdateTexture(kit.texture, nullptr, kit.present16.data(), SCREEN_WIDTH * 2);
    } else {
        SDL_UpdateTexture(kit.texture, nullptr, kit.backBuffer.data(), SCREEN_WIDTH * 4);
    }
    showLastFlip();
}

// Full screen in the desktop's own mode, the picture letterboxed to 4:3. The
// window is first made borderless and as large as its display, so it also
// fills the screen where no window manager carries out the full-screen
// request (SDL would then draw for the display's size into a 640 x 480 window).
void enterFullScreen() {
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(kit.window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowBordered(kit.window, SDL_FALSE);
        SDL_SetWindowPosition(kit.window, bounds.x, bounds.y);
        SDL_SetWindowSize(kit.window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(kit.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void leaveFullScreen() {
    SDL_SetWindowFullscreen(kit.window, 0);
    SDL_SetWindowBordered(kit.window, SDL_TRUE);
    SDL_SetWindowSize(kit.window, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_SetWindowPosition(kit.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// A GL driver that rasterizes on the processor (a virtual display, a machine
// without a graphics driver) spends several times more of it on each present
// than SDL's software renderer, which only copies the back buffer out.
bool rendererDrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (SDL_strstr(name, software)) return true;
    }
    return false;
}

SDL_Window* createWindow() {
    Uint32 flags = kit.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return SDL_CreateWindow(kit.titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                            SCREEN_HEIGHT, flags);
}

// Without a graphics device node every GL driver rasterizes on the
// processor, so asking one is not worth it: once loaded it stays for the
// whole run (SDL never unloads the GL library on X11), some 50 MB of a
// software rasterizer that nothing uses.
bool graphicsDeviceMayBePresent() {
    DIR* dir = opendir("/dev/dri");
    if (!dir) return false;
    bool found = false;
    while (dirent* e = readdir(dir)) {
        if (std::strncmp(e->d_name, "card", 4) == 0 || std::strncmp(e->d_name, "renderD", 7) == 0) found = true;
    }
    closedir(dir);
    return found;
}

bool openWindow() {
    kit.window = createWindow();
    if (!kit.window) return false;
    if (kit.headless) return true;  // nothing is shown: no renderer needed
    SDL_StopTextInput();            // keys only: no input method popping up
    if (graphicsDeviceMayBePresent()) {
        kit.renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (kit.renderer && rendererDrawsInSoftware(kit.renderer)) {
            SDL_DestroyRenderer(kit.renderer);
            kit.renderer = nullptr;
        }
    }
    if (!kit.renderer) {
        // The window's own pixels, copied to the display as they are.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        kit.renderer = SDL_CreateRenderer(kit.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!kit.renderer) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(kit.renderer, SCREEN_WIDTH, SCREEN_HEIGHT);  // keeps 4:3
    SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
    if (kit.fullScreen) enterFullScreen();
    return true;
}

void closeWindow() {
    if (kit.texture) SDL_DestroyTexture(kit.texture);
    if (kit.renderer) SDL_DestroyRenderer(kit.renderer);
    if (kit.window) SDL_DestroyWindow(kit.window);
    kit.texture = nullptr;
    kit.renderer = nullptr;
    kit.window = nullptr;
}

// All of SDL ends but the audio of a silent output left open (see endSound).
void quitSdl() {
    if (kit.silentOutputLeftOpen) {
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
    } else {
        SDL_Quit();
    }
}

// What a player can look at when no display opened: the display the
// environment names, or that it names none.
std::string displayProblem() {
    const char* x = SDL_getenv("DISPLAY");
    std::string problem = x && *x ? std::string("cannot open DISPLAY=") + x : std::string("DISPLAY is not set");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) problem += std::string(", nor WAYLAND_DISPLAY=") + wayland;
    return problem;
}

// Without a display SDL falls back to drivers that show nothing; the game
// would then wait on an invisible title screen for ever.
bool videoDriverShowsNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

// SDL announces each audio device it finds as an event, from whatever thread
// starts the audio driver: the sound worker, for the silent output. Each
// such event wakes a wait for messages by sending the window an event over
// the display's second connection, which can reach the display after the
// window is gone. The kit has no use for them.
void ignoreAudioDeviceEvents() {
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
}

// A failed start is also said on standard error: a player who started the
// game from a terminal sees why nothing appeared.
void logStartFailure(const std::string& why) {
    std::string line = "kit start failed: " + why;
    KitLogLine(line.c_str());
    std::fprintf(stderr, "porom: %s\n", line.c_str());
}

void logScreenMode() {
    KitLogLine(kit.fullScreen ? "screen: full screen 640x480, 16-bit" : "screen: window 640x480, 32-bit");
}

uint32_t timeSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: kit.closeRequested = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) kit.closeRequested = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                showLastFlip();
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) kit.keyPressedEvent = true;
            // Scripted keys are exact: a display's key events do not reach them.
            if (!kit.headless) latchTap(e.key.keysym.scancode);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!kit.controller && !kit.headless) kit.controller = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (kit.controller &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(kit.controller)) == e.cdevice.which) {
                SDL_GameControllerClose(kit.controller);
                kit.controller = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN: kit.keyPressedEvent = true; break;
        default: break;
    }
}

}  // namespace

// SDL's hint outranks the environment for this one start, and is taken back
// after it: the environment, which a later start in this process and every
// program it starts would inherit, stays as it was.
bool initSubSystemOn(Uint32 flags, const char* hint, const char* driver) {
    SDL_SetHintWithPriority(hint, driver, SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(flags) == 0;
    SDL_ResetHint(hint);
    return started;
}

void pumpEvents(bool force) {
    if (!kit.running) return;
    Uint32 now = SDL_GetTicks();
    if (!force && now - kit.lastPumpTicks < PUMP_INTERVAL_MS) return;
    kit.lastPumpTicks = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void waitForMessages(int ms) {
    if (ms <= 0) return;
    if (!kit.running || SDL_NumJoysticks() > 0) {
        SDL_Delay(static_cast<Uint32>(ms < WAIT_SLICE_MS ? ms : WAIT_SLICE_MS));
        pumpEvents(true);
        return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) {
        handleEvent(e);
        pumpEvents(true);  // and whatever came with it
    }
}

// A real wait sleeps until its end or the next message, whichever is first,
// and answers the message: one wake-up for a quiet wait, however long.
void sleepMs(int ms) {
    if (ms <= 0) return;
    if (kit.headless) {
        kit.virtualClock += static_cast<uint32_t>(ms);
        return;
    }
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        waitForMessages(static_cast<int>(end - now));
    }
}

// ---- start, window, messages -------------------------------------------

int SetMainWindowText(const char* sjisTitle) {
    kit.titleUtf8 = sjisTitle ? sjisToUtf8(sjisTitle) : std::string();
    if (kit.window) SDL_SetWindowTitle(kit.window, kit.titleUtf8.c_str());
    return 0;
}

int ChangeWindowMode(int windowed) {
    bool fullScreen = windowed == 0;
    kit.reportedFullScreen = fullScreen;
    if (fullScreen == kit.fullScreen) return 0;
    kit.fullScreen = fullScreen;
    if (!kit.running) return 0;
    // A new display mode starts with a black screen in the new format; images
    // convert themselves when next drawn.
    setUpScreen();
    if (kit.window && !kit.headless) {
        if (fullScreen) {
            enterFullScreen();
        } else {
            leaveFullScreen();
        }
    }
    logScreenMode();
    return 0;
}

int KitInit() {
    if (kit.running) return -1;
    if (kit.silentOutputLeftOpen) {
        closeSilentOutputLeftOpen();
        SDL_Quit();  // and what was kept running for it
    }
    startLog();
    KitLogLine("kit start");
    if (!kit.headless) watchDisplayErrors();
    constexpr Uint32 VIDEO = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (kit.headless ? !initSubSystemOn(VIDEO, SDL_HINT_VIDEODRIVER, "dummy") : SDL_Init(VIDEO) != 0) {
        std::string why = SDL_GetError();
        if (!kit.headless) why += " (" + displayProblem() + ")";
        logStartFailure(why);
        return -1;
    }
    if (!kit.headless && videoDriverShowsNothing()) {
        logStartFailure("no display to show the window on (" + displayProblem() + ")");
        SDL_Quit();
        return -1;
    }
    ignoreAudioDeviceEvents();
    kit.running = true;
    kit.reportedFullScreen = kit.fullScreen;
    kit.closeRequested = false;
    kit.keyPressedEvent = false;
    forgetTaps();
    kit.randCalls = 0;
    kit.flips = 0;
    kit.lastPresentCounter = 0;
    kit.rng.seed(kit.headless ? kit.headlessSeed : timeSeed());
    if (!openWindow()) {
        logStartFailure(std::string("no window: ") + SDL_GetError());
        ignoreLateDisplayErrors();  // a start that fails still returns its -1
        closeWindow();
        SDL_Quit();
        stopIgnoringLateDisplayErrors();
        kit.running = false;
        return -1;
    }
    setUpScreen();
    logScreenMode();
    installFileSystem();
    startImages();
    startSound();
    resetText();
    // A pad is optional: without the subsystem the keyboard alone serves.
    if (!kit.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        for (int i = 0; i < SDL_NumJoysticks() && !kit.controller; ++i) {
            if (SDL_IsGameController(i)) kit.controller = SDL_GameControllerOpen(i);
        }
    }
    KitLogLine("kit ready");
    return 0;
}

// The window goes first: the game is seen to end at once, whatever the rest
// of the ending takes. Nothing the display says from then on fails the end.
// Before it, the decoding no worker has started is dropped: no one will use
// it, and busy workers would keep the processor from the window's end.
int KitEnd() {
    if (!kit.running) return -1;
    dropQueuedTasks(kit.imageWork);
    dropQueuedTasks(kit.soundWork);
    ignoreLateDisplayErrors();
    closeWindow();
    endSound();
    endText();
    endImages();
    removeFileSystem();
    if (kit.controller) SDL_GameControllerClose(kit.controller);
    kit.controller = nullptr;
    quitSdl();
    stopIgnoringLateDisplayErrors();
    kit.running = false;
    kit.fullScreen = false;  // the next run starts in a window unless told otherwise
    kit.backBuffer.clear();
    return 0;
}

int ProcessMessage() {
    pumpEvents(false);
    flushPendingFileSound();
    return kit.closeRequested ? -1 : 0;
}

// ---- screen --------------------------------------------------------------

int SetDrawScreen(int screen) { return screen == KIT_SCREEN_BACK ? 0 : -1; }

int ScreenFlip() {
    if (!kit.running) return -1;
    flushPendingFileSound();
    // Play reads the keys once a frame: a quick tap between two reads would
    // be lost. A key that went down counts as held until the next flip; the
    // frame's reads are done here, so presses pumped while the flip waits for
    // the refresh, or still queued after it, count for the next frame.
    forgetTaps();
    waitForRefresh();
    presentBackBuffer();
    ++kit.flips;
    pumpEvents(true);
    // Once a run, when the first picture (the title) has gone to the display:
    // whoever drives the game from outside waits for this line, not for a
    // guessed time.
    if (kit.flips == 1) KitLogLine("screen: first picture shown");
    if (tracing()) TraceLine("ScreenFlip").emit();
    if (kit.flipHook) kit.flipHook(kit.flipHookUser);
    return 0;
}

// ---- time and random numbers -------------------------------------------

int GetNowCount(int) {
    if (kit.headless) return static_cast<int>(kit.virtualClock++);
    return static_cast<int>(static_cast<uint32_t>(SDL_GetTicks64()));
}

int WaitTimer(int ms) {
    flushPendingFileSound();
    sleepMs(ms);
    return 0;
}

int WaitMessage(int maxMs) {
    flushPendingFileSound();
    if (!kit.headless) waitForMessages(maxMs);
    return 0;
}

int GetRand(int max) {
    ++kit.randCalls;
    uint32_t out = kit.rng();
    return static_cast<int>((static_cast<int64_t>(out) * (static_cast<int64_t>(max) + 1)) >> 32);
}

// ---- control -------------------------------------------------------------

void KitUseHeadless(uint32_t seed, uint32_t clockStartMs) {
    kit.headless = true;
    kit.headlessSeed = seed;
    kit.virtualClock = clockStartMs;
}

bool KitIsHeadless() { return kit.headless; }
void KitSetClock(uint32_t ms) { kit.virtualClock = ms; }
uint32_t KitClock() { return kit.headless ? kit.virtualClock : static_cast<uint32_t>(SDL_GetTicks64()); }

void KitSetInputHook(KitInputHook hook, void* user) {
    kit.inputHook = hook;
    kit.inputHookUser = user;
}

void KitSetFlipHook(KitFlipHook hook, void* user) {
    kit.flipHook = hook;
    kit.flipHookUser = user;
}

void KitRequestClose() { kit.closeRequested = true; }
bool KitIsFullScreen() { return kit.reportedFullScreen; }
uint64_t KitRandCalls() { return kit.randCalls; }
uint64_t KitFlipCount() { return kit.flips; }

void KitSetTraceSink(KitTraceSink sink, void* user) {
    kit.traceSink = sink;
    kit.traceSinkUser = user;
}
