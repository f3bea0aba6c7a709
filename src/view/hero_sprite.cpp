// The ahead line and the hero block: side step, big queue number, the hero
// standing or walking.
#include "game/hero_pose.h"
#include "game/picture.h"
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

// The editor sets the repeat timer to 2 in a frame where one of its keys acted.
constexpr int32_t EDITOR_ACTED_THIS_FRAME = 2;

void drawQueueNumber(const GameWorld& w) {
    const int32_t value = w.queue.editValue;
    const int32_t q = value / 4;
    drawPicture(w, imgSpirit, {160 - q, 300 - q, 313 + q, 480 + q});
    SetFontSize(90);
    DrawFormatString(318, 280, 0, "%d", value);
    SetFontSize(80);
    DrawFormatString(318, 280, QUEUE_NUMBER_RAW_COLOR, "%d", value);
}

void drawSidestep(const GameWorld& w) {
    drawPicture(w, imgHeroSidestep, w.player.sidestepPosition == 1 ? SIDESTEP_RIGHT_RECT : SIDESTEP_LEFT_RECT);
}

void drawHero(const GameWorld& w) {
    const WalkFrame* frame = walkFrameFor(w.player.walkAnim);
    if (!frame) return;
    drawPicture(w, frame->image, frame->rect);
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

void drawAheadLine(const GameWorld& w) {
    if (somethingOnTheRowBelow(w)) drawPicture(w, imgAheadLine, AHEAD_LINE_RECT);
}

void drawHeroBlock(const GameWorld& w, const HeroPose& pose) {
    if (pose.sidestep) drawSidestep(w);
    if (!pose.standsFree) return;
    if (pose.queueNumber) drawQueueNumber(w);
    if (pose.nextSlot) {
        drawPicture(w, imgSpirit2, SPIRIT2_RECT);
        if (w.panel.editRepeatTimer == EDITOR_ACTED_THIS_FRAME) PlaySoundFile(oneShotPath(sfxStock), KIT_PLAYTYPE_BACK);
    }
    drawHero(w);
}
