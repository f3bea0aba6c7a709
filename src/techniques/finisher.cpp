#include "techniques/techniques.h"

#include "platform/kit.h"

void checkComboFinisher(GameWorld&) {}

// Until the cut-in has its pictures it ends at once and play resumes.
void runFinisherCutinPass(GameWorld& w) {
    w.game.gameMode = MODE_PLAYING;
    ScreenFlip();
}
