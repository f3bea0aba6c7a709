/*
 * Holds the one table of enemy record facts and the helpers that build its rows, plus the form and
 * neighbour-view lookups that read it. Small constexpr builders fill the shared defaults of
 * pictures, wake triggers and blows, so each row states only what sets it apart. The spawn,
 * update, drawing and attack code index ENEMY_RECORDS by record number and read a row's pictures
 * through formAt. inWestView and inEastView map the hero's and a record's areas onto the three
 * strips of the row's hall to choose a neighbour view.
 */
#include "game/enemy_records.h"

namespace {

// Short aliases that keep the rows readable; Float is the default of front().
constexpr FormArithmetic F = FormArithmetic::Float;
constexpr FormArithmetic I = FormArithmetic::Integer;

// The boss's special attack covers the whole view.
constexpr FrontBase WHOLE_VIEW_BASE{0, 0, 480, 480};

// The picture builders fix the base per kind of body; front() falls back to float arithmetic,
// grunt() always uses integers, so record 11's pictures use h = 25d / 2.
constexpr RecordPicture front(int image, FormArithmetic a = F) { return {image, FRONT_BASE, a}; }
constexpr RecordPicture boss(int image) { return {image, BOSS_BASE, F}; }
constexpr RecordPicture grunt(int image) { return {image, GRUNT_BASE, I}; }
// Callers test image against NO_PICTURE before working out a rectangle, so the base given here is
// never drawn.
constexpr RecordPicture none() { return {NO_PICTURE, FRONT_BASE, F}; }

// Every placed record wakes by this rule; depth is compared exactly, so a trigger must sit on a
// depth the hero can stand at, such as 8.0f.
constexpr WakeTrigger trigger(Area::Number area, float depth, int8_t facing) {
    return {WakeRule::HeroOnTrigger, area, depth, facing};
}

// F2 is used only by record 7, in the west link; every other trigger wants F1.
constexpr int8_t F1 = FACING_NORTH_OR_EAST;
constexpr int8_t F2 = FACING_SOUTH_OR_WEST;

// An ordinary blow: the roll of 1 and the reach, no timers.
constexpr EnemyAttack blow(AttackReach reach, AttackHpTest test, RecordPicture picture, int damage,
                           int8_t distance = 0) {
    // Fields in EnemyAttack order; pictureDistance defaults to 0, so a picture is drawn at the
    // distance-0 form unless AT_OWN_DISTANCE is passed.
    return {reach, test, picture, distance, sfxHit, damage, RepeatTimer::None, 0, 0};
}
constexpr AttackHpTest NO_TEST = AttackHpTest::None;
// AtLeastZero makes tryAttack skip the strike while the attacker's hit points are below zero.
constexpr AttackHpTest ALIVE_OR_ZERO = AttackHpTest::AtLeastZero;

// The untested blow belongs to the dragon-kin (records 5 and 7), the tested one to the small
// dragons (1 to 4 and 8).
constexpr EnemyAttack ROW_BLOW_50 = blow(AttackReach::HeroRow, NO_TEST, none(), 50);
constexpr EnemyAttack ROW_BLOW_50_TESTED = blow(AttackReach::HeroRow, ALIVE_OR_ZERO, none(), 50);
// The heavier blow of the grunts and the mirage, with their attack picture.
constexpr EnemyAttack rowBlow80(int image) { return blow(AttackReach::HeroRow, NO_TEST, front(image), 80); }

// A lower-hall neighbour view with both the west and the east view.
constexpr NeighbourViews lowerHall(int image) { return {front(image), Hall::Lower, true, true}; }

// All zero: noticeDefeat still marks the info entry but pays nothing.
constexpr DefeatBonus NO_BONUS{0, 0, 0};

}  // namespace

