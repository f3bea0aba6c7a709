#include "game/enemy_records.h"

namespace {

constexpr FormArithmetic F = FormArithmetic::Float;
constexpr FormArithmetic I = FormArithmetic::Integer;

// The boss's special attack covers the whole view.
constexpr FrontBase WHOLE_VIEW_BASE{0, 0, 480, 480};

constexpr RecordPicture front(int image, FormArithmetic a = F) { return {image, FRONT_BASE, a}; }
constexpr RecordPicture boss(int image) { return {image, BOSS_BASE, F}; }
constexpr RecordPicture grunt(int image) { return {image, GRUNT_BASE, I}; }
constexpr RecordPicture none() { return {NO_PICTURE, FRONT_BASE, F}; }

constexpr WakeTrigger trigger(int area, float depth, int8_t facing) {
    return {WakeRule::HeroOnTrigger, static_cast<int8_t>(area), depth, facing};
}
constexpr WakeTrigger HERO_LEFT_START{WakeRule::HeroLeftStart, AREA_NONE, 0.0f, 0};

constexpr int8_t F1 = FACING_NORTH_OR_EAST;
constexpr int8_t F2 = FACING_SOUTH_OR_WEST;

// An ordinary blow: the roll of 1 and the reach, no timers.
constexpr EnemyAttack blow(AttackReach reach, AttackHpTest test, RecordPicture picture, int damage,
                           int8_t distance = 0) {
    return {reach, test, picture, distance, sfxHit, damage, RepeatTimer::None, 0, 0};
}
constexpr AttackHpTest NO_TEST = AttackHpTest::None;
constexpr AttackHpTest ALIVE_OR_ZERO = AttackHpTest::AtLeastZero;

constexpr EnemyAttack ROW_BLOW_50 = blow(AttackReach::HeroRow, NO_TEST, none(), 50);
constexpr EnemyAttack ROW_BLOW_50_TESTED = blow(AttackReach::HeroRow, ALIVE_OR_ZERO, none(), 50);

constexpr NeighbourViews lowerHall(int image) { return {front(image), Hall::Lower, true, true}; }

constexpr DefeatBonus NO_BONUS{0, 0, 0};

// A placed record of the four small kinds: numbers as given, nothing special.
constexpr EnemyRecordFacts placed(EnemyKind kind, int row, int col, int area, int hp, WakeTrigger wake, int body,
                                  RecordPicture defeated, int numberX, int numberY, int info, EnemyAttack attack,
                                  int neighbourImage, DefeatBonus bonus = NO_BONUS) {
    return {kind,
            static_cast<int8_t>(row),
            static_cast<int8_t>(col),
            static_cast<int8_t>(area),
            hp,
            wake,
            front(body),
            defeated,
            static_cast<int16_t>(numberX),
            static_cast<int16_t>(numberY),
            static_cast<int8_t>(info),
            bonus,
            1,
            {attack},
            lowerHall(neighbourImage)};
}

}  // namespace

const HallStrips HALL_STRIPS[2] = {
    {Area::LowerHallMid, Area::LowerHallWest, Area::LowerHallEast},
    {Area::UpperHallMid, Area::UpperHallWest, Area::UpperHallEast},
};

