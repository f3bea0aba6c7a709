// Technique 13, charge energy: 200 HP become 100 MP.
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect CHARGE_RECT{180, 260, 320, 480};
constexpr int32_t HP_PAID = 200;
constexpr int32_t MP_GAINED = 100;
// The cast needs more HP than it takes, so it never leaves the hero below 1.
constexpr int32_t HP_NEEDED = HP_PAID + 1;

}  // namespace

// MP may pass its maximum here; the frame's end brings it back.
void handleChargeEnergy(GameWorld& w) {
    constexpr auto t = Technique::ChargeEnergy;
    if (!castGatePasses(w, t) || w.game.hp < HP_NEEDED) return;
    drawPicture(w, imgChargeEnergy, CHARGE_RECT);
    playTechniqueSound(sfxMagic);
    loseSaturated(w.game.hp, HP_PAID);
    addSaturated(w.game.mp, MP_GAINED);
    startCooldown(w, t);
    applyCastCombo(w, t);
}
