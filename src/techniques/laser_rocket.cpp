// Technique 2, the laser: one target one step ahead, paid only when it hits.
// Technique 9, the rocket launcher: everything in front, and the hero pays
// 100 HP for every target that is not nine cells away.
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect LASER_RECT{180, 240, 300, 480};
// The laser reaches up to record 9's taller picture.
constexpr ViewRect LASER_RECORD_9_RECT{180, 170, 300, 480};
constexpr int LASER_TALL_RECORD = 9;
constexpr ViewRect ROCKET_RECT{180, 260, 310, 480};

constexpr int32_t LASER_DAMAGE = 40;  // flat: the power does not multiply it
constexpr int32_t ROCKET_DAMAGE = 100;
constexpr int32_t ROCKET_RECOIL = 100;
constexpr int ROCKET_SAFE_DISTANCE = 9;

void payLaserHit(GameWorld& w, const ViewRect& picture) {
    drawPicture(w, imgLaser, picture);
    payMp(w, Technique::Laser);
    startCooldown(w, Technique::Laser);
}

}  // namespace

// The search stops at the first awake target ahead: the small-fry in slot
// order, then the records from 11 down. Every candidate also needs the
// cooldown run out; the hit's own cooldown is what ends the search.
void handleLaser(GameWorld& w) {
    constexpr auto t = Technique::Laser;
    if (!castGatePasses(w, t)) return;
    applyCastCombo(w, t);
    drawPicture(w, imgLaser, LASER_RECT);
    playTechniqueSound(sfxLaser);
    if (w.tech.techniqueCooldown >= 1) return;
    bool hit = false;
    forEachSmallFryTarget(w, TargetTest::Ahead, [&](int slot) {
        loseSaturated(w.smallFry.hp[slot], LASER_DAMAGE);
        playHitSound();
        drawSmallFrySpark(w, t, slot);
        payLaserHit(w, LASER_RECT);
        hit = true;
        return false;
    });
    if (hit) return;
    forEachRecordTarget(w, TargetTest::Ahead, [&](int record) {
        loseSaturated(w.enemies[record].hp, LASER_DAMAGE);
        playHitSound();
        drawRecordSpark(w, t, record);
        payLaserHit(w, record == LASER_TALL_RECORD ? LASER_RECORD_9_RECT : LASER_RECT);
        return false;
    });
}

void handleRocketLauncher(GameWorld& w) {
    constexpr auto t = Technique::RocketLauncher;
    if (!castGatePasses(w, t)) return;
    drawPicture(w, imgRocketLauncher, ROCKET_RECT);
    playTechniqueSound(sfxRocket);
    payMp(w, t);
    forEachSmallFryTarget(w, TargetTest::InFront, [&](int slot) {
        loseSaturated(w.smallFry.hp[slot], powerDamage(w, ROCKET_DAMAGE));
        if (w.smallFry.distance[slot] != ROCKET_SAFE_DISTANCE) loseSaturated(w.game.hp, ROCKET_RECOIL);
        drawSmallFrySpark(w, t, slot);
    });
    forEachRecordTarget(w, TargetTest::InFront, [&](int record) {
        loseSaturated(w.enemies[record].hp, powerDamage(w, ROCKET_DAMAGE));
        if (rowsFromHero(w, w.enemies[record].row) != ROCKET_SAFE_DISTANCE) loseSaturated(w.game.hp, ROCKET_RECOIL);
        drawRecordSpark(w, t, record);
    });
    startCooldown(w, t);
    applyCastCombo(w, t);
}
