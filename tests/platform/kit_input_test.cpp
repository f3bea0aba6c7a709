// Keys, joypad bits, the virtual clock, random numbers and the hooks.
#include <SDL_audio.h>
#include <SDL_events.h>
#include <SDL_video.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "kit_test_support.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace {

using InputTest = KitFixture;

TEST(KitKeyMap, DirectInputCodesMapToScancodes) {
    struct Case {
        int code;
        SDL_Scancode scancode;
    } cases[] = {
        {KIT_KEY_ESCAPE, SDL_SCANCODE_ESCAPE}, {KIT_KEY_Q, SDL_SCANCODE_Q},
        {KIT_KEY_W, SDL_SCANCODE_W},           {KIT_KEY_RETURN, SDL_SCANCODE_RETURN},
        {KIT_KEY_A, SDL_SCANCODE_A},           {KIT_KEY_S, SDL_SCANCODE_S},
        {KIT_KEY_D, SDL_SCANCODE_D},           {KIT_KEY_LSHIFT, SDL_SCANCODE_LSHIFT},
        {KIT_KEY_Z, SDL_SCANCODE_Z},           {KIT_KEY_X, SDL_SCANCODE_X},
        {KIT_KEY_C, SDL_SCANCODE_C},           {KIT_KEY_SPACE, SDL_SCANCODE_SPACE},
        {KIT_KEY_NUMPAD7, SDL_SCANCODE_KP_7},  {KIT_KEY_NUMPAD8, SDL_SCANCODE_KP_8},
        {KIT_KEY_NUMPAD9, SDL_SCANCODE_KP_9},  {KIT_KEY_NUMPAD4, SDL_SCANCODE_KP_4},
        {KIT_KEY_NUMPAD5, SDL_SCANCODE_KP_5},  {KIT_KEY_NUMPAD6, SDL_SCANCODE_KP_6},
        {KIT_KEY_NUMPAD1, SDL_SCANCODE_KP_1},  {KIT_KEY_NUMPAD2, SDL_SCANCODE_KP_2},
        {KIT_KEY_NUMPAD3, SDL_SCANCODE_KP_3},  {KIT_KEY_NUMPAD0, SDL_SCANCODE_KP_0},
        {KIT_KEY_DECIMAL, SDL_SCANCODE_KP_PERIOD}, {KIT_KEY_NUMPADENTER, SDL_SCANCODE_KP_ENTER},
        {KIT_KEY_UP, SDL_SCANCODE_UP},         {KIT_KEY_LEFT, SDL_SCANCODE_LEFT},
        {KIT_KEY_RIGHT, SDL_SCANCODE_RIGHT},   {KIT_KEY_DOWN, SDL_SCANCODE_DOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(scancodeForKeyCode(c.code), c.scancode) << c.code;
    EXPECT_EQ(scancodeForKeyCode(0), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(scancodeForKeyCode(255), SDL_SCANCODE_UNKNOWN);
}

TEST_F(InputTest, ScriptedKeysAndJoypadBits) {
    struct Case {
        int code;
        int bit;
    } cases[] = {
        {KIT_KEY_DOWN, KIT_PAD_DOWN},   {KIT_KEY_NUMPAD2, KIT_PAD_DOWN}, {KIT_KEY_LEFT, KIT_PAD_LEFT},
        {KIT_KEY_NUMPAD4, KIT_PAD_LEFT}, {KIT_KEY_RIGHT, KIT_PAD_RIGHT}, {KIT_KEY_NUMPAD6, KIT_PAD_RIGHT},
        {KIT_KEY_UP, KIT_PAD_UP},       {KIT_KEY_NUMPAD8, KIT_PAD_UP},   {KIT_KEY_Z, KIT_PAD_1},
        {KIT_KEY_X, KIT_PAD_2},         {KIT_KEY_C, KIT_PAD_3},          {KIT_KEY_A, KIT_PAD_4},
        {KIT_KEY_S, KIT_PAD_5},         {KIT_KEY_D, KIT_PAD_6},          {KIT_KEY_Q, KIT_PAD_7},
        {KIT_KEY_W, KIT_PAD_8},         {KIT_KEY_ESCAPE, KIT_PAD_9},     {KIT_KEY_SPACE, KIT_PAD_10},
        {KIT_KEY_RETURN, 0},              {KIT_KEY_NUMPAD5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckHitKey(c.code), 0);
        KitSetKeyHeld(c.code, true);
        EXPECT_EQ(CheckHitKey(c.code), 1);
        EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), c.bit) << c.code;
        KitSetKeyHeld(c.code, false);
    }
    KitSetKeyHeld(KIT_KEY_Z, true);
    KitSetKeyHeld(KIT_KEY_UP, true);
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), KIT_PAD_1 | KIT_PAD_UP);
    KitReleaseAllKeys();
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), 0);
    EXPECT_EQ(CheckHitKey(-1), 0);
    EXPECT_EQ(CheckHitKey(1000), 0);
}

