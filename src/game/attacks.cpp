#include "game/actor_rules.h"
#include "game/actors.h"
#include "game/enemy_records.h"
#include "game/picture.h"
#include "platform/kit.h"

namespace {

// The spark covers the hero where he stands.
constexpr ViewRect HIT_SPARK_RECT{180, 325, 300, 480};
constexpr int SMALL_FRY_DAMAGE = 5;

void hitHero(GameWorld& w, OneShotId sound, int image, const ViewRect* picture, int damage) {
    PlaySoundFile(oneShotPath(sound), KIT_PLAYTYPE_BACK);
    if (picture) drawPicture(w, image, *picture);
    drawPicture(w, imgHitSpark, HIT_SPARK_RECT);
    addSaturated(w.game.hp, -int64_t{damage});
}

// Inside the hero's area the line of a small-fry means his own cell.
void smallFryStrike(GameWorld& w) {
    const SmallFry& s = w.smallFry;
    const Player& p = w.player;
    int n = smallFryInPlay(w);
    for (int i = 0; i < n; ++i) {
        if (s.area[i] != p.playerArea || s.attackRoll[i] != 1 || s.hp[i] < 0) continue;
        bool onLine = (p.playerAxis == AXIS_VERTICAL && s.row[i] == p.playerRow) ||
                      (p.playerAxis == AXIS_HORIZONTAL && s.col[i] == p.playerCol);
        if (onLine) hitHero(w, sfxHit, NO_PICTURE, nullptr, SMALL_FRY_DAMAGE);
    }
}

bool reaches(const Player& p, const EnemyRecord& e, AttackReach reach) {
    int64_t south = rowsSouthOfHero(p, e.row);
    switch (reach) {
        case AttackReach::HeroCell: return south == 0 && e.col == p.playerCol;
        case AttackReach::HeroRow: return south == 0;
        case AttackReach::OneRowSouth: return south == 1;
        case AttackReach::TwoRowsSouth: return south == 2;
        case AttackReach::AnyRowSouth: return south > 0;
    }
    return false;
}

int8_t* repeatTimer(GameWorld& w, RepeatTimer timer) {
    switch (timer) {
        case RepeatTimer::BossFire: return &w.bossAttack.bossFireTimer;
        case RepeatTimer::BossTornado: return &w.bossAttack.bossTornadoTimer;
        case RepeatTimer::None: return nullptr;
    }
    return nullptr;
}

// One attack of a record. A repeat timer counts down first, whatever
// follows; while it runs the attack needs no roll, but only in a frame that
// the boss began standing: in the frame a technique fells it its attacks act
// once more, as every enemy's do, and a fallen boss does not go on burning
// the hero beside it.
void tryAttack(GameWorld& w, const EnemyRecord& e, const EnemyAttack& a, bool bossStoodAtFrameHead) {
    int8_t* timer = repeatTimer(w, a.repeat);
    if (timer && *timer >= 1) --*timer;
    bool repeating = timer && *timer >= 1 && bossStoodAtFrameHead;
    if (e.attackRoll != 1 && !repeating) return;
    if (w.tech.enemyAttacksBlocked != 0 || e.area != w.player.playerArea) return;
    if (!reaches(w.player, e, a.reach)) return;
    if (a.hpTest == AttackHpTest::AtLeastZero && e.hp < 0) return;

    ViewRect picture{};
    if (a.picture.image != NO_PICTURE) {
        picture = pictureRect(a.picture, a.pictureDistance == AT_OWN_DISTANCE ? e.distance : a.pictureDistance);
    }
    hitHero(w, a.sound, a.picture.image, a.picture.image != NO_PICTURE ? &picture : nullptr, a.damage);
    if (timer) *timer = a.rearm;
    if (a.holdFrames != 0) {
        w.tech.techniqueCooldown = a.holdFrames;
        w.player.moveLockTimer = a.holdFrames;
    }
}

}  // namespace

bool bossStanding(const GameWorld& w) { return w.enemies[ENEMY_BOSS].hp >= 1; }

// The flags of this frame's dodge and technique picture are spent once the
// hero block has drawn; the strikes on the hero follow them: the small-fry,
// then the records from the wandering grunt down to the boss.
void applyEnemyAttacks(GameWorld& w, bool bossStoodAtFrameHead) {
    w.player.sidestepThisFrame = 0;
    w.tech.attackPoseShown = 0;
    if (w.tech.enemyAttacksBlocked == 0) smallFryStrike(w);
    for (int n = ENEMY_COUNT - 1; n >= 0; --n) {
        const EnemyRecordFacts& facts = ENEMY_RECORDS[n];
        for (int k = 0; k < facts.attackCount; ++k) tryAttack(w, w.enemies[n], facts.attacks[k], bossStoodAtFrameHead);
    }
}
