// The rules every technique handler shares: what a technique number asks of
// the state before it acts (lock, MP, cooldown), what it costs and what its
// cast does to the hidden combo; how targets are picked among the awake
// small-fry and enemy records; how a hit looks and sounds; and the three
// toggled techniques' on/off machinery. A handler states its own steps and
// leaves these to the one place here.
#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>

#include "forms/picture_forms.h"
#include "game/actor_rules.h"
#include "game/asset_tables.h"
#include "game/picture.h"
#include "game/state.h"

// ---- the queue's five slots --------------------------------------------------

// Slot 1..5 of techniqueQueue, or nullptr for any other number: a cursor or a
// technique that points outside the queue reads and writes nothing.
int32_t* queueSlotAt(GameWorld& w, int slot);
const int32_t* queueSlotAt(const GameWorld& w, int slot);
// editValue = the number in the slot under the cursor, so that the editor's
// next write-back keeps what a cast or a reel put there.
void loadEditValueFromCursor(GameWorld& w);

// ---- what varies by technique number -------------------------------------------

// Which values of channelLock let a cast through.
enum class LockGate : uint8_t {
    Free,            // only CHANNEL_FREE
    NotWater,        // anything but CHANNEL_WATER (Change Fire)
    NotFireOrDrain,  // anything but CHANNEL_FIRE_OR_DRAIN (Change Water)
    Ignored,         // the lock is not looked at
};

// What an event does to comboStep.
enum class ComboEvent : uint8_t {
    Keep,             // nothing (a failed gate, a toggle stopped by MP or a side step)
    Reset,            // back to 0
    ChangeFireCast,   // 3, 4, 5 -> 0; then 0 -> 1, 1 -> 2; 2 stays
    ChangeWaterCast,  // 2 -> 3, 3 -> 4, else 0
    ThunderCast,      // 4 -> 5, else 0
};

inline constexpr int32_t NO_MP_TEST = INT32_MIN;

// A technique's handler: runs in every frame and acts on its own numbers
// (and on its per-frame part: toggles, pending blows, reels ...).
using TechniqueHandler = void (*)(GameWorld&);

struct TechniqueRule {
    TechniqueHandler handler;  // one handler may serve a family of numbers
    LockGate lock;
    int32_t mpNeeded;       // the cast needs mp >= this; NO_MP_TEST: MP is not looked at
    bool waitsForCooldown;  // the cast also needs techniqueCooldown < 1
    int32_t mpCost;         // MP paid: at the cast, per hit or per frame, as the handler says
    int32_t cooldown;       // techniqueCooldown set by the cast (or the hit); 0 sets none
    ComboEvent combo;       // what the cast does to comboStep
};

// The row of a technique number; a number without a technique (0, 25..999,
// the phase values) gets a row that lets nothing through.
const TechniqueRule& techniqueRule(int number);
// The handlers of rows 1 to 24 in number order, each once (a family's
// handler at its first number).
template <typename Visit>
void forEachTechniqueHandler(Visit visit) {
    TechniqueHandler last = nullptr;
    for (int t = 1; t <= TECHNIQUE_COUNT; ++t) {
        const TechniqueHandler h = techniqueRule(t).handler;
        if (h != last) visit(h);
        last = h;
    }
}

// The parts of a cast gate, for handlers that test them at different points.
bool isCastOf(const GameWorld& w, Technique::Number t);
// The member of a family of numbers that share one handler and one row (the
// drain boxes, the slot bombs, the barriers) cast this frame, if any.
std::optional<Technique::Number> castOfFamily(const GameWorld& w, std::initializer_list<Technique::Number> family);
bool lockAllows(const GameWorld& w, Technique::Number t);
bool mpAllows(const GameWorld& w, Technique::Number t);
bool cooldownAllows(const GameWorld& w, Technique::Number t);
// All four: this frame's cast is t and its row's lock, MP and cooldown pass.
bool castGatePasses(const GameWorld& w, Technique::Number t);

