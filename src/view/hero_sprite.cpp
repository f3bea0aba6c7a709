// The ahead line and the hero block: side step, big queue number, the hero
// standing or walking.
#include "game/key_actions.h"
#include "game/state.h"
#include "platform/kit.h"
#include "view/hero_sprite.h"
#include "view/view.h"

namespace {

constexpr ViewRect STAND_RECT{180, 325, 300, 480};
constexpr ViewRect WALK_RECT{180, 305, 300, 460};  // 20 pixels above standing
constexpr ViewRect AHEAD_LINE_RECT{180, 278, 300, 418};
constexpr ViewRect SIDESTEP_RIGHT_RECT{260, 325, 380, 480};
constexpr ViewRect SIDESTEP_LEFT_RECT{220, 325, 100, 480};  // mirrored
constexpr ViewRect SPIRIT2_RECT{160, 300, 313, 480};

// The editor keys that show the big queue number while held.
constexpr KeyAction QUEUE_NUMBER_ACTIONS[] = {
    KeyAction::EditDownFast, KeyAction::EditUpFast, KeyAction::EditDown,  KeyAction::EditUp,
    KeyAction::EditFromPage, KeyAction::EditStep1,  KeyAction::EditStep3, KeyAction::EditStep5,
    KeyAction::EditStep7,    KeyAction::EditStep9,
};
// The editor sets the repeat timer to 2 in a frame where one of its keys acted.
constexpr int32_t EDITOR_ACTED_THIS_FRAME = 2;
// Steps, turns and dodges wait for one frame after the editor keys are let go.
constexpr int8_t MOVE_LOCK_AFTER_EDIT = 2;

bool queueNumberKeyHeld(const GameWorld& w) {
    for (KeyAction a : QUEUE_NUMBER_ACTIONS)
        if (keyActionHeld(w.player.padState, a)) return true;
    return false;
}

void drawQueueNumber(GameWorld& w) {
    const int32_t value = w.queue.editValue;
    const int32_t q = value / 4;
    drawImage({160 - q, 300 - q, 313 + q, 480 + q}, w.images[imgSpirit]);
    SetFontSize(90);
    DrawFormatString(318, 280, 0, "%d", value);
    SetFontSize(80);
    DrawFormatString(318, 280, QUEUE_NUMBER_RAW_COLOR, "%d", value);
    w.player.moveLockTimer = MOVE_LOCK_AFTER_EDIT;
    w.player.walkAnim = 0;
}

void drawSidestep(GameWorld& w) {
    const int8_t pos = w.player.sidestepPosition;
    if (pos != 1 && pos != -1) return;
    drawImage(pos == 1 ? SIDESTEP_RIGHT_RECT : SIDESTEP_LEFT_RECT, w.images[imgHeroSidestep]);
    w.player.sidestepping = 1;
    // A side step asks the toggled techniques to switch off.
    w.tech.changeFireState = TOGGLE_STOPPING;
    w.tech.changeWaterState = TOGGLE_STOPPING;
    w.tech.lifeDrainState = TOGGLE_STOPPING;
}

void drawHero(GameWorld& w) {
    const WalkFrame* frame = walkFrameFor(w.player.walkAnim);
    if (!frame) return;
    drawImage(frame->rect, w.images[frame->image]);
    if (frame->footstep) PlaySoundMem(w.sounds[sndFootstep], KIT_PLAYTYPE_BACK, 1);
}

}  // namespace

const WalkFrame WALK_FRAMES[WALK_FRAME_COUNT] = {
    {imgHeroStand, STAND_RECT, false},  // 0
    {imgHeroWalk2, WALK_RECT, false},   // 1
    {imgHeroWalk2, WALK_RECT, false},   // 2
    {imgHeroWalk2, WALK_RECT, true},    // 3
    {imgHeroWalk1, WALK_RECT, false},   // 4
    {imgHeroWalk1, WALK_RECT, true},    // 5
    {imgHeroWalk2, WALK_RECT, false},   // 6
    {imgHeroWalk2, WALK_RECT, true},    // 7
    {imgHeroWalk1, WALK_RECT, false},   // 8
    {imgHeroWalk1, WALK_RECT, true},    // 9
};

const WalkFrame* walkFrameFor(int walkAnim) {
    if (walkAnim < 0 || walkAnim >= WALK_FRAME_COUNT) return nullptr;
    return &WALK_FRAMES[walkAnim];
}

namespace {

// The line is the same picture on the same rectangle for every thing that
// stands there, so one draw gives the picture that one draw per thing gives.
bool somethingOnTheRowBelow(const GameWorld& w) {
    const int area = w.player.playerArea;
    const int rowBelow = w.player.playerRow + 1;
    const int n = smallFryInPlay(w);
    for (int j = 0; j < n; ++j) {
        if (w.smallFry.asleep[j] == 0 && w.smallFry.area[j] == area && w.smallFry.row[j] == rowBelow) return true;
    }
    for (int e = ENEMY_COUNT - 1; e >= 0; --e) {
        if (w.enemies[e].area == area && w.enemies[e].row == rowBelow) return true;
    }
    return false;
}

}  // namespace

void drawAheadLine(GameWorld& w) {
    if (somethingOnTheRowBelow(w)) drawImage(AHEAD_LINE_RECT, w.images[imgAheadLine]);
}

void drawHeroBlock(GameWorld& w) {
    if (w.tech.channelling == 0) w.tech.currentTechnique = TECH_NONE;
    drawSidestep(w);
    if (w.player.walkAnim >= 1) --w.player.walkAnim;
    if (w.tech.currentTechnique != TECH_NONE || w.tech.attackPoseShown != 0 || w.player.sidestepPosition != 0) return;
    if (queueNumberKeyHeld(w)) drawQueueNumber(w);
    // X only: the numpad key of the same action shows nothing here.
    if (padHolds(w.player.padState, KeyAction::NextSlot)) {
        drawImage(SPIRIT2_RECT, w.images[imgSpirit2]);
        w.player.moveLockTimer = MOVE_LOCK_AFTER_EDIT;
        if (w.panel.editRepeatTimer == EDITOR_ACTED_THIS_FRAME) PlaySoundFile(oneShotPath(sfxStock), KIT_PLAYTYPE_BACK);
    }
    drawHero(w);
}