// Rows are indexed by record number and their designated fields must follow the declaration order.
// The boss's attacks are tried in this order each frame. A fire hit sets its timer to 5; tryAttack
// counts down before testing, so while the hero stays one row south it strikes every frame without
// a roll, and if he leaves, the timer runs out after four frames. The special sets
// techniqueCooldown and moveLockTimer to 10.
const EnemyRecordFacts ENEMY_RECORDS[ENEMY_COUNT] = {
    // 0: the boss. Its defeated picture is the small dragon's, at the record
    // form; its four attacks come in this order, the fire and the tornado
    // with repeat timers and the special holding the hero.
    {.startRow = 30, .startCol = 49, .startArea = Area::UpperHallMid, .startHp = 10000,
     .wake = trigger(Area::UpperHallMid, 8.0f, F1), .body = boss(imgBoss), .defeated = front(imgMiniDraDefeated),
     .numberX = 36, .numberY = 140, .infoEntry = 13, .bonus = NO_BONUS,
     .attackCount = 4,
     .attacks = {
         {AttackReach::HeroRow, NO_TEST, boss(imgBossClaw), 0, sfxBossClaw, 200, RepeatTimer::None, 0, 0},
         {AttackReach::OneRowSouth, NO_TEST, boss(imgBossFire), 1, sfxChangeFire, 20, RepeatTimer::BossFire, 5, 0},
         {AttackReach::TwoRowsSouth, NO_TEST, {imgBossTornado, BOSS_TORNADO_BASE, F}, 2, sfxBossTornado, 20,
          RepeatTimer::BossTornado, 10, 0},
         {AttackReach::AnyRowSouth, NO_TEST, {imgBossSpecial, WHOLE_VIEW_BASE, F}, 0, sfxSpecial, 10,
          RepeatTimer::None, 0, 10},
     },
     .neighbour = {boss(imgBoss), Hall::Upper, true, true}},
    // 1 to 4 and 8: the small dragons. Record 1 works its defeated picture out in integers.
    {.startRow = 75, .startCol = 47, .startArea = Area::OrnamentSpur, .startHp = 2500,
     .wake = trigger(Area::OrnamentSpur, 5.0f, F1), .body = front(imgMiniDra), .defeated = front(imgMiniDraDefeated, I),
     .numberX = 156, .numberY = 230, .infoEntry = 12, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {ROW_BLOW_50_TESTED}, .neighbour = lowerHall(imgMiniDra)},
    {.startRow = 74, .startCol = 47, .startArea = Area::OrnamentSpur, .startHp = 2000,
     .wake = trigger(Area::OrnamentSpur, 6.0f, F1), .body = front(imgMiniDra), .defeated = front(imgMiniDraDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 11, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {ROW_BLOW_50_TESTED}, .neighbour = lowerHall(imgMiniDra)},
    {.startRow = 73, .startCol = 47, .startArea = Area::OrnamentSpur, .startHp = 2000,
     .wake = trigger(Area::OrnamentSpur, 7.0f, F1), .body = front(imgMiniDra), .defeated = front(imgMiniDraDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 10, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {ROW_BLOW_50_TESTED}, .neighbour = lowerHall(imgMiniDra)},
    {.startRow = 77, .startCol = 47, .startArea = Area::OrnamentSpur, .startHp = 2000,
     .wake = trigger(Area::OrnamentSpur, 3.0f, F1), .body = front(imgMiniDra), .defeated = front(imgMiniDraDefeated),
     .numberX = 206, .numberY = 220, .infoEntry = 9, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {ROW_BLOW_50_TESTED}, .neighbour = lowerHall(imgMiniDra)},
    {.startRow = 72, .startCol = 53, .startArea = Area::KeySpur, .startHp = 2000,
     .wake = trigger(Area::KeySpur, 8.0f, F1), .body = front(imgMiniRyu), .defeated = front(imgMiniRyuDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 8, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {ROW_BLOW_50}, .neighbour = lowerHall(imgMiniRyu)},
    // 6: a grunt ahead of the hero, but the small dragon-kin in a neighbour view.
    {.startRow = 53, .startCol = 59, .startArea = Area::UpperLink, .startHp = 2000,
     .wake = trigger(Area::StartCorridor, 1.0f, F1), .body = front(imgGrunt), .defeated = front(imgGruntDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 7, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {rowBlow80(imgGruntAttack)}, .neighbour = lowerHall(imgMiniRyu)},
    {.startRow = 71, .startCol = 30, .startArea = Area::WestLink, .startHp = 2000,
     .wake = trigger(Area::WestLink, 8.0f, F2), .body = front(imgMiniRyu), .defeated = front(imgMiniRyuDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 6, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {ROW_BLOW_50}, .neighbour = lowerHall(imgMiniRyu)},
    {.startRow = 72, .startCol = 47, .startArea = Area::OrnamentSpur, .startHp = 2000,
     .wake = trigger(Area::OrnamentSpur, 8.0f, F1), .body = front(imgMiniDra), .defeated = front(imgMiniDraDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 5, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {ROW_BLOW_50_TESTED}, .neighbour = lowerHall(imgMiniDra)},
    {.startRow = 61, .startCol = 50, .startArea = Area::NorthRowMid, .startHp = 2000,
     .wake = trigger(Area::StartCorridor, 1.0f, F1), .body = front(imgMirage), .defeated = front(imgMirageDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 4, .bonus = NO_BONUS,
     .attackCount = 1, .attacks = {rowBlow80(imgMirageAttack)}, .neighbour = lowerHall(imgMirage)},
    // 10: the grunt whose defeat restores magic.
    {.startRow = 70, .startCol = 41, .startArea = Area::SouthRowEast, .startHp = 3000,
     .wake = trigger(Area::StartCorridor, 1.0f, F1), .body = front(imgGrunt), .defeated = front(imgGruntDefeated),
     .numberX = 156, .numberY = 220, .infoEntry = 3, .bonus = {.hp = 0, .mp = 200, .koCount = 0},
     .attackCount = 1, .attacks = {rowBlow80(imgGruntAttack)}, .neighbour = lowerHall(imgGrunt)},
    // 11: the wandering grunt, in integer forms. Its attack picture stands at
    // the distance the update pass left it; it shows as a gold ball in the
    // east view and has no west view.
    {.startRow = 70, .startCol = 51, .startArea = Area::PipeCorridor,
     .startHp = 3000, .wake = WAKE_ONCE_HERO_LEFT_START, .body = grunt(imgGrunt), .defeated = none(),
     .numberX = 156, .numberY = 220, .infoEntry = 2, .bonus = {.hp = 150, .mp = 0, .koCount = 1},
     .attackCount = 1,
     .attacks = {blow(AttackReach::HeroCell, NO_TEST, grunt(imgGruntAttack), 50, AT_OWN_DISTANCE)},
     .neighbour = {front(imgGoldBall), Hall::Lower, false, true}},
};

// Integer picks the integer form; any other value falls through to the floating-point form.
ViewRect formAt(const FrontBase& base, FormArithmetic arithmetic, int d) {
    if (arithmetic == FormArithmetic::Integer) return frontFormInt(base, d);
    return frontForm(base, d);
}

namespace {

// One hall's three strip areas, middle first.
struct HallStrips {
    Area::Number mid, west, east;
};
// By Hall.
constexpr HallStrips HALL_STRIPS[] = {
    {Area::LowerHallMid, Area::LowerHallWest, Area::LowerHallEast},
    {Area::UpperHallMid, Area::UpperHallWest, Area::UpperHallEast},
};

// True only for this exact (hero, record) pair; the order of the two areas matters.
bool isPair(int heroArea, int recordArea, Area::Number hero, Area::Number record) {
    return heroArea == hero && recordArea == record;
}

}  // namespace

// The record's strip lies one to the west of the hero's. Example: boss in UpperHallWest with the
// hero in UpperHallMid gives true; record 11 has no west view and always gives false.
bool inWestView(const EnemyRecordFacts& facts, int heroArea, int recordArea) {
    if (!facts.neighbour.west) return false;
    const HallStrips& s = HALL_STRIPS[static_cast<int>(facts.neighbour.hall)];
    return isPair(heroArea, recordArea, s.mid, s.west) || isPair(heroArea, recordArea, s.east, s.mid);
}

// The mirror of inWestView: the record's strip lies one to the east of the hero's, e.g. hero in
// LowerHallWest and record in LowerHallMid.
bool inEastView(const EnemyRecordFacts& facts, int heroArea, int recordArea) {
    if (!facts.neighbour.east) return false;
    const HallStrips& s = HALL_STRIPS[static_cast<int>(facts.neighbour.hall)];
    return isPair(heroArea, recordArea, s.west, s.mid) || isPair(heroArea, recordArea, s.mid, s.east);
}
