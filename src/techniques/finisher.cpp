// The combo finisher: Change Fire on and off, Change Water on and off, then
// thunder, with nothing else between, bring comboStep to 5, and at the end of
// that frame the finisher fires: the three element sounds loop, every
// small-fry in play and records 1 to 11 lose all their hit points, the hero
// is left with 1 HP and half his MP, and the cut-in plays: a flashing
// full-screen animation of the three elements that returns to play by itself.
#include <cstdint>

#include "platform/kit.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr int8_t COMBO_COMPLETE = 5;
constexpr int8_t PHASE_DRAWS_NEXT = 2;  // the next pass draws
constexpr int8_t PHASE_DRAWN = 1;       // what a drawing pass finds after its count-down
constexpr int8_t PHASE_BLANK_NEXT = 3;  // the next pass is blank
constexpr int8_t GROWTH_FULL = 25;
constexpr int32_t HERO_HP_LEFT = 1;

// The cut-in's backdrop: a raw pixel value, so it looks blue in both screen
// formats; wider than the screen, as it always was.
constexpr unsigned int BACKDROP_RAW_COLOR = 252;
constexpr int BACKDROP_RIGHT = 660;
constexpr int BAR_STEP = 40;                  // fire and thunder bars grow 40 pixels a drawn pass
constexpr int WATER_CENTRE = 250;
constexpr int WATER_STEP = 20;                // the water square grows 20 pixels on each side

const SoundId ELEMENT_LOOPS[] = {sndChangeFire, sndChangeWater, sndThunder};

void growUpTo(int8_t& counter, int8_t full) {
    if (counter < full) ++counter;
}

// While the water counter is 0 its square has reversed corners (a mirrored,
// upside-down 40-pixel picture); at 1 it is empty; from 2 on it grows.
void drawElements(const GameWorld& w) {
    const FinisherCutin& c = w.cutin;
    const int f = c.cutinFireGrowth, t = c.cutinThunderGrowth;
    const int half = WATER_STEP * (c.cutinWaterGrowth - 1);
    drawPicture(w, imgChangeFire, {0, 100, BAR_STEP * f, 400});
    drawPicture(w, imgThunderCutIn, {100, 0, 400, BAR_STEP * t});
    drawPicture(w, imgChangeWater,
                {WATER_CENTRE - half, WATER_CENTRE - half, WATER_CENTRE + half, WATER_CENTRE + half});
}

void drawCutinPass(GameWorld& w) {
    FinisherCutin& c = w.cutin;
    DrawBox(0, 0, BACKDROP_RIGHT, 480, BACKDROP_RAW_COLOR, 1);
    growUpTo(c.cutinFireGrowth, GROWTH_FULL);
    growUpTo(c.cutinThunderGrowth, GROWTH_FULL);
    if (c.cutinThunderGrowth >= GROWTH_FULL) growUpTo(c.cutinWaterGrowth, GROWTH_FULL);
    drawElements(w);
    c.cutinPhase = PHASE_BLANK_NEXT;
}

void endCutin(GameWorld& w) {
    w.game.gameMode = MODE_PLAYING;
    w.cutin = FinisherCutin{};
    for (SoundId s : ELEMENT_LOOPS) StopSoundMem(w.sounds[s]);
    PlaySoundMem(w.sounds[sndFinisherEnd], KIT_PLAYTYPE_BACK, 1);
}

}  // namespace

// After the frame's game-over test: completing the combo saves a hero whose
// HP ran out in the same frame. The boss keeps its hit points; the defeats
// are paid when play resumes.
void checkComboFinisher(GameWorld& w) {
    if (w.tech.comboStep != COMBO_COMPLETE) return;
    for (SoundId s : ELEMENT_LOOPS) PlaySoundMem(w.sounds[s], KIT_PLAYTYPE_LOOP, 1);
    playTechniqueSound(sfxSpecial);
    w.game.hp = HERO_HP_LEFT;
    w.game.mp /= 2;
    w.cutin.cutinPhase = PHASE_DRAWS_NEXT;
    w.tech.comboStep = 0;
    w.game.gameMode = MODE_FINISHER_CUTIN;
    ClearDrawScreen();
    const int n = smallFryInPlay(w);
    for (int i = 0; i < n; ++i) w.smallFry.hp[i] = 0;
    for (int r = ENEMY_COUNT - 1; r > ENEMY_BOSS; --r) w.enemies[r].hp = 0;
}

// Drawn and blank passes alternate: 49 drawn, 48 blank, 97 in all. There is
// no pacing but the flip's, no key reading and no message test: Esc and a
// closed window take effect when it is over.
void runFinisherCutinPass(GameWorld& w) {
    FinisherCutin& c = w.cutin;
    ClearDrawScreen();
    c.cutinPhase = static_cast<int8_t>(c.cutinPhase - 1);
    if (c.cutinPhase == PHASE_DRAWN) drawCutinPass(w);
    // Played, the water counter stops at 25; a hand-made state past it ends
    // the cut-in as well rather than run it for ever.
    if (c.cutinWaterGrowth >= GROWTH_FULL) endCutin(w);
    ScreenFlip();
}
