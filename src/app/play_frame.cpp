#include "app/play_frame.h"

#include "app/loop_hook.h"
#include "game/actors.h"
#include "game/hero_pose.h"
#include "game/map.h"
#include "game/movement.h"
#include "game/pick_ups.h"
#include "platform/kit.h"
#include "techniques/techniques.h"
#include "view/view.h"

namespace {

void startFrame(GameWorld& w) {
    w.game.frameStartMs = GetNowCount(0);
    ClearDrawScreen();
    if (w.game.bgmStarted == 0) {
        PlaySoundMem(w.sounds[sndBgmSkyTower2], KIT_PLAYTYPE_LOOP, 1);
        PlaySoundMem(w.sounds[sndBgmSkyTower], KIT_PLAYTYPE_LOOP, 1);
        w.game.bgmStarted = 1;
    }
}

void countFreezesAndClearPassFlags(GameWorld& w) {
    SmallFry& s = w.smallFry;
    int n = smallFryInPlay(w);
    for (int k = 0; k < n; ++k) {
        if (s.freezeTimer[k] > 0) --s.freezeTimer[k];
    }
    for (int r = ENEMY_COUNT - 1; r >= 0; --r) {
        if (w.enemies[r].freezeTimer > 0) --w.enemies[r].freezeTimer;
    }
    w.scratch.drawLayer = DRAW_LAYER_START;
    for (int k = 0; k < SMALL_FRY_CAPACITY; ++k) s.done[k] = 0;
    for (EnemyRecord& e : w.enemies) e.done = 0;
    w.reflect.reflectDrawCount = 0;
}

// Layers 10 down to -1, nearest last, so each layer draws over the farther.
void runUpdatePass(GameWorld& w) {
    SmallFryPass smallFry;
    while (w.scratch.drawLayer != DRAW_LAYER_LAST) {
        --w.scratch.drawLayer;
        for (int n = 0; n < ENEMY_WANDERING_GRUNT; ++n) processEnemyRecord(w, n);
        processWanderingGrunt(w);
        // A kill may bring more slots into play during this loop.
        processSmallFryLayer(w, smallFry);
        drawReflectedFireColumn(w);
        processCentreStones(w);
    }
}

}  // namespace

void applyHpMpBounds(GameWorld& w) {
    GameState& g = w.game;
    if (g.hp < 1) g.hp = 0;
    if (g.hp > g.hpMax) g.hp = g.hpMax;
    if (g.mp > g.mpMax) g.mp = g.mpMax;
    if (g.hp < 1) g.gameMode = MODE_GAME_OVER;
}

// Sleeps while more than 2 ms remain, then polls the timer with naps between
// the readings (free on the headless kit, where each reading moves the clock
// on). The difference is unsigned so that a wrap of the timer does no harm.
void paceFrame(const GameWorld& w) {
    int frameMs = 100 - w.game.speedBonus;
    if (frameMs < 0) frameMs = 0;
    const uint32_t target = static_cast<uint32_t>(frameMs);
    const uint32_t start = static_cast<uint32_t>(w.game.frameStartMs);
    for (;;) {
        uint32_t elapsed = static_cast<uint32_t>(GetNowCount(0)) - start;
        if (elapsed >= target) return;
        uint32_t left = target - elapsed;
        if (left > 2) {
            WaitTimer(static_cast<int>(left - 2));
        } else {
            WaitMessage(static_cast<int>(left));
        }
    }
}

void playFrame(GameWorld& w) {
    notifyLoopHook(LoopEvent::FrameHead);
    const bool bossStoodAtFrameHead = bossStanding(w);
    startFrame(w);
    runHeroMovementSteps(w);
    takePickUp(w);
    drawCorridorView(w);
    drawSideColumnPass(w);
    countFreezesAndClearPassFlags(w);
    runUpdatePass(w);
    assignAreas(w);
    drawAheadLine(w);
    countDownEditorTimers(w);
    drawPanelBackground(w);
    runQueueEditor(w);
    runTechniqueHandlers(w);
    runAreaPassThree(w);
    confineActors(w);
    endTechniquePhase(w);
    stopTogglesOnSidestep(w);
    const HeroPose pose = settleHeroPose(w);
    drawHeroBlock(w, pose);
    applyEnemyAttacks(w, bossStoodAtFrameHead);
    drawPanelPage(w);
    applyHpMpBounds(w);
    drawReadouts(w);
    checkComboFinisher(w);
    ScreenFlip();
    notifyLoopHook(LoopEvent::FrameShown);
    paceFrame(w);
}