const EnemyRecordFacts ENEMY_RECORDS[ENEMY_COUNT] = {
    // 0: the boss. Its defeated picture is the small dragon's, at the record
    // form; its four attacks come in this order, the fire and the tornado
    // with repeat timers and the special holding the hero.
    {EnemyKind::Boss, 30, 49, 19, 10000, trigger(19, 8.0f, F1), boss(imgBoss), front(imgMiniDraDefeated), 36, 140,
     13, NO_BONUS, 4,
     {
         {AttackReach::HeroRow, NO_TEST, boss(imgBossClaw), 0, sfxBossClaw, 200, RepeatTimer::None, 0, 0},
         {AttackReach::OneRowSouth, NO_TEST, boss(imgBossFire), 1, sfxChangeFire, 20, RepeatTimer::BossFire, 5, 0},
         {AttackReach::TwoRowsSouth, NO_TEST, {imgBossTornado, BOSS_TORNADO_BASE, F}, 2, sfxBossTornado, 20,
          RepeatTimer::BossTornado, 10, 0},
         {AttackReach::AnyRowSouth, NO_TEST, {imgBossSpecial, WHOLE_VIEW_BASE, F}, 0, sfxSpecial, 10,
          RepeatTimer::None, 0, 10},
     },
     {boss(imgBoss), Hall::Upper, true, true}},
    // 1 to 4 and 8: the small dragons; record 1 works its defeated picture out in integers.
    placed(EnemyKind::MiniDra, 75, 47, 6, 2500, trigger(6, 5.0f, F1), imgMiniDra, front(imgMiniDraDefeated, I), 156,
           230, 12, ROW_BLOW_50_TESTED, imgMiniDra),
    placed(EnemyKind::MiniDra, 74, 47, 6, 2000, trigger(6, 6.0f, F1), imgMiniDra, front(imgMiniDraDefeated), 156, 220,
           11, ROW_BLOW_50_TESTED, imgMiniDra),
    placed(EnemyKind::MiniDra, 73, 47, 6, 2000, trigger(6, 7.0f, F1), imgMiniDra, front(imgMiniDraDefeated), 156, 220,
           10, ROW_BLOW_50_TESTED, imgMiniDra),
    placed(EnemyKind::MiniDra, 77, 47, 6, 2000, trigger(6, 3.0f, F1), imgMiniDra, front(imgMiniDraDefeated), 206, 220,
           9, ROW_BLOW_50_TESTED, imgMiniDra),
    placed(EnemyKind::MiniRyu, 72, 53, 14, 2000, trigger(14, 8.0f, F1), imgMiniRyu, front(imgMiniRyuDefeated), 156,
           220, 8, ROW_BLOW_50, imgMiniRyu),
    // 6: a grunt in front, a small dragon-kin in the neighbour views.
    placed(EnemyKind::Grunt, 53, 59, 15, 2000, trigger(0, 1.0f, F1), imgGrunt, front(imgGruntDefeated), 156, 220, 7,
           blow(AttackReach::HeroRow, NO_TEST, front(imgGruntAttack), 80), imgMiniRyu),
    placed(EnemyKind::MiniRyu, 71, 30, 8, 2000, trigger(8, 8.0f, F2), imgMiniRyu, front(imgMiniRyuDefeated), 156,
           220, 6, ROW_BLOW_50, imgMiniRyu),
    placed(EnemyKind::MiniDra, 72, 47, 6, 2000, trigger(6, 8.0f, F1), imgMiniDra, front(imgMiniDraDefeated), 156, 220,
           5, ROW_BLOW_50_TESTED, imgMiniDra),
    placed(EnemyKind::Mirage, 61, 50, 11, 2000, trigger(0, 1.0f, F1), imgMirage, front(imgMirageDefeated), 156, 220,
           4, blow(AttackReach::HeroRow, NO_TEST, front(imgMirageAttack), 80), imgMirage),
    placed(EnemyKind::Grunt, 70, 41, 5, 3000, trigger(0, 1.0f, F1), imgGrunt, front(imgGruntDefeated), 156, 220, 3,
           blow(AttackReach::HeroRow, NO_TEST, front(imgGruntAttack), 80), imgGrunt, {0, 200, 0}),
    // 11: the wandering grunt, in integer forms. Its attack picture stands at
    // the distance the update pass left it; it shows as a gold ball in the
    // east view and has no west view.
    {EnemyKind::WanderingGrunt, 70, 51, 4, 3000, HERO_LEFT_START, grunt(imgGrunt), none(), 156, 220, 2,
     {150, 0, 1}, 1,
     {blow(AttackReach::HeroCell, NO_TEST, grunt(imgGruntAttack), 50, AT_OWN_DISTANCE)},
     {front(imgGoldBall), Hall::Lower, false, true}},
};

ViewRect pictureRect(const RecordPicture& picture, int d) {
    if (picture.arithmetic == FormArithmetic::Integer) return frontFormInt(picture.base, d);
    return frontForm(picture.base, d);
}

namespace {

bool isPair(int heroArea, int recordArea, Area::Number hero, Area::Number record) {
    return heroArea == static_cast<int>(hero) && recordArea == static_cast<int>(record);
}

}  // namespace

bool inWestView(const EnemyRecordFacts& facts, int heroArea, int recordArea) {
    if (!facts.neighbour.west) return false;
    const HallStrips& s = HALL_STRIPS[static_cast<int>(facts.neighbour.hall)];
    return isPair(heroArea, recordArea, s.mid, s.west) || isPair(heroArea, recordArea, s.east, s.mid);
}

bool inEastView(const EnemyRecordFacts& facts, int heroArea, int recordArea) {
    if (!facts.neighbour.east) return false;
    const HallStrips& s = HALL_STRIPS[static_cast<int>(facts.neighbour.hall)];
    return isPair(heroArea, recordArea, s.west, s.mid) || isPair(heroArea, recordArea, s.mid, s.east);
}
