#include "forms/picture_forms.h"
#include "game/actor_rules.h"
#include "game/actors.h"
#include "game/enemy_records.h"
#include "game/picture.h"
#include "platform/kit.h"

namespace {

void drawRecordPicture(const GameWorld& w, const RecordPicture& picture, int d) {
    if (picture.image != NO_PICTURE) drawPicture(w, picture.image, pictureRect(picture, d));
}

// The distance and the hit points beside the body: the number origin moves
// with the distance as the body does, in the body's arithmetic; the hit
// points stand 100 pixels to the right.
void drawRecordNumbers(const GameWorld& w, const EnemyRecordFacts& facts, int d, int hp) {
    FrontBase origin{facts.numberX, facts.numberY, facts.numberX, facts.numberY};
    ViewRect at = formAt(origin, facts.body.arithmetic, d);
    drawNumber(w, at.x1, at.y1, d);
    drawNumber(w, at.x1 + 100, at.y1, hp);
}

// Wake and rolls of a record this layer processes.
void wakeAndRoll(GameWorld& w, EnemyRecord& e, const WakeTrigger& wake) {
    applyWake(w, wake, e.asleep, e.hp);
    if (e.hp < 1) e.hp = 0;
    Rolls r = drawRolls(w, e.hp, e.freezeTimer, e.asleep);
    e.actRoll = r.act;
    e.moveRoll = r.move;
    e.attackRoll = r.attack;
}

// A placed record's own step into rock or off the map is undone, back to
// where it stood before it, so a record does not wander out of the hero's
// reach. Only its own step: a record that a push block drove into rock stays
// there, in no area, where the push left it.
void stepPlacedRecord(GameWorld& w, EnemyRecord& e) {
    if (e.moveRoll != 1) return;
    const int8_t row = e.row, col = e.col, area = e.area;
    stepActor(w, PLACED_RECORD_STEPS, e.actRoll, e.area, e.row, e.col);
    putBackIfBlocked(w, e.row, e.col, e.area, row, col, area);
}

// The wandering grunt goes back to its frame-head copy from any blocked cell.
void stepWanderingGrunt(GameWorld& w, EnemyRecord& e) {
    if (e.moveRoll == 1) stepActor(w, WANDERING_GRUNT_STEPS, e.actRoll, e.area, e.row, e.col);
    putBackIfBlocked(w, e.row, e.col, e.area, e.savedRow, e.savedCol, e.savedArea);
}

// A defeat is noticed once: its info entry is found and its bonus paid.
bool noticeDefeat(GameWorld& w, EnemyRecord& e, const EnemyRecordFacts& facts) {
    if (e.hp != 0 || e.seen != 0) return false;
    e.seen = 1;
    w.game.infoFound[facts.infoEntry] = 1;
    payBonus(w, facts.bonus);
    return true;
}

// Processed in the layer of its distance while in the hero's area, in the
// first layer elsewhere; once a frame.
bool processedInThisLayer(const GameWorld& w, const EnemyRecord& e) {
    if (e.done != 0) return false;
    return e.distance == w.scratch.drawLayer || e.area != w.player.playerArea;
}

// The front view of a placed record: level with the hero or south of him in
// his area, whichever way he faces, asleep or defeated alike.
void showPlacedRecord(GameWorld& w, int n) {
    EnemyRecord& e = w.enemies[n];
    const EnemyRecordFacts& facts = ENEMY_RECORDS[n];
    const Player& p = w.player;
    if (e.row < p.playerRow || e.area != p.playerArea) return;
    int u = e.distance;
    drawRecordPicture(w, facts.body, u);
    drawRecordNumbers(w, facts, u, e.hp);
    // The defeat is noticed once, when the hero shares the record's row.
    if (e.row == p.playerRow) noticeDefeat(w, e, facts);
    if (e.seen == 1) drawRecordPicture(w, facts.defeated, u);
}

// The first meeting wipes the frame drawn so far and shows the grunt against
// its backdrop for a moment, once per run.
void showWanderingGrunt(GameWorld& w) {
    EnemyRecord& e = w.enemies[ENEMY_WANDERING_GRUNT];
    const EnemyRecordFacts& facts = ENEMY_RECORDS[ENEMY_WANDERING_GRUNT];
    int d = e.distance;
    bool firstMeeting = e.introShown == 0;
    if (firstMeeting) {
        ClearDrawScreen();
        PlaySoundFile(oneShotPath(sfxChangeFire), KIT_PLAYTYPE_BACK);
        int h = 25 * d / 2;
        drawPicture(w, imgEncounterBackdrop, {0, 130 - h, 480, 610 - h});
    }
    drawRecordPicture(w, facts.body, d);
    drawRecordNumbers(w, facts, d, e.hp);
    if (firstMeeting) {
        ScreenFlip();
        WaitTimer(400);
        e.introShown = 1;
    }
}

}  // namespace

void processEnemyRecord(GameWorld& w, int n) {
    if (n < 0 || n >= ENEMY_WANDERING_GRUNT) return;
    EnemyRecord& e = w.enemies[n];
    const EnemyRecordFacts& facts = ENEMY_RECORDS[n];
    const Player& p = w.player;
    e.distance = static_cast<int8_t>(rowsSouthOfHero(p, e.row));
    if (!processedInThisLayer(w, e)) return;
    wakeAndRoll(w, e, facts.wake);
    stepPlacedRecord(w, e);
    e.distance = static_cast<int8_t>(rowsSouthOfHero(p, e.row));
    showPlacedRecord(w, n);
    e.done = 1;
}

void processWanderingGrunt(GameWorld& w) {
    EnemyRecord& e = w.enemies[ENEMY_WANDERING_GRUNT];
    const EnemyRecordFacts& facts = ENEMY_RECORDS[ENEMY_WANDERING_GRUNT];
    const Player& p = w.player;
    e.distance = static_cast<int8_t>(distanceAlongHeroAxis(p, e.row, e.col));
    if (!processedInThisLayer(w, e)) return;
    wakeAndRoll(w, e, facts.wake);
    stepWanderingGrunt(w, e);
    e.distance = static_cast<int8_t>(distanceAlongHeroAxis(p, e.row, e.col));
    if (w.scratch.onceGuard == 0 && e.hp >= 1 && e.area == p.playerArea && aheadOfHero(p, e.row, e.col)) {
        w.scratch.onceGuard = 1;
        showWanderingGrunt(w);
    }
    // Its defeat pays wherever the hero stands, and it sleeps for good.
    if (noticeDefeat(w, e, facts)) e.asleep = 1;
    e.done = 1;
}
