#include "game/movement.h"

#include <cstring>

#include "game/actor_rules.h"
#include "game/key_actions.h"
#include "game/map.h"
#include "platform/kit.h"

void copyFrameHead(GameWorld& w) {
    Player& p = w.player;
    p.playerSavedArea = p.playerArea;
    p.playerSavedCol = static_cast<int8_t>(p.playerCol);
    p.playerSavedRow = static_cast<int8_t>(p.playerRow);
    p.playerSavedDepth = static_cast<int8_t>(p.playerDepth);
    p.playerSavedSidestep = p.sidestepPosition;
    p.playerSavedAxis = static_cast<int8_t>(p.playerAxis);
    p.playerSavedFacing = p.playerFacing;

    SmallFry& s = w.smallFry;
    std::memcpy(s.savedArea, s.area, sizeof s.savedArea);
    std::memcpy(s.savedCol, s.col, sizeof s.savedCol);
    std::memcpy(s.savedRow, s.row, sizeof s.savedRow);

    // Only the wandering grunt goes back to its frame-head place from a
    // blocked cell; a placed record undoes its own step instead.
    EnemyRecord& g = w.enemies[ENEMY_WANDERING_GRUNT];
    g.savedArea = g.area;
    g.savedCol = g.col;
    g.savedRow = g.row;
}

void tickMovementTimers(GameWorld& w) {
    Player& p = w.player;
    if (p.stepTimer >= 0) --p.stepTimer;
    if (p.turnCooldown >= 0) --p.turnCooldown;
    if (p.sidestepCooldown >= 0) --p.sidestepCooldown;
    if (p.moveLockTimer > 0) --p.moveLockTimer;
}

namespace {

// One cell in the facing direction.
void moveAlongFacing(Player& p) {
    bool northOrEast = p.playerFacing == FACING_NORTH_OR_EAST;
    if (p.playerAxis == AXIS_VERTICAL) {
        p.playerRow += northOrEast ? -1 : 1;
    } else {
        p.playerCol += northOrEast ? 1 : -1;
    }
}

// One cell to the hero's right-hand side (side +1) or left-hand side (side -1).
void moveSideways(Player& p, int side) {
    int towardLarger = p.playerFacing == FACING_NORTH_OR_EAST ? side : -side;
    if (p.playerAxis == AXIS_VERTICAL) {
        p.playerCol += towardLarger;
    } else {
        p.playerRow += towardLarger;
    }
}

void dodge(GameWorld& w, int side) {
    Player& p = w.player;
    p.sidestepThisFrame = 1;
    p.sidestepPosition = static_cast<int8_t>(p.sidestepPosition + side);
    p.sidestepCooldown = 1;
    PlaySoundMem(w.sounds[sndFootstep], KIT_PLAYTYPE_BACK, 1);
}

void readMoveKeys(GameWorld& w) {
    Player& p = w.player;
    int pad = p.padState;
    if (padHolds(pad, KeyAction::StepForward) && p.stepTimer < 0 && p.sidestepping == 0) {
        moveAlongFacing(p);
        p.stepTimer = 1;
        if (p.walkAnim < 3) p.walkAnim = 10;
    }
    if (padHolds(pad, KeyAction::TurnAround) && p.turnCooldown < 0 && p.stepTimer < 0 && p.sidestepping == 0) {
        p.playerDepth = 9.0f - p.playerDepth;
        p.turnCooldown = 1;
        p.playerFacing = p.playerFacing == FACING_NORTH_OR_EAST ? FACING_SOUTH_OR_WEST : FACING_NORTH_OR_EAST;
    }
    if (padHolds(pad, KeyAction::DodgeLeft) && p.sidestepCooldown < 0) dodge(w, -1);
    if (padHolds(pad, KeyAction::DodgeRight) && p.sidestepCooldown < 0) dodge(w, +1);
}

// A second dodge the same way carries the hero into the neighbouring cell; in
// the lower hall it lands off centre.
void finishSidestep(Player& p) {
    if (p.sidestepPosition == 2) {
        moveSideways(p, +1);
        p.sidestepPosition = (p.playerArea == Area::LowerHallMid || p.playerArea == Area::LowerHallWest) ? -1 : 0;
    }
    if (p.sidestepPosition == -2) {
        moveSideways(p, -1);
        p.sidestepPosition = (p.playerArea == Area::LowerHallMid || p.playerArea == Area::LowerHallEast) ? 1 : 0;
    }
}

// A frame's moves that end on a blocked cell are undone together, the facing
// a turn changed included, so facing and depth stay consistent.
void undoBlockedMove(GameWorld& w) {
    Player& p = w.player;
    if (workMapAt(w, p.playerRow, p.playerCol) != CELL_WALL) return;
    p.playerCol = p.playerSavedCol;
    p.playerRow = p.playerSavedRow;
    p.playerArea = p.playerSavedArea;
    p.sidestepPosition = p.playerSavedSidestep;
    p.playerDepth = static_cast<float>(p.playerSavedDepth);
    p.playerFacing = p.playerSavedFacing;
    p.stepTimer = -1;
}

}  // namespace