// Scripted keys are exact: a key released by the script reads as up at once
// (no tap latch), and key events, which a display would send, change nothing.
TEST_F(InputTest, ScriptedKeysHaveNoTapLatch) {
    KitSetKeyHeld(KIT_KEY_LEFT, true);
    EXPECT_EQ(CheckHitKey(KIT_KEY_LEFT), 1);
    KitSetKeyHeld(KIT_KEY_LEFT, false);
    EXPECT_EQ(CheckHitKey(KIT_KEY_LEFT), 0);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KIT_KEY_RIGHT), 0);
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), 0);
}

// A tap counts for the reads of the frame it falls in: every read until the
// next flip sees it, as the key and as the pad's bit, and the flip ends it.
TEST_F(InputTest, ATapBetweenTwoFramesCountsForTheNext) {
    ScreenFlip();
    KitTapKey(KIT_KEY_LEFT);
    WaitTimer(95);  // the rest of the frame's pace, then the next frame reads
    EXPECT_EQ(CheckHitKey(KIT_KEY_LEFT), 1);
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), KIT_PAD_LEFT);
    EXPECT_EQ(CheckHitKey(KIT_KEY_RIGHT), 0);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KIT_KEY_LEFT), 0);
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), 0);
}

// The title draws once and then only polls: nothing flips there. An Esc
// tapped on the title is forgotten long before Enter comes (else the loop
// test after the title would end the program); Esc held while Enter goes
// down, or tapped in the same moment, still reads as held.
TEST_F(InputTest, ATapOnTheTitleIsForgottenByTheNextKey) {
    struct Case {
        const char* name;
        int tapped;
        uint32_t msBeforeEnter;
        int escRead;
    } cases[] = {
        {"Esc tapped, Enter two seconds later", KIT_KEY_ESCAPE, 2000, 0},
        {"Esc tapped, Enter a frame's length later", KIT_KEY_ESCAPE, 130, 0},
        {"Esc tapped right before Enter", KIT_KEY_ESCAPE, 20, 1},
        {"left Shift tapped, Enter two seconds later", KIT_KEY_LSHIFT, 2000, 0},
    };
    for (const Case& c : cases) {
        KitTapKey(c.tapped);
        // The title's wait: a nap until a message comes (none here), a
        // millisecond more, a poll.
        for (uint32_t start = KitClock(); KitClock() - start < c.msBeforeEnter;) {
            ASSERT_EQ(CheckHitKey(KIT_KEY_RETURN), 0) << c.name;
            WaitMessage(100);
            WaitTimer(1);
        }
        KitSetKeyHeld(KIT_KEY_RETURN, true);
        EXPECT_EQ(CheckHitKey(KIT_KEY_RETURN), 1) << c.name;
        EXPECT_EQ(CheckHitKey(c.tapped), c.escRead) << c.name;
        KitReleaseAllKeys();
    }
    KitSetKeyHeld(KIT_KEY_ESCAPE, true);
    WaitTimer(2000);
    KitSetKeyHeld(KIT_KEY_RETURN, true);
    EXPECT_EQ(CheckHitKey(KIT_KEY_RETURN), 1);
    EXPECT_EQ(CheckHitKey(KIT_KEY_ESCAPE), 1) << "Esc held with Enter";
}

