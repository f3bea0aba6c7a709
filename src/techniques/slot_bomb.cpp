// Techniques 14 and 15, the slot bomb: five frames of reels roll the five
// queue slots to 0 or 1, one slot a frame, and the fifth pays out by the
// pattern of the five: a wipe-out of the hero's area, a halving of it, or
// 500 damage to the hero.
#include <cstdint>

#include "platform/kit.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr int8_t REEL_FRAMES = 5;
constexpr int8_t PAYOUT_FRAME = 1;  // the timer's value in the fifth reel frame
constexpr int32_t REEL_COOLDOWN = 2;
constexpr int32_t REEL_KEY_BLOCK = 2;
constexpr ViewRect REEL_RECT{180, 325, 300, 480};
constexpr int32_t BUST_DAMAGE = 500;

// What a payout leaves of a target's hit points.
enum class Keep : uint8_t { All, Half, Quarter, Nothing };

int32_t kept(int32_t hp, Keep keep) {
    switch (keep) {
        case Keep::All: return hp;
        case Keep::Half: return hp / 2;
        case Keep::Quarter: return hp / 4;
        case Keep::Nothing: return 0;
    }
    return hp;
}

struct Reels {
    int64_t slot[QUEUE_SLOTS];
    int64_t sum;
};

bool fiveAlike(const Reels& r) {
    for (int64_t v : r.slot)
        if (v != r.slot[0]) return false;
    return true;
}
bool threeAlike(const Reels& r) { return r.sum == 3 || r.sum == 2; }
bool fourAlike(const Reels& r) { return r.sum == 1 || r.sum == 4; }

struct Payout {
    bool (*holds)(const Reels&);
    OneShotId sound;
    Keep others;  // small-fry and records 11 to 1
    Keep boss;
    int32_t heroLoss;
};

// Tested in this order; with reels of 0 and 1 exactly one holds. Other
// numbers in the slots (S held during the reels writes the page's first
// number) may leave all three false: then nothing is paid.
const Payout PAYOUTS[] = {
    {fiveAlike, sfxRocket, Keep::Nothing, Keep::Half, 0},
    {threeAlike, sfxQuiz, Keep::Half, Keep::Quarter, 0},
    {fourAlike, sfxHit, Keep::All, Keep::All, BUST_DAMAGE},
};

Reels readReels(const GameWorld& w) {
    Reels r{};
    for (int k = 1; k <= QUEUE_SLOTS; ++k) {
        r.slot[k - 1] = *queueSlotAt(w, k);
        r.sum += r.slot[k - 1];
    }
    return r;
}

// Only the hero's own area, only the awake; no spark and no hit sound.
void payOnArea(GameWorld& w, Keep others, Keep boss) {
    forEachSmallFryTarget(w, TargetTest::InArea,
                          [&](int slot) { w.smallFry.hp[slot] = kept(w.smallFry.hp[slot], others); });
    forEachRecordTarget(w, TargetTest::InArea, [&](int record) {
        int32_t& hp = w.enemies[record].hp;
        hp = kept(hp, record == ENEMY_BOSS ? boss : others);
    });
}

void payOut(GameWorld& w) {
    const Reels reels = readReels(w);
    for (const Payout& p : PAYOUTS) {
        if (!p.holds(reels)) continue;
        applyCombo(w, ComboEvent::Reset);
        playTechniqueSound(p.sound);
        if (p.others != Keep::All || p.boss != Keep::All) payOnArea(w, p.others, p.boss);
        loseSaturated(w.game.hp, p.heroLoss);
        break;
    }
    w.tech.channelling = 0;
}

// The reel of timer value k rolls slot 6 - k; a timer outside 1..5 (only a
// hand-made state can hold one) points outside the queue and rolls nothing.
void rollReel(GameWorld& w, int timer) {
    int32_t* slot = queueSlotAt(w, QUEUE_SLOTS + 1 - timer);
    if (!slot) return;
    w.tech.techniqueCooldown = REEL_COOLDOWN;
    drawPicture(w, imgHeroStand, REEL_RECT);
    *slot = GetRand(1);
    playTechniqueSound(sfxSpecial);
}

}  // namespace

// The cast needs 50 MP but spends none and takes the frame. While the reels
// run the editor's keys are dead and the slot under the cursor shows its
// reel, not the number being edited.
void handleSlotBomb(GameWorld& w) {
    TechniqueState& s = w.tech;
    if (s.slotBombTimer >= 1) --s.slotBombTimer;
    const auto t = castOfFamily(w, {Technique::SlotBomb, Technique::SlotBomb2});
    if (t && castGatePasses(w, *t) && s.slotBombTimer == 0) {
        s.slotBombTimer = REEL_FRAMES;
        s.channelling = 1;
        s.currentTechnique = TECH_CONSUMED;
    }
    rollReel(w, s.slotBombTimer);
    if (s.slotBombTimer == PAYOUT_FRAME) payOut(w);
    if (s.slotBombTimer >= 1) {
        w.panel.editRepeatTimer = REEL_KEY_BLOCK;
        loadEditValueFromCursor(w);
    }
}
