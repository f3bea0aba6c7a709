// Techniques 3 Change Fire, 4 Change Water and 7 Life Drain: one cast
// switches them on, the next off; while on they act in every frame, and at
// most one of them is on at a time.
#include <cstdint>

#include "game/map.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect CHANGE_RECT{180, 325, 300, 480};
constexpr ViewRect LIFE_DRAIN_RECT{180, 260, 320, 480};

constexpr int8_t FIRE_SOUND_EVERY = 20;
constexpr int8_t WATER_SOUND_EVERY = 5;
constexpr int32_t FIRE_DAMAGE = 5;

// Life Drain's budget over the whole run: it can be switched on only while
// fewer than 60 frames of drain have been spent, and a running drain stops
// itself once 300 frames have been spent in all. The count never wraps, so
// the budget never opens again.
constexpr int32_t DRAIN_SWITCH_ON_BELOW = 60;
constexpr int32_t DRAIN_RUNS_OUT_AFTER = 299;
// While the drain runs, every attack roll comes up one time in two.
constexpr int8_t DRAIN_ATTACK_ROLL_BIAS = 9;

void countDown(int8_t& timer) {
    if (timer >= 1) --timer;
}

// The frame is taken: no later handler sees a technique number.
void consumeFrame(GameWorld& w) {
    w.tech.channelling = 1;
    w.tech.currentTechnique = TECH_CONSUMED;
}

// At most one toggle is on: a cast goes through only while the other two are off.
bool othersOff(const TechniqueState& s, const int8_t& own) {
    for (const int8_t* toggle : {&s.changeFireState, &s.changeWaterState, &s.lifeDrainState})
        if (toggle != &own && !toggleOff(*toggle)) return false;
    return true;
}

void castToggleTechnique(GameWorld& w, Technique::Number t, int8_t& toggle) {
    castToggle(toggle);
    startCooldown(w, t);
    applyCastCombo(w, t);
}

void burnTargets(GameWorld& w) {
    constexpr auto t = Technique::ChangeFire;
    forEachSmallFryTarget(w, TargetTest::InCell, [&](int slot) {
        loseSaturated(w.smallFry.hp[slot], powerDamage(w, FIRE_DAMAGE));
        playHitSound();
        drawSmallFrySpark(w, t, slot);
        consumeFrame(w);
    });
    forEachRecordTarget(w, TargetTest::InCell, [&](int record) {
        loseSaturated(w.enemies[record].hp, powerDamage(w, FIRE_DAMAGE));
        playHitSound();
        drawRecordSpark(w, t, record);
        consumeFrame(w);
    });
}

// A real area (0..21) that is the hero's or holds a placed drain box; a thing
// standing in no area never matches a box that was never placed.
bool inDrainArea(const GameWorld& w, int area) {
    if (!isAreaNumber(area)) return false;
    return area == w.player.playerArea || area == w.tech.drainBoxAArea || area == w.tech.drainBoxBArea;
}

void drainLiving(GameWorld& w) {
    const int n = smallFryInPlay(w);
    for (int slot = 0; slot < n; ++slot) {
        if (w.smallFry.asleep[slot] != 0 || w.smallFry.hp[slot] < 1 || !inDrainArea(w, w.smallFry.area[slot]))
            continue;
        addSaturated(w.game.hp, 1);
        playTechniqueSound(sfxMagic);
    }
    for (int record = ENEMY_COUNT - 1; record >= 0; --record) {
        const EnemyRecord& e = w.enemies[record];
        if (e.asleep != 0 || e.hp < 1 || !inDrainArea(w, e.area)) continue;
        addSaturated(w.game.hp, 1);
        playTechniqueSound(sfxMagic);
    }
}

}  // namespace

