#include "app/modes.h"

#include <cstdio>
#include <string>

#include "app/asset_check.h"
#include "app/loop_hook.h"
#include "app/play_frame.h"
#include "game/picture.h"
#include "game/setup.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "techniques/techniques.h"

namespace {

// The longest the title sleeps between polls while nothing happens.
constexpr int TITLE_NAP_MS = 100;

const std::string& gameTitle() {
    static const std::string title = utf8ToSjis("ポロム紀行");
    return title;
}

void drawTitleScreen(const GameWorld& w) {
    ClearDrawScreen();
    drawPicture(w, imgTitle, {0, 0, 680, 480});
    SetFontSize(64);
    DrawFormatString(100, 150, w.game.colorRed, "%s", gameTitle().c_str());
    SetFontSize(40);
    DrawString(150, 250, "quorvane", w.game.colorWhite, 0);
    SetFontSize(20);
    DrawString(200, 300, "PLEASE Enter KEY", w.game.colorWhite, 0);
    ScreenFlip();
}

// Full screen: the images and sounds of the window are released before the
// set-up loads them all again.
void switchToFullScreen(GameWorld& w) {
    ChangeWindowMode(0);
    KitFreeAllImages();
    KitFreeAllSounds();
    setUpGame(w);
    notifyLoopHook(LoopEvent::GameSetUp);
}

}  // namespace

// Between polls the wait sleeps until a key or a message comes, then a
// millisecond more; it gives up when the window closes, and the loop test
// after it then ends the program.
void showTitle(GameWorld& w) {
    drawTitleScreen(w);
    for (;;) {
        notifyLoopHook(LoopEvent::TitlePoll);
        if (CheckHitKey(KIT_KEY_RETURN) != 0) {
            w.game.gameMode = MODE_PLAYING;
            return;
        }
        if (CheckHitKey(KIT_KEY_LSHIFT) == 1) {
            switchToFullScreen(w);
            return;
        }
        if (ProcessMessage() != 0) return;
        WaitMessage(TITLE_NAP_MS);
        WaitTimer(1);
    }
}

void showGameOver(GameWorld& w) {
    ClearDrawScreen();
    SetFontSize(64);
    DrawFormatString(100, 150, w.game.colorRed, "GAME OVER");
    ScreenFlip();
    WaitKey();
}

namespace {

bool loopMayGoOn() { return ProcessMessage() == 0 && CheckHitKey(KIT_KEY_ESCAPE) == 0; }

// A mode the loop has a step for; with any other it would go round doing nothing.
bool modeIsKnown(int8_t mode) {
    for (int8_t known : GAME_MODES) {
        if (mode == known) return true;
    }
    return false;
}

}  // namespace

int runGame() {
    SetMainWindowText(gameTitle().c_str());
    ChangeWindowMode(1);
    if (KitInit() == -1) return -1;
    GameWorld& w = gameWorld();
    setUpGame(w);
    // Play goes on without what failed to load; the terminal hears it once.
    const char* logFailure = KitLogFailure();
    std::fputs(failedLoadsLine(w, startDirectory(), logFailure ? logFailure : "").c_str(), stderr);
    notifyLoopHook(LoopEvent::GameSetUp);
    int code = 0;
    while (loopMayGoOn() && w.game.gameMode != MODE_GAME_OVER) {
        if (!modeIsKnown(w.game.gameMode)) {
            code = -1;
            break;
        }
        while (loopMayGoOn() && w.game.gameMode == MODE_PLAYING) playFrame(w);
        if (w.game.gameMode == MODE_TITLE) {
            showTitle(w);
            continue;
        }
        if (w.game.gameMode == MODE_GAME_OVER) showGameOver(w);
        while (w.game.gameMode == MODE_FINISHER_CUTIN) runFinisherCutinPass(w);
    }
    notifyLoopHook(LoopEvent::Ending);
    KitEnd();
    return code;
}
