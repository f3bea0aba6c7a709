// Techniques 20 and 21, the space barrier: it stands on the hero's area from
// the frame of the cast until the next cast moves it. The frame's end puts
// back the small-fry and the wandering grunt that try to leave it.
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

void handleSpaceBarrier(GameWorld& w) {
    const auto t = castOfFamily(w, {Technique::SpaceBarrier, Technique::SpaceBarrier2});
    if (!t || !castGatePasses(w, *t)) return;
    playTechniqueSound(sfxConfine);
    w.tech.barrierArea = w.player.playerArea;
    payMp(w, *t);
    startCooldown(w, *t);
    applyCastCombo(w, *t);
}
