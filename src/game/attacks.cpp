#include "game/actors.h"

// The flags of this frame's dodge and technique picture are spent once the
// hero block has drawn; the strikes on the hero follow them.
void applyEnemyAttacks(GameWorld& w) {
    w.player.sidestepThisFrame = 0;
    w.tech.attackPoseShown = 0;
}
