// The window kit's key input, on a real (or virtual) display: key presses
// arrive as SDL events, as they do from a player's keyboard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit_test_support.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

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
    EXPECT_EQ(CheckHitKey(KEY_INPUT_LEFT), 0);

    // Tapped between two frames: every read of the next frame sees it, as
    // the key and as the joypad's direction, and the flip ends it.
    tap(SDL_SCANCODE_LEFT);
    letAPumpDue();
    EXPECT_EQ(CheckHitKey(KEY_INPUT_LEFT), 1);
    letAPumpDue();
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_LEFT);
    EXPECT_EQ(CheckHitKey(KEY_INPUT_RIGHT), 0);
    ScreenFlip();
    letAPumpDue();
    EXPECT_EQ(CheckHitKey(KEY_INPUT_LEFT), 0);
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);

    // A tap still queued when the frame flips counts for the frame after it.
    tap(SDL_SCANCODE_KP_6);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KEY_INPUT_NUMPAD6), 1);
    EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_RIGHT);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KEY_INPUT_NUMPAD6), 0);
}

TEST_F(WindowKitTest, ATappedEscEndsPlayLikeAHeldOne) {
    tap(SDL_SCANCODE_ESCAPE);
    ScreenFlip();
    EXPECT_EQ(CheckHitKey(KEY_INPUT_ESCAPE), 1);
    EXPECT_EQ(ProcessMessage(), 0) << "a key is not a close request";
}

// The window kit opens whatever sound device the machine has. Where it has
// none, the sound libraries' complaints stay off the terminal and the kit says
// so in one line of its own; the game still runs, silently.
class WindowKitSoundTest : public WindowKitTest {
protected:
    void beforeInit() override {
        unsetenv("SDL_AUDIODRIVER");
        testing::internal::CaptureStderr();
        capturing = true;
    }
    void SetUp() override {
        WindowKitTest::SetUp();
        if (capturing) terminal = testing::internal::GetCapturedStderr();
    }
    bool capturing = false;
    std::string terminal;
};

TEST_F(WindowKitSoundTest, NoSoundDeviceIsSaidInOneLine) {
    EXPECT_TRUE(KitAudioOpen()) << "sounds load and play on the silent output";
    const bool silent = log().find("no audio device") != std::string::npos;
    EXPECT_EQ(terminal, silent ? "porom: no sound device; the game runs silently\n" : "");
}

}  // namespace