// The input hook runs before every key read, the flip hook after every flip.
TEST_F(InputTest, HooksRunAroundKeyReadsAndFlips) {
    int inputCalls = 0, flipCalls = 0;
    KitSetInputHook([](void* u) { ++*static_cast<int*>(u); }, &inputCalls);
    KitSetFlipHook([](void* u) { ++*static_cast<int*>(u); }, &flipCalls);
    CheckHitKey(KIT_KEY_Z);
    GetJoypadInputState(KIT_INPUT_KEY_PAD1);
    EXPECT_EQ(inputCalls, 2);
    ScreenFlip();
    ScreenFlip();
    EXPECT_EQ(flipCalls, 2);
    EXPECT_EQ(KitFlipCount(), 2u);

    // A hook that presses Enter on its third call: the key appears then.
    struct Script {
        int calls = 0;
    } script;
    KitSetInputHook(
        [](void* u) {
            if (++static_cast<Script*>(u)->calls == 3) KitSetKeyHeld(KIT_KEY_RETURN, true);
        },
        &script);
    EXPECT_EQ(CheckHitKey(KIT_KEY_RETURN), 0);
    EXPECT_EQ(CheckHitKey(KIT_KEY_RETURN), 0);
    EXPECT_EQ(CheckHitKey(KIT_KEY_RETURN), 1);
}

