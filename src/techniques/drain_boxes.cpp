// Techniques 10 to 12, the drain boxes: each cast places box A or box B, in
// turn, on the hero's area; Life Drain then also drains the enemies standing
// in a box's area.
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr int8_t NEXT_BOX_A = 0;
constexpr int8_t NEXT_BOX_B = 1;

// Places the box whose turn it is, replacing the older box of that letter,
// and passes the turn to the other box. A turn that is neither box's (only a
// hand-made state holds one) places nothing and costs nothing.
void placeNextBox(GameWorld& w, Technique::Number t) {
    TechniqueState& s = w.tech;
    int8_t* box = s.nextDrainBox == NEXT_BOX_A ? &s.drainBoxAArea
                  : s.nextDrainBox == NEXT_BOX_B ? &s.drainBoxBArea
                                                 : nullptr;
    s.drainBoxPlaced = box ? 1 : 0;
    if (!box) return;
    *box = w.player.playerArea;
    s.nextDrainBox = s.nextDrainBox == NEXT_BOX_A ? NEXT_BOX_B : NEXT_BOX_A;
    payMp(w, t);
}

}  // namespace

// Refused until Life Drain has been learned, whatever the MP.
void handleDrainBoxes(GameWorld& w) {
    const auto t = castOfFamily(w, {Technique::DrainBox, Technique::DrainBox2, Technique::DrainBox3});
    if (!t || !castGatePasses(w, *t) || w.game.lifeDrainLearned != 1) return;
    playTechniqueSound(sfxDrainBox);
    placeNextBox(w, *t);
    startCooldown(w, *t);
    applyCastCombo(w, *t);
}
