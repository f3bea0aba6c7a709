// Technique 1, the sword, and technique 8, the drain sword: the cast frame
// shows the wind-up, the blow lands in the next frame on the hero's cell as
// it is then (a step in between carries the blow along).
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect WINDUP_RECT{180, 325, 280, 480};
constexpr ViewRect SWING_RECT{180, 310, 400, 480};

constexpr int8_t PHASE_READY = 1;
constexpr int8_t PHASE_PENDING = 2;

constexpr int32_t SWORD_DAMAGE = 10;
constexpr int32_t SWORD_STONE_DAMAGE = 1;

// The first live stone in the hero's column one step ahead, or -1.
int stoneAhead(const GameWorld& w) {
    const Player& p = w.player;
    int64_t row;
    if (p.playerFacing == FACING_NORTH_OR_EAST) {
        row = int64_t{p.playerRow} - 1;
    } else if (p.playerFacing == FACING_SOUTH_OR_WEST) {
        row = int64_t{p.playerRow} + 1;
    } else {
        return -1;
    }
    for (int k = 0; k < STONE_COUNT; ++k) {
        const Stone& s = w.stones[k];
        if (s.hp >= 1 && s.col == p.playerCol && s.row == row) return k;
    }
    return -1;
}

// One stone, one small-fry (the lowest slot), the grunt on the cell, every
// other record on the hero's row.
void landSwordBlow(GameWorld& w) {
    constexpr auto t = Technique::Sword;
    applyCombo(w, ComboEvent::Reset);
    playTechniqueSound(sfxSword);
    if (const int k = stoneAhead(w); k >= 0) {
        loseSaturated(w.stones[k].hp, powerDamage(w, SWORD_STONE_DAMAGE));
        playHitSound();
        drawStoneSpark(w, t, k);
    }
    forEachSmallFryTarget(w, TargetTest::InCell, [&](int slot) {
        loseSaturated(w.smallFry.hp[slot], powerDamage(w, SWORD_DAMAGE));
        playHitSound();
        drawSmallFrySpark(w, t, slot);
        return false;
    });
    forEachRecordTarget(w, TargetTest::InCell, [&](int record) {
        loseSaturated(w.enemies[record].hp, powerDamage(w, SWORD_DAMAGE));
        playHitSound();
        drawRecordSpark(w, t, record);
    });
    w.tech.attackPoseShown = 1;
    drawPicture(w, imgSwordSwing, SWING_RECT);
    w.tech.swordPhase = PHASE_READY;
}

// Every small-fry on the cell and every living record on the row (the grunt
// too) gives 1 MP; only the small-fry make the hit sound.
void landDrainSwordBlow(GameWorld& w) {
    constexpr auto t = Technique::DrainSword;
    applyCombo(w, ComboEvent::Reset);
    playTechniqueSound(sfxMagic);
    forEachSmallFryTarget(w, TargetTest::InCell, [&](int slot) {
        addSaturated(w.game.mp, 1);
        playHitSound();
        drawSmallFrySpark(w, t, slot);
    });
    forEachRecordTarget(w, TargetTest::InCellRow, [&](int record) {
        if (w.enemies[record].hp < 1) return;
        addSaturated(w.game.mp, 1);
        drawRecordSpark(w, t, record);
    });
    drawPicture(w, imgDrainSwordSwing, SWING_RECT);
    w.tech.drainSwordPhase = PHASE_READY;
    w.tech.attackPoseShown = 1;
}

// The cast frame of either sword: the wind-up picture and the blow pending.
void windUp(GameWorld& w, Technique::Number t, ImageId picture, int8_t& phase) {
    drawPicture(w, picture, WINDUP_RECT);
    phase = PHASE_PENDING;
    startCooldown(w, t);
    w.tech.attackPoseShown = 1;
    applyCastCombo(w, t);
}

}  // namespace

void handleSword(GameWorld& w) {
    if (w.tech.swordPhase == PHASE_PENDING) landSwordBlow(w);
    if (castGatePasses(w, Technique::Sword) && w.tech.swordPhase == PHASE_READY)
        windUp(w, Technique::Sword, imgSwordWindup, w.tech.swordPhase);
}

// Learning the drain sword makes it ready even when the lock or the cooldown
// refuses the swing itself.
void handleDrainSword(GameWorld& w) {
    constexpr auto t = Technique::DrainSword;
    if (w.tech.drainSwordPhase == PHASE_PENDING) landDrainSwordBlow(w);
    if (!isCastOf(w, t) || w.game.drainSwordLearned != 1) return;
    w.tech.drainSwordPhase = PHASE_READY;
    if (cooldownAllows(w, t) && lockAllows(w, t)) windUp(w, t, imgDrainSwordWindup, w.tech.drainSwordPhase);
}
