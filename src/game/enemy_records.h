// The fixed facts of the twelve enemy records, one row each: where a record
// starts, what wakes it, how it looks ahead of the hero and beside him in a
// hall, what its defeat pays and how it strikes. The update pass, the attacks
// on the hero and the neighbour views all read this one table; a record that
// behaves differently is a different row, not a branch on its number.
#pragma once

#include <cstdint>

#include "forms/picture_forms.h"
#include "game/asset_tables.h"
#include "game/state.h"

// A picture slot of a row that holds no picture.
constexpr int NO_PICTURE = -1;

// How a picture's rectangle is worked out from its base at a distance (see
// forms/picture_forms.h): corners in floating point truncated toward zero, or
// in integers with h = 25d / 2.
enum class FormArithmetic : uint8_t { Float, Integer };

// A picture and the form it is drawn at.
struct RecordPicture {
    int image;  // ImageId, or NO_PICTURE
    FrontBase base;
    FormArithmetic arithmetic;
};

// A base at view distance d in the given arithmetic.
ViewRect formAt(const FrontBase& base, FormArithmetic arithmetic, int d);
// The rectangle of a picture at view distance d, in its own arithmetic.
inline ViewRect pictureRect(const RecordPicture& picture, int d) { return formAt(picture.base, picture.arithmetic, d); }

// What wakes a record.
enum class WakeRule : uint8_t {
    // The hero stands in `area` at exactly `depth`, facing `facing`; nothing
    // else is tested (a defeated record wakes too, it just never rolls).
    HeroOnTrigger,
    // Awake at its first processing once the hero has left the start cell
    // (area 0 at depth 0.0), while it has hit points; as the small-fry.
    HeroLeftStart,
};

struct WakeTrigger {
    WakeRule rule;
    Area::Number area;
    float depth;
    int8_t facing;
};
// The wake of the small-fry and the wandering grunt.
inline constexpr WakeTrigger WAKE_ONCE_HERO_LEFT_START{WakeRule::HeroLeftStart, Area::StartCorridor, 0.0f, 0};

// What a defeat pays, once.
struct DefeatBonus {
    int32_t hp;
    int32_t mp;
    int32_t koCount;
};

// Where an attacker must stand to reach the hero (it must also share his area).
enum class AttackReach : uint8_t {
    HeroCell,         // row and column of the hero
    HeroRow,          // row of the hero
    OneRowSouth,      // row = playerRow + 1
    TwoRowsSouth,     // row = playerRow + 2
    AnyRowSouth,      // row > playerRow
};

// The attacker's own hit points that a strike needs.
enum class AttackHpTest : uint8_t { None, AtLeastZero };

// The boss's repeat timers: a hit re-arms the timer, and while it runs the
// attack strikes again without a new roll.
enum class RepeatTimer : uint8_t { None, BossFire, BossTornado };

// The distance an attack picture is drawn at when it is the attacker's own
// stored distance rather than a fixed one.
constexpr int AT_OWN_DISTANCE = -1;

struct EnemyAttack {
    AttackReach reach;
    AttackHpTest hpTest;
    RecordPicture picture;  // image NO_PICTURE: the strike draws only the spark
    int8_t pictureDistance; // a fixed view distance, or AT_OWN_DISTANCE
    OneShotId sound;
    int32_t damage;
    RepeatTimer repeat;
    int8_t rearm;           // frames the repeat timer is set to by a hit
    int8_t holdFrames;      // techniqueCooldown and moveLockTimer set by a hit
};

constexpr int MAX_RECORD_ATTACKS = 4;

// The two halls of three parallel strips, where a record in the strip next
// to the hero's shows in a neighbour view.
enum class Hall : uint8_t { Lower, Upper };

struct NeighbourViews {
    RecordPicture picture;  // drawn at neighbourForm of its base
    Hall hall;
    bool west;              // has a west view: hero in mid, record in west strip; or hero in east, record in mid
    bool east;              // has an east view: hero in west, record in mid; or hero in mid, record in east
};

struct EnemyRecordFacts {
    int8_t startRow, startCol;
    Area::Number startArea;
    int32_t startHp;
    WakeTrigger wake;
    RecordPicture body;      // the front view
    RecordPicture defeated;  // over the body once the defeat was noticed
    // Top-left of the distance read-out at distance 0; the hit points go 100
    // pixels to its right. Moved with distance like the body, in its arithmetic.
    int16_t numberX, numberY;
    int8_t infoEntry;
    DefeatBonus bonus;
    int8_t attackCount;
    EnemyAttack attacks[MAX_RECORD_ATTACKS];  // in the order they are tried
    NeighbourViews neighbour;
};

extern const EnemyRecordFacts ENEMY_RECORDS[ENEMY_COUNT];

// Whether a record standing in recordArea shows in the west or east neighbour
// view while the hero stands in heroArea. Areas outside the table show nothing.
bool inWestView(const EnemyRecordFacts& facts, int heroArea, int recordArea);
bool inEastView(const EnemyRecordFacts& facts, int heroArea, int recordArea);