void handleChangeFire(GameWorld& w) {
    constexpr auto t = Technique::ChangeFire;
    TechniqueState& s = w.tech;
    countDown(s.fireSoundTimer);
    if (castGatePasses(w, t) && othersOff(s, s.changeFireState)) castToggleTechnique(w, t, s.changeFireState);
    if (toggleState(s.changeFireState) == TOGGLE_ON) {
        if (s.fireSoundTimer == 0) {
            playTechniqueSound(sfxChangeFire);
            s.fireSoundTimer = FIRE_SOUND_EVERY;
        }
        drawPicture(w, imgChangeFire, CHANGE_RECT);
        payMp(w, t);
        // Out of MP: this frame still burns, then the fire goes out.
        if (w.game.mp < 1) s.changeFireState = TOGGLE_STOPPING;
        burnTargets(w);
        s.channelLock = CHANNEL_FIRE_OR_DRAIN;
        s.attackPoseShown = 1;
    }
    if (toggleState(s.changeFireState) == TOGGLE_STOPPING) {
        stopToggle(w, s.changeFireState);
        s.fireSoundTimer = 0;
    }
}

// Change Water touches no target; it holds the frame and keeps every attack
// off the hero. It runs until MP falls below 0, a frame longer than the fire.
void handleChangeWater(GameWorld& w) {
    constexpr auto t = Technique::ChangeWater;
    TechniqueState& s = w.tech;
    countDown(s.waterSoundTimer);
    if (castGatePasses(w, t) && othersOff(s, s.changeWaterState)) castToggleTechnique(w, t, s.changeWaterState);
    if (toggleState(s.changeWaterState) == TOGGLE_ON) {
        drawPicture(w, imgChangeWater, CHANGE_RECT);
        payMp(w, t);
        if (w.game.mp < 0) s.changeWaterState = TOGGLE_STOPPING;
        s.enemyAttacksBlocked = 1;
        s.channelLock = CHANNEL_WATER;
        consumeFrame(w);
        if (s.waterSoundTimer == 0) {
            playTechniqueSound(sfxChangeWater);
            s.waterSoundTimer = WATER_SOUND_EVERY;
        }
    }
    if (toggleState(s.changeWaterState) == TOGGLE_STOPPING) {
        stopToggle(w, s.changeWaterState);
        s.enemyAttacksBlocked = 0;
        s.waterSoundTimer = 0;
    }
}

// Life Drain costs nothing and ignores the lock; it heals 1 HP a frame for
// each living enemy in the hero's area or a drain box's area. The drained
// lose nothing.
void handleLifeDrain(GameWorld& w) {
    constexpr auto t = Technique::LifeDrain;
    TechniqueState& s = w.tech;
    if (s.drainUseCount < DRAIN_SWITCH_ON_BELOW && castGatePasses(w, t) && othersOff(s, s.lifeDrainState) &&
        w.game.lifeDrainLearned == 1)
        castToggleTechnique(w, t, s.lifeDrainState);
    if (toggleState(s.lifeDrainState) == TOGGLE_ON) {
        s.attackRollBias = DRAIN_ATTACK_ROLL_BIAS;
        drawPicture(w, imgLifeDrain, LIFE_DRAIN_RECT);
        if (s.drainUseCount < INT32_MAX) ++s.drainUseCount;
        if (s.drainUseCount > DRAIN_RUNS_OUT_AFTER) s.lifeDrainState = TOGGLE_STOPPING;
        drainLiving(w);
        s.channelLock = CHANNEL_FIRE_OR_DRAIN;
        consumeFrame(w);
    }
    if (toggleState(s.lifeDrainState) == TOGGLE_STOPPING) {
        s.attackRollBias = 0;
        stopToggle(w, s.lifeDrainState);
    }
}

void stopTogglesOnSidestep(GameWorld& w) {
    const int8_t pos = w.player.sidestepPosition;
    if (pos != 1 && pos != -1) return;
    w.tech.changeFireState = TOGGLE_STOPPING;
    w.tech.changeWaterState = TOGGLE_STOPPING;
    w.tech.lifeDrainState = TOGGLE_STOPPING;
}
