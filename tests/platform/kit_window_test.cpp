// The window kit's key input, on a real (or virtual) display: key presses
// arrive as SDL events, as they do from a player's keyboard.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit_test_support.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

// display_late_error.cpp: sends an event, on SDL's own connection to the
// display, to a window already destroyed; the display's answer, an error,
// waits to be read. False when SDL is not on X11.
bool queueLateDisplayError(SDL_Window* window);

namespace {

class WindowKitTest : public KitFixture {
protected:
    WindowKitTest() { headless = false; }
};

void pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A tap: down and up again before the game reads the keys.
void tap(SDL_Scancode scancode) {
    pushKey(scancode, true);
    pushKey(scancode, false);
}

// Key reads pump events at most every few milliseconds.
void letAPumpDue() { SDL_Delay(10); }

TEST_F(WindowKitTest, ATapReadsAsHeldUntilTheNextFlip) {
    ScreenFlip();
    letAPumpDue();
    EXPECT_EQ(CheckHitKey(KIT_KEY_LEFT), 0);

    // Tapped between two frames: every read of the next frame sees it, as
    // the key and as the joypad's direction, and the flip ends it.
    tap(SDL_SCANCODE_LEFT);
    letAPumpDue();
    EXPECT_EQ(CheckHitKey(KIT_KEY_LEFT), 1);
    letAPumpDue();
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), KIT_PAD_LEFT);
    EXPECT_EQ(CheckHitKey(KIT_KEY_RIGHT), 0);
    ScreenFlip();
    letAPumpDue();
    EXPECT_EQ(CheckHitKey(KIT_KEY_LEFT), 0);
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), 0);

    // A tap still queued when the frame flips counts for the frame after it.
    tap(SDL_SCANCODE_KP_6);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KIT_KEY_NUMPAD6), 1);
    EXPECT_EQ(GetJoypadInputState(KIT_INPUT_KEY_PAD1), KIT_PAD_RIGHT);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KIT_KEY_NUMPAD6), 0);
}

// The title does not flip while it waits: a tap there runs out by itself
// after about a frame, so it cannot still read as held at a later Enter.
TEST_F(WindowKitTest, ATapRunsOutWithoutAFlip) {
    ScreenFlip();
    tap(SDL_SCANCODE_ESCAPE);
    letAPumpDue();
    EXPECT_EQ(CheckHitKey(KIT_KEY_ESCAPE), 1) << "read in the frame it fell in";
    SDL_Delay(300);
    EXPECT_EQ(CheckHitKey(KIT_KEY_ESCAPE), 0);
}

TEST_F(WindowKitTest, ATappedEscEndsPlayLikeAHeldOne) {
    tap(SDL_SCANCODE_ESCAPE);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KIT_KEY_ESCAPE), 1);
    EXPECT_EQ(ProcessMessage(), 0) << "a key is not a close request";
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The window kit decodes pictures and sounds beside the game and waits for
// one where it is first used. What the game notices is the same as if every
// load had waited: a picture that cannot be decoded draws nothing, a sound
// plays nothing, each logged once; a volume set right after the load holds.
TEST_F(WindowKitTest, LoadsDecodedBesideTheGameShowAsWhenLoaded) {
    Bytes badFormat = makeWav(4000);
    badFormat[20] = 0x55;  // an encoding tag the mixer does not know
    int good = LoadGraph(addAsset("良.jpg", flatJpeg(8, 8, 200, 100, 50)).c_str());
    int bad = LoadGraph(addAsset("壊れ.jpg", withGarbage(flatJpeg(32, 32, 10, 200, 30), 200)).c_str());
    int wav = LoadSoundMem(addAsset("歩く音.wav", makeWav(4000)).c_str(), 3, -1);
    int badWav = LoadSoundMem(addAsset("形式.wav", badFormat).c_str(), 3, -1);
    ASSERT_NE(good, -1);
    ASSERT_NE(wav, -1);
    EXPECT_EQ(ChangeVolumeSoundMem(128, wav), 0);

    DrawExtendGraph(0, 0, 8, 8, bad, 1);
    EXPECT_EQ(KitPixelRgb(3, 3), 0u);
    DrawExtendGraph(0, 0, 8, 8, good, 1);
    uint32_t c = KitPixelRgb(3, 3);
    EXPECT_NEAR(static_cast<int>(c >> 16), 200, 2);
    EXPECT_NEAR(static_cast<int>(c & 255), 50, 2);

    EXPECT_EQ(PlaySoundMem(badWav, KIT_PLAYTYPE_BACK), -1);
    EXPECT_EQ(PlaySoundMem(wav, KIT_PLAYTYPE_BACK), 0);
    EXPECT_EQ(Mix_VolumeChunk(kit.sounds[wav & HANDLE_INDEX_MASK].chunk, -1), mixerVolumeFor(128));
    DrawExtendGraph(0, 0, 8, 8, bad, 1);
    PlaySoundMem(badWav, KIT_PLAYTYPE_BACK);
    EXPECT_EQ(countOf(log(), "画像\\壊れ.jpg"), 1) << log();
    EXPECT_EQ(countOf(log(), "画像\\形式.wav"), 1) << log();
    EXPECT_EQ(countOf(log(), "画像\\良.jpg") + countOf(log(), "画像\\歩く音.wav"), 0) << log();
}

