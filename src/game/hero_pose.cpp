#include "game/hero_pose.h"

#include "game/key_actions.h"

namespace {

// The editor keys that show the big queue number while held.
constexpr KeyAction QUEUE_NUMBER_ACTIONS[] = {
    KeyAction::EditDownFast, KeyAction::EditUpFast, KeyAction::EditDown,  KeyAction::EditUp,
    KeyAction::EditFromPage, KeyAction::EditStep1,  KeyAction::EditStep3, KeyAction::EditStep5,
    KeyAction::EditStep7,    KeyAction::EditStep9,
};
// Steps, turns and dodges wait for one frame after the editor keys are let go.
constexpr int8_t MOVE_LOCK_AFTER_EDIT = 2;

bool queueNumberKeyHeld(const GameWorld& w) {
    for (KeyAction a : QUEUE_NUMBER_ACTIONS)
        if (keyActionHeld(w.player.padState, a)) return true;
    return false;
}

}  // namespace

HeroPose settleHeroPose(GameWorld& w) {
    Player& p = w.player;
    HeroPose pose{};
    pose.sidestep = p.sidestepPosition == 1 || p.sidestepPosition == -1;
    if (pose.sidestep) p.sidestepping = 1;
    if (p.walkAnim >= 1) --p.walkAnim;
    pose.standsFree = w.tech.currentTechnique == TECH_NONE && w.tech.attackPoseShown == 0 && p.sidestepPosition == 0;
    if (!pose.standsFree) return pose;
    pose.queueNumber = queueNumberKeyHeld(w);
    if (pose.queueNumber) {
        p.moveLockTimer = MOVE_LOCK_AFTER_EDIT;
        p.walkAnim = 0;
    }
    pose.nextSlot = padHolds(p.padState, KeyAction::NextSlot);
    if (pose.nextSlot) p.moveLockTimer = MOVE_LOCK_AFTER_EDIT;
    return pose;
}