void moveHero(GameWorld& w) {
    Player& p = w.player;
    p.padState = GetJoypadInputState(KIT_INPUT_KEY_PAD1);
    if (p.moveLockTimer < 1) readMoveKeys(w);
    finishSidestep(p);
    undoBlockedMove(w);
    if (p.stepTimer >= 0) p.playerDepth += 0.5f;
}

void enterArea(GameWorld& w) {
    Player& p = w.player;
    p.sidestepping = 0;
    if (p.playerArea == p.playerSavedArea) return;
    p.stepTimer = -1;
    if (p.playerAxis != p.playerSavedAxis) {
        if (p.playerRow > p.playerSavedRow) p.playerFacing = FACING_SOUTH_OR_WEST;
        if (p.playerRow < p.playerSavedRow) p.playerFacing = FACING_NORTH_OR_EAST;
        if (p.playerCol > p.playerSavedCol) p.playerFacing = FACING_NORTH_OR_EAST;
        if (p.playerCol < p.playerSavedCol) {
            p.playerFacing = p.playerAxis == AXIS_VERTICAL ? FACING_NORTH_OR_EAST : FACING_SOUTH_OR_WEST;
        }
    }
    // The hero always stands in an area after a pass; a state set from outside
    // may put him on rock, where there is no origin to count from.
    if (isAreaNumber(p.playerArea)) {
        int originRow = areaOriginRow(w, p.playerArea);
        int originCol = areaOriginCol(w, p.playerArea);
        bool northOrEast = p.playerFacing == FACING_NORTH_OR_EAST;
        int depth;
        if (p.playerAxis == AXIS_VERTICAL) {
            depth = northOrEast ? originRow + AREA_FAR_END - p.playerRow : p.playerRow - originRow;
        } else {
            depth = northOrEast ? p.playerCol - originCol : originCol + AREA_FAR_END - p.playerCol;
        }
        p.playerDepth = static_cast<float>(depth);
    }
    if (p.playerDepth < 0.0f) p.playerDepth = -p.playerDepth;
}

void runHeroMovementSteps(GameWorld& w) {
    copyFrameHead(w);
    tickMovementTimers(w);
    moveHero(w);
    runAreaPassOne(w);
    enterArea(w);
}

namespace {

// Barrier first, then walls; both put back from the frame-head copies. With
// no barrier standing nothing is held, not even a thing that stood in no
// area at the frame head.
void confineOne(const GameWorld& w, int8_t& row, int8_t& col, int8_t& area, int8_t savedRow, int8_t savedCol,
                int8_t savedArea) {
    if (w.tech.barrierArea != AREA_NONE && savedArea == w.tech.barrierArea && area != savedArea) {
        row = savedRow;
        area = savedArea;
        col = savedCol;
    }
    putBackIfBlocked(w, row, col, area, savedRow, savedCol, savedArea);
}

}  // namespace

void confineActors(GameWorld& w) {
    SmallFry& s = w.smallFry;
    int n = smallFryInPlay(w);
    for (int k = 0; k < n; ++k) {
        confineOne(w, s.row[k], s.col[k], s.area[k], s.savedRow[k], s.savedCol[k], s.savedArea[k]);
    }
    EnemyRecord& g = w.enemies[ENEMY_WANDERING_GRUNT];
    confineOne(w, g.row, g.col, g.area, g.savedRow, g.savedCol, g.savedArea);
}