// mp - the row's cost.
void payMp(GameWorld& w, Technique::Number t);
// techniqueCooldown = the row's cooldown, unless the row sets none.
void startCooldown(GameWorld& w, Technique::Number t);
// comboStep as the row's combo event says.
void applyCastCombo(GameWorld& w, Technique::Number t);
// The opening of a cast that pays at once: the combo, the technique's
// picture, the MP and its sound.
void openCast(GameWorld& w, Technique::Number t, ImageId picture, const ViewRect& r, OneShotId sound);

int8_t comboStepAfter(int8_t step, ComboEvent event);
void applyCombo(GameWorld& w, ComboEvent event);

// Damage "n x power": n times powerMultiplier.
inline int32_t powerDamage(const GameWorld& w, int32_t n) { return n * w.game.powerMultiplier; }

// ---- targets -------------------------------------------------------------------

// The four position tests. InCell comes in two forms that differ only for
// the wandering grunt (record 11): the sword and Change Fire want it on the
// hero's cell, thunder and the drain sword on his row, as the other records.
enum class TargetTest : uint8_t {
    InCell,     // record 11 on the hero's cell
    InCellRow,  // record 11 on the hero's row
    Ahead,
    InFront,
    InArea,
};

// Awake and passing the test; "same area" is the target's area equal to
// playerArea as area pass 2 left them. Records 0..10 are tested by row and
// area only, so in a horizontal area the whole area passes InCell and InFront.
bool smallFryTargeted(const GameWorld& w, int slot, TargetTest test);
bool recordTargeted(const GameWorld& w, int record, TargetTest test);

// A row less the hero's row, signed (a record's depth for its spark and the
// rocket's nine-rows test).
int rowsFromHero(const GameWorld& w, int row);

// Calls visit(index); false when it returned false (the visit stops there).
template <typename Visit>
bool visitGoesOn(Visit& visit, int index) {
    if constexpr (std::is_void_v<decltype(visit(index))>) {
        visit(index);
        return true;
    } else {
        return visit(index);
    }
}

// Visits the targets in the order every handler uses: small-fry slots rising
// below min(smallFryCount, capacity); records 11 down to 0. visit(index) may
// return bool: false stops the visit (a technique that hits only the first).
template <typename Visit>
void forEachSmallFryTarget(GameWorld& w, TargetTest test, Visit visit) {
    const int n = smallFryInPlay(w);
    for (int slot = 0; slot < n; ++slot) {
        if (smallFryTargeted(w, slot, test) && !visitGoesOn(visit, slot)) return;
    }
}
template <typename Visit>
void forEachRecordTarget(GameWorld& w, TargetTest test, Visit visit) {
    for (int record = ENEMY_COUNT - 1; record >= 0; --record) {
        if (recordTargeted(w, record, test) && !visitGoesOn(visit, record)) return;
    }
}

// ---- pictures, sounds and the hit effect ---------------------------------------

// PlaySoundFile of a one-shot sound; only the last one of a frame is heard.
void playTechniqueSound(OneShotId sound);
// The hit sound.
inline void playHitSound() { playTechniqueSound(sfxHit); }

// The hit spark over a target, in the form the spark table gives for the
// technique and the target (D: at a depth, P: in perspective along the
// hero's column). A technique without a row draws none.
void drawSmallFrySpark(const GameWorld& w, Technique::Number t, int slot);
void drawStoneSpark(const GameWorld& w, Technique::Number t, int stone);
void drawRecordSpark(const GameWorld& w, Technique::Number t, int record);
// The two forms themselves.
void drawDepthSpark(const GameWorld& w, int d, int x0, int x1);
void drawPerspectiveSpark(const GameWorld& w, int row, int s);

// ---- the toggles (Change Fire, Change Water, Life Drain) --------------------

// A toggle field read as a state; a value other than on or stopping is off.
int8_t toggleState(int8_t raw);
inline bool toggleOff(int8_t raw) { return toggleState(raw) == TOGGLE_OFF; }
// A cast moves a toggle one state on: off -> on, on -> stopping.
void castToggle(int8_t& toggle);
// The stop every toggle shares: off, channelling 0, the lock free. The
// handler adds its own resets.
void stopToggle(GameWorld& w, int8_t& toggle);
