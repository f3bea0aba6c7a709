// Technique 24 sets serious mode into the slot at the top left of the view;
// from then on Enter switches it on and off. While it is on the frames last
// 50 ms instead of 99, techniques do double damage, the small-fry act only
// every other frame (about their old pace in real time) and the hero pays
// 1 HP and 1 MP a frame. The last handler of the technique phase, every frame.
#include "game/key_actions.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect SLOT_RECT{20, 20, 160, 80};
constexpr int8_t TOGGLE_BLOCK_FRAMES = 3;
constexpr int8_t NORMAL_SPEED_BONUS = 1;
constexpr int8_t SERIOUS_SPEED_BONUS = 50;  // 50 ms frames
constexpr int8_t NORMAL_POWER = 1;
constexpr int8_t SERIOUS_POWER = 2;
constexpr int8_t SMALL_FRY_HOLD = 2;  // a small-fry at rest acts every other frame
constexpr int32_t HP_PER_FRAME = 1;
constexpr int32_t MP_PER_FRAME = 1;

bool enterHeld(const GameWorld& w) { return keyActionHeld(w.player.padState, KeyAction::SeriousToggle); }

void toggleWithEnter(GameWorld& w) {
    SeriousMode& s = w.serious;
    if (s.seriousUnlocked != 1 || !enterHeld(w) || w.game.hp < 1 || w.game.mp < 1 || s.seriousToggleTimer >= 1)
        return;
    playTechniqueSound(sfxConfine);
    s.seriousState = static_cast<int8_t>(-s.seriousState);
    s.seriousToggleTimer = TOGGLE_BLOCK_FRAMES;
    applyCombo(w, ComboEvent::Reset);
}

// Thunder's longer freezes are left alone: only small-fry at rest are held.
void holdSmallFryAtRest(GameWorld& w) {
    SmallFry& f = w.smallFry;
    const int n = smallFryInPlay(w);
    for (int i = 0; i < n; ++i) {
        if (f.freezeTimer[i] == 0) f.freezeTimer[i] = SMALL_FRY_HOLD;
    }
}

}  // namespace

// The speed and the power are written here every frame and nowhere else; the
// handlers before this one use the power the previous frame left.
void handleSeriousMode(GameWorld& w) {
    constexpr auto t = Technique::SeriousMode;
    SeriousMode& s = w.serious;
    GameState& g = w.game;
    if (castGatePasses(w, t)) {
        playTechniqueSound(sfxConfine);
        s.seriousUnlocked = 1;
        startCooldown(w, t);
        applyCastCombo(w, t);
    }
    if (g.mp < 0) g.mp = 0;
    drawPicture(w, imgSlotEmpty, SLOT_RECT);
    if (s.seriousUnlocked == 1) drawPicture(w, imgSeriousSet, SLOT_RECT);
    if (s.seriousToggleTimer >= 1) --s.seriousToggleTimer;
    toggleWithEnter(w);
    if (g.mp == 0 || g.hp == 0) s.seriousState = SERIOUS_OFF;
    g.speedBonus = NORMAL_SPEED_BONUS;
    g.powerMultiplier = NORMAL_POWER;
    if (g.mp >= 1 && g.hp >= 1 && s.seriousState == SERIOUS_ON) {
        drawPicture(w, imgSeriousActive, SLOT_RECT);
        holdSmallFryAtRest(w);
        g.speedBonus = SERIOUS_SPEED_BONUS;
        g.powerMultiplier = SERIOUS_POWER;
        loseSaturated(g.mp, MP_PER_FRAME);
        loseSaturated(g.hp, HP_PER_FRAME);
    }
}
