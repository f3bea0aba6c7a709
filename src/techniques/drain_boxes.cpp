// Techniques 10 to 12, the drain boxes: each cast places box A or box B, in
// turn, on the hero's area; Life Drain then also drains the enemies standing
// in a box's area.
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr int8_t NEXT_BOX_A = 0;
constexpr int8_t NEXT_BOX_B = 1;

// Places the box whose turn it is, replacing the older box of that letter.
// The placed flag keeps the second test from placing the other box as well.
void placeNextBox(GameWorld& w, Technique::Number t) {
    TechniqueState& s = w.tech;
    s.drainBoxPlaced = 0;
    if (s.nextDrainBox == NEXT_BOX_B && s.drainBoxPlaced == 0) {
        s.drainBoxBArea = w.player.playerArea;
        s.nextDrainBox = NEXT_BOX_A;
        payMp(w, t);
        s.drainBoxPlaced = 1;
    }
    if (s.nextDrainBox == NEXT_BOX_A && s.drainBoxPlaced == 0) {
        s.drainBoxAArea = w.player.playerArea;
        s.nextDrainBox = NEXT_BOX_B;
        payMp(w, t);
        s.drainBoxPlaced = 1;
    }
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