// A picture that fails to decode is logged when its worker finds out, in the
// words the headless kit uses, also when the game never draws it.
TEST_F(WindowKitTest, APictureNeverDrawnIsLoggedWhenItFailsToDecode) {
    Bytes whole = flatJpeg(32, 32, 10, 200, 30);
    Bytes half(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    for (int i = 0; i < 8; ++i) {
        std::string name = "半分" + std::to_string(i) + ".jpg";
        int handle = LoadGraph(addAsset(name.c_str(), half).c_str());
        ASSERT_NE(handle, -1) << "decoded beside the game";
        ASSERT_TRUE(kit.images[handle & HANDLE_INDEX_MASK].decoding.valid());
    }
    // The workers are let finish; nothing draws the pictures or collects them.
    for (Image& img : kit.images) img.decoding.wait();
    KitEnd();
    started = false;
    for (int i = 0; i < 8; ++i) {
        std::string line = "画像\\半分" + std::to_string(i) + ".jpg: not a readable JPEG image (";
        EXPECT_EQ(countOf(log(), line), 1) << line << "\n" << log();
    }
}

// The end does not decode what is still queued: an end right after the
// set-up drops it. Nothing of it is left behind for the next start, which
// loads, draws and plays as a first one.
TEST_F(WindowKitTest, AnEndRightAfterTheLoadsLeavesNothingHalfMade) {
    const Bytes picture = flatJpeg(64, 64, 30, 60, 90);
    const Bytes sound = makeWav(20000);
    for (int i = 0; i < 60; ++i) {
        std::string name = "絵" + std::to_string(i) + ".jpg";
        ASSERT_NE(LoadGraph(addAsset(name.c_str(), picture).c_str()), -1);
    }
    for (int i = 0; i < 20; ++i) {
        std::string name = "音" + std::to_string(i) + ".wav";
        ASSERT_NE(LoadSoundMem(addAsset(name.c_str(), sound).c_str(), 3, -1), -1);
    }
    ASSERT_EQ(KitEnd(), 0);
    EXPECT_TRUE(kit.images.empty());
    EXPECT_TRUE(kit.sounds.empty());
    EXPECT_EQ(kit.soundsDecoding, 0);

    ASSERT_EQ(KitInit(), 0);
    int img = LoadGraph(sjis("画像\\絵59.jpg").c_str());
    int snd = LoadSoundMem(sjis("画像\\音19.wav").c_str(), 3, -1);
    ASSERT_NE(img, -1);
    ASSERT_NE(snd, -1);
    EXPECT_EQ(img & HANDLE_INDEX_MASK, 0) << "a new start counts its handles afresh";
    DrawExtendGraph(0, 0, 64, 64, img, 1);
    EXPECT_NEAR(static_cast<int>(KitPixelRgb(10, 10) & 255), 90, 2);
    EXPECT_EQ(PlaySoundMem(snd, KIT_PLAYTYPE_BACK), 0);
}

// SDL wakes a wait for messages by sending the window an event over a second
// connection to the display, which the display may carry out after it has
// destroyed the window; the answer, an error, is read as SDL ends, and the
// display library's own handler would end the process with status 1. Here
// such an answer waits on SDL's own connection as the end begins: the end
// logs it and goes on.
TEST_F(WindowKitTest, AnErrorTheDisplayReportsAsTheWindowGoesDoesNotFailTheEnd) {
    if (!queueLateDisplayError(kit.window)) GTEST_SKIP() << "not on X11";
    ASSERT_EQ(KitEnd(), 0);
    started = false;
    EXPECT_NE(log().find("display: error 3 of request 25 once the window was going; ignored"), std::string::npos)
        << log();
}

// The window kit opens whatever sound device the machine has. Where it has
// none, the sound libraries' complaints stay off the terminal and the kit says
// so in one line of its own; the game still runs, silently.
class WindowKitSoundTest : public WindowKitTest {
protected:
    void beforeInit() override {
        testing::internal::CaptureStderr();
        capturing = true;
    }
    void SetUp() override {
        WindowKitTest::SetUp();
        if (capturing) terminal = testing::internal::GetCapturedStderr();
    }
    ScopedEnv anyDriver{"SDL_AUDIODRIVER", nullptr};
    bool capturing = false;
    std::string terminal;
};

int audioDeviceEventsQueued() {
    SDL_Event events[16];
    return SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
}

// SDL announces every audio device it finds with an event, also from the
// worker that switches to the silent output; each would wake a wait for
// messages by sending the window an event over the display's other
// connection, which can reach the display after the window is gone. The kit
// takes no such events.
TEST_F(WindowKitSoundTest, NoSoundDeviceIsSaidInOneLine) {
    EXPECT_TRUE(KitAudioOpen()) << "sounds load and play on the silent output";
    const bool silent = log().find("no audio device") != std::string::npos;
    EXPECT_EQ(terminal, silent ? "porom: no sound device; the game runs silently\n" : "");
    EXPECT_EQ(audioDeviceEventsQueued(), 0);
}

// Without a sound device the kit plays on SDL's dummy output, in the long
// buffers of the silent output. Closing that would wait out three of them,
// so the end silences it and leaves it open for the process's end; a new
// start closes it first and opens sound as on a fresh start.
class SilentOutputTest : public WindowKitTest {
protected:
    ScopedEnv noDevice{"SDL_AUDIODRIVER", "no-such-driver"};
};

struct MixerForm {
    int rate = 0, channels = 0;
};

MixerForm openMixerForm() {
    MixerForm form;
    Uint16 format = 0;
    if (Mix_QuerySpec(&form.rate, &format, &form.channels) == 0) return {};
    return form;
}

TEST_F(SilentOutputTest, IsLeftOpenAtTheEndAndClosedByTheNextStart) {
    ASSERT_TRUE(KitAudioOpen());
    EXPECT_EQ(openMixerForm().rate, 22050) << "the silent output";
    EXPECT_EQ(audioDeviceEventsQueued(), 0);
    int hum = LoadSoundMem(addAsset("唸り.wav", makeWav(4000)).c_str(), 3, -1);
    ASSERT_EQ(PlaySoundMem(hum, KIT_PLAYTYPE_LOOP), 0);

    ASSERT_EQ(KitEnd(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window is gone";
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing plays on";
    EXPECT_EQ(openMixerForm().rate, 22050) << "left open";
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "no-such-driver") << "the environment is as it was";

    // Started again, the kit finds no device again and opens the silent
    // output anew.
    ASSERT_EQ(KitInit(), 0);
    ASSERT_TRUE(KitAudioOpen());
    EXPECT_EQ(openMixerForm().rate, 22050);
    EXPECT_EQ(openMixerForm().channels, 1);
    int beat = LoadSoundMem(addAsset("鼓動.wav", makeWav(4000)).c_str(), 3, -1);
    EXPECT_EQ(PlaySoundMem(beat, KIT_PLAYTYPE_BACK), 0);
    ASSERT_EQ(KitEnd(), 0);
    EXPECT_EQ(openMixerForm().rate, 22050) << "left open";

    // Where a device is found (SDL's dummy driver named), the next start
    // closes the silent output, opens the device as heard output, and closes
    // that at its end.
    {
        ScopedEnv device("SDL_AUDIODRIVER", "dummy");
        ASSERT_EQ(KitInit(), 0);
        EXPECT_EQ(openMixerForm().rate, 44100);
        EXPECT_EQ(openMixerForm().channels, 2);
        EXPECT_EQ(PlaySoundMem(LoadSoundMem(sjis("画像\\鼓動.wav").c_str(), 3, -1), KIT_PLAYTYPE_BACK), 0);
        ASSERT_EQ(KitEnd(), 0);
    }
    started = false;
    EXPECT_EQ(openMixerForm().rate, 0) << "a heard output is closed at the end";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