TEST_F(InputTest, WaitKeyWaitsForANewPressOrClose) {
    // Esc is held on entry; it does not count until a new key goes down.
    KitSetKeyHeld(KIT_KEY_ESCAPE, true);
    struct Script {
        int calls = 0;
    } script;
    KitSetInputHook(
        [](void* u) {
            if (++static_cast<Script*>(u)->calls == 5) KitSetKeyHeld(KIT_KEY_Z, true);
        },
        &script);
    uint32_t before = KitClock();
    EXPECT_EQ(WaitKey(), KIT_KEY_Z);
    EXPECT_EQ(script.calls, 5);
    EXPECT_GT(KitClock(), before) << "waiting moves the virtual clock";

    KitSetInputHook([](void*) { KitRequestClose(); }, nullptr);
    WaitKey();
    EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(InputTest, ProcessMessageAnswersMinusOneOnceClosed) {
    EXPECT_EQ(ProcessMessage(), 0);
    KitRequestClose();
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(InputTest, VirtualClockAdvancesOnlyThroughTheKit) {
    KitSetClock(1000);
    EXPECT_EQ(GetNowCount(), 1000);
    EXPECT_EQ(GetNowCount(), 1001);
    WaitTimer(400);
    EXPECT_EQ(GetNowCount(), 1402);
    EXPECT_EQ(KitClock(), 1403u);
    // A flip stands for the wait for one refresh; reading keys takes no time.
    ScreenFlip();
    EXPECT_EQ(KitClock(), 1420u);
    CheckHitKey(KIT_KEY_Z);
    WaitMessage(50);  // no messages to wait for: it returns at once
    EXPECT_EQ(KitClock(), 1420u);
}

TEST_F(InputTest, ClockWrapsAt32Bits) {
    KitSetClock(0xFFFFFFFEu);
    int start = GetNowCount();
    EXPECT_EQ(start, -2);
    WaitTimer(100);
    int now = GetNowCount();
    EXPECT_EQ(now, 99);
    // Differences taken in 32 bits stay right across the wrap.
    EXPECT_EQ(static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(start)), 101);
}

TEST(KitStart, HeadlessClockStartsWhereAsked) {
    KitUseHeadless(7, 123456);
    useStdioFileSystem();
    ASSERT_EQ(KitInit(), 0);
    EXPECT_EQ(GetNowCount(), 123456);
    EXPECT_TRUE(KitIsHeadless());
    EXPECT_EQ(KitInit(), -1) << "the kit starts once";
    KitEnd();
}

// Without a display SDL picks a driver that shows nothing; the game must not
// wait on an invisible title screen, but fail and say why: which display it
// could not open, or that none is named.
TEST(KitStart, RealKitRefusesAVideoDriverThatShowsNothing) {
    struct Case {
        const char* name;
        const char* display;
        const char* wayland;
        const char* why;
    } cases[] = {
        {"a display that is not there", ":4321", nullptr, "(cannot open DISPLAY=:4321)"},
        {"no display named", nullptr, nullptr, "(DISPLAY is not set)"},
        {"only a Wayland display", "", "wayland-9", "(DISPLAY is not set, nor WAYLAND_DISPLAY=wayland-9)"},
    };
    for (const Case& c : cases) {
        ScratchDir here;  // the Log.txt read below is this start's own
        ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        kit.headless = false;
        useStdioFileSystem();
        testing::internal::CaptureStderr();
        int started = KitInit();
        std::string err = testing::internal::GetCapturedStderr();
        kit.headless = true;
        EXPECT_EQ(started, -1) << c.name;
        const std::string line = std::string("kit start failed: no display to show the window on ") + c.why;
        EXPECT_EQ(err, "porom: " + line + "\n") << c.name;
        EXPECT_NE(readTextFile("Log.txt").find(line), std::string::npos) << c.name;
        EXPECT_EQ(KitEnd(), -1) << c.name << ": nothing was started";
    }
}

void expectEnv(const char* name, const char* value, const char* when) {
    const char* now = std::getenv(name);
    EXPECT_EQ(now ? std::string(now) : "(unset)", value ? std::string(value) : "(unset)") << name << " " << when;
}

// The kit picks SDL's drivers without writing them into the environment,
// where a later start in this process, and every program it starts, would
// find them. The headless kit runs on the dummy drivers whatever it names.
TEST(KitStart, TheEnvironmentIsLeftAsItWas) {
    struct Case {
        const char* video;
        const char* audio;
    } cases[] = {{nullptr, nullptr}, {"x11", "alsa"}};
    for (const Case& c : cases) {
        ScopedEnv video("SDL_VIDEODRIVER", c.video);
        ScopedEnv audio("SDL_AUDIODRIVER", c.audio);
        KitUseHeadless(1, 0);
        useStdioFileSystem();
        ASSERT_EQ(KitInit(), 0);
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
        EXPECT_TRUE(KitAudioOpen());
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        expectEnv("SDL_VIDEODRIVER", c.video, "after the start");
        expectEnv("SDL_AUDIODRIVER", c.audio, "after the start");
        KitEnd();
        expectEnv("SDL_VIDEODRIVER", c.video, "after the end");
        expectEnv("SDL_AUDIODRIVER", c.audio, "after the end");
    }
}

// Pinned against an independent MT19937: seed 1, and the default seed 5489
// whose 10000th output is 4123659995.
TEST(KitRandom, GetRandScalesMt19937Outputs) {
    KitUseHeadless(1, 0);
    useStdioFileSystem();
    ASSERT_EQ(KitInit(), 0);
    // Outputs 1791095845, 4282876139, 3093770124, 4005303368, 491263.
    EXPECT_EQ(GetRand(15), 6);
    EXPECT_EQ(GetRand(1), 1);
    EXPECT_EQ(GetRand(10), 7);
    EXPECT_EQ(GetRand(19), 18);
    EXPECT_EQ(GetRand(4), 0);
    EXPECT_EQ(KitRandCalls(), 5u);
    KitEnd();

    KitUseHeadless(5489, 0);
    ASSERT_EQ(KitInit(), 0);
    for (int i = 0; i < 9999; ++i) GetRand(0);
    EXPECT_EQ(GetRand(INT_MAX), static_cast<int>(4123659995u >> 1));
    EXPECT_EQ(GetRand(0), 0);
    KitEnd();
}

TEST(KitRandom, EveryValueInRangeComesUp) {
    KitUseHeadless(3, 0);
    useStdioFileSystem();
    ASSERT_EQ(KitInit(), 0);
    int seen[11] = {};
    for (int i = 0; i < 2000; ++i) {
        int v = GetRand(10);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 10);
        ++seen[v];
    }
    for (int n : seen) EXPECT_GT(n, 100);
    KitEnd();
}

}  // namespace
