// The one game state of a run: every record the frame steps read and change.
// All records are plain data; the single instance lives in static storage, so
// every field is 0 when the program starts and setUpGame gives the start values.
#pragma once

#include <cstdint>

#include "game/asset_tables.h"

// ---- sizes -------------------------------------------------------------------
constexpr int SMALL_FRY_CAPACITY = 10000;
constexpr int ENEMY_COUNT = 12;
constexpr int STONE_COUNT = 30;
constexpr int AREA_COUNT = 22;
constexpr int INFO_COUNT = 21;
constexpr int QUEUE_SLOTS = 5;

constexpr int MAP_ROWS = 101;
constexpr int MAP_COLUMNS = 100;
constexpr int MAP_CELLS = MAP_ROWS * MAP_COLUMNS;
constexpr int AREA_ORIGIN_VALUES = 50;
constexpr int AREA_LENGTH = 10;
// The far end of an area, in cells from its origin (and in rows from the hero, at most).
constexpr int AREA_FAR_END = AREA_LENGTH - 1;
constexpr int AREA_NONE = -1;
constexpr int CELL_WALL = 0;
constexpr int CELL_CORRIDOR = 1;

// ---- modes, axes, facings --------------------------------------------------
constexpr int8_t MODE_GAME_OVER = 0;
constexpr int8_t MODE_TITLE = 1;
constexpr int8_t MODE_PLAYING = 2;
constexpr int8_t MODE_FINISHER_CUTIN = -99;
// Every mode the game has; the mode loop has a step for each and no other.
constexpr int8_t GAME_MODES[] = {MODE_GAME_OVER, MODE_TITLE, MODE_PLAYING, MODE_FINISHER_CUTIN};

constexpr int AXIS_VERTICAL = 1;     // one column; cells run along rows
constexpr int AXIS_HORIZONTAL = -1;  // one row; cells run along columns

constexpr int8_t FACING_NORTH_OR_EAST = 1;  // smaller rows / larger columns
constexpr int8_t FACING_SOUTH_OR_WEST = 2;

// ---- technique machinery values ----------------------------------------------
constexpr int TECH_NONE = 0;
constexpr int TECH_CONSUMED = -1;
constexpr int TECH_PHASE_OVER = -99;

constexpr int CHANNEL_FREE = 0;
constexpr int CHANNEL_FIRE_OR_DRAIN = -2;
constexpr int CHANNEL_WATER = -3;

constexpr int8_t TOGGLE_OFF = 0;
constexpr int8_t TOGGLE_ON = 1;
constexpr int8_t TOGGLE_STOPPING = 2;

constexpr int8_t SERIOUS_OFF = 1;
constexpr int8_t SERIOUS_ON = -1;

// Records of `enemies` with a role of their own.
constexpr int ENEMY_BOSS = 0;
constexpr int ENEMY_WANDERING_GRUNT = 11;

// ---- names -------------------------------------------------------------------
// Areas and techniques are numbers in the state (`playerArea`, the queue,
// `currentTechnique`), so their names are plain enumerators in a namespace of
// their own: `p.playerArea == Area::LowerHallMid` compares directly.
namespace Area {
enum Number : int8_t {
    StartCorridor = 0,
    LowerHallMid = 1,
    LowerHallWest = 2,
    LowerHallEast = 3,
    PipeCorridor = 4,
    SouthRowEast = 5,
    OrnamentSpur = 6,
    SouthRowWest = 7,
    WestLink = 8,
    MidLink = 9,
    NorthRowWest = 10,
    NorthRowMid = 11,
    NorthRowEast = 12,
    EastLink = 13,
    KeySpur = 14,
    UpperLink = 15,
    UpperRow = 16,
    ApproachSouth = 17,
    ApproachNorth = 18,
    UpperHallMid = 19,
    UpperHallWest = 20,
    UpperHallEast = 21,
};
}  // namespace Area
static_assert(Area::UpperHallEast + 1 == AREA_COUNT);

namespace Technique {
enum Number : int32_t {
    Sword = 1,
    Laser = 2,
    ChangeFire = 3,
    ChangeWater = 4,
    Thunder = 5,
    AirShot = 6,
    LifeDrain = 7,
    DrainSword = 8,
    RocketLauncher = 9,
    DrainBox = 10,
    DrainBox2 = 11,
    DrainBox3 = 12,
    ChargeEnergy = 13,
    SlotBomb = 14,
    SlotBomb2 = 15,
    Repel = 16,
    Attract = 17,
    TurnRight = 18,
    TurnLeft = 19,
    SpaceBarrier = 20,
    SpaceBarrier2 = 21,
    Flash = 22,
    Reflect = 23,
    SeriousMode = 24,
};
}  // namespace Technique
constexpr int TECHNIQUE_COUNT = Technique::SeriousMode;

// ---- records -----------------------------------------------------------------
// Fields repeat their record's name (`player.playerRow`) because the dump,
// --state and the recorded play-throughs key on the flat field names alone.
struct GameState {
    int8_t gameMode;
    int32_t frameStartMs;
    int8_t speedBonus;
    int8_t powerMultiplier;
    int32_t hp;
    int32_t mp;
    int32_t hpMax;
    int32_t mpMax;
    int32_t koCount;
    int32_t smallFryCount;
    uint8_t bgmStarted;
    uint32_t colorRed;
    uint32_t colorWhite;
    uint8_t infoFound[INFO_COUNT + 1];  // entries 1..21; 0 unused
    uint8_t lifeDrainLearned;
    uint8_t drainSwordLearned;
    uint8_t ornament1Taken;
    uint8_t ornament2Taken;
    uint8_t key1Taken;
};

struct Player {
    int32_t playerRow;
    int32_t playerCol;
    float playerDepth;
    int8_t playerFacing;
    int32_t playerAxis;
    int8_t playerArea;
    int8_t sidestepPosition;
    uint8_t sidestepping;
    uint8_t sidestepThisFrame;
    int8_t sidestepCooldown;
    int8_t stepTimer;
    int8_t turnCooldown;
    int8_t moveLockTimer;
    int8_t walkAnim;
    int32_t padState;
    int8_t playerSavedRow;
    int8_t playerSavedCol;
    int8_t playerSavedArea;
    int8_t playerSavedDepth;
    int8_t playerSavedSidestep;
    int8_t playerSavedAxis;
    // The facing at the frame head: a blocked move also undoes a turn.
    int8_t playerSavedFacing;
};

struct DungeonMap {
    int32_t initialMap[MAP_CELLS];
    int32_t workMap[MAP_CELLS];
};

struct AreaTable {
    // Element 0 unused; area a has its origin column at 2a + 1, its row at 2a + 2.
    int32_t areaOrigins[AREA_ORIGIN_VALUES];
};

// The small-fry as parallel arrays, one entry per slot.
struct SmallFry {
    int8_t row[SMALL_FRY_CAPACITY];
    int8_t col[SMALL_FRY_CAPACITY];
    int8_t area[SMALL_FRY_CAPACITY];
    int32_t hp[SMALL_FRY_CAPACITY];
    uint8_t asleep[SMALL_FRY_CAPACITY];
    int8_t freezeTimer[SMALL_FRY_CAPACITY];
    int8_t attackRoll[SMALL_FRY_CAPACITY];
    uint8_t done[SMALL_FRY_CAPACITY];
    uint8_t killCounted[SMALL_FRY_CAPACITY];
    int8_t distance[SMALL_FRY_CAPACITY];
    int8_t savedRow[SMALL_FRY_CAPACITY];
    int8_t savedCol[SMALL_FRY_CAPACITY];
    int8_t savedArea[SMALL_FRY_CAPACITY];
};

struct EnemyRecord {
    int8_t row;
    int8_t col;
    int8_t area;
    int32_t hp;
    uint8_t asleep;
    int8_t freezeTimer;
    int8_t actRoll;
    int8_t moveRoll;
    int8_t attackRoll;
    uint8_t done;
    uint8_t seen;
    uint8_t introShown;
    int8_t distance;
    int8_t savedRow;
    int8_t savedCol;
    int8_t savedArea;
};

struct Stone {
    int32_t col;
    int32_t row;
    int32_t hp;
    int32_t distance;
};

struct TechniqueQueue {
    int32_t techniqueQueue[QUEUE_SLOTS + 1];  // slots 1..5; 0 unused
    int32_t queueCursor;
    int32_t editValue;
    uint8_t editLoaded;
    int8_t editSign;
};

struct PanelState {
    int8_t panelPage;
    int32_t editRepeatTimer;
    int32_t editStepTimer;
};

struct TechniqueState {
    int32_t currentTechnique;
    int32_t techniqueCooldown;
    int32_t channelLock;
    uint8_t channelling;
    int8_t comboStep;
    int8_t swordPhase;
    int8_t drainSwordPhase;
    int8_t changeFireState;
    int8_t changeWaterState;
    int8_t lifeDrainState;
    int8_t fireSoundTimer;
    int8_t waterSoundTimer;
    uint8_t enemyAttacksBlocked;
    int8_t attackRollBias;
    int32_t drainUseCount;  // never wraps: the drain budget stays spent
    int8_t drainBoxAArea;
    int8_t drainBoxBArea;
    int8_t nextDrainBox;
    uint8_t drainBoxPlaced;
    int8_t slotBombTimer;
    int8_t barrierArea;
    uint8_t attackPoseShown;
};

struct ReflectedFire {
    int8_t reflectActive;
    int8_t reflectReach;
    int8_t reflectReturn;
    int8_t reflectDrawCount;
};

struct SeriousMode {
    uint8_t seriousUnlocked;
    int8_t seriousState;
    int8_t seriousToggleTimer;
};

struct FinisherCutin {
    int8_t cutinPhase;
    int8_t cutinFireGrowth;
    int8_t cutinThunderGrowth;
    int8_t cutinWaterGrowth;
};

struct BossAttack {
    int8_t bossFireTimer;
    int8_t bossTornadoTimer;
};

// The layers the update pass and the draw pass walk, farthest first: drawLayer
// starts one above the first, each turn of the pass steps it down, and the
// pass ends at the last (things level with the hero are at 0).
constexpr int8_t DRAW_LAYER_START = 11;
constexpr int8_t DRAW_LAYER_FIRST = 10;
constexpr int8_t DRAW_LAYER_LAST = -1;

// Working values shared by several steps of one frame.
struct FrameScratch {
    int8_t drawLayer;
    uint8_t onceGuard;
    int8_t smallFryActRoll;
    int8_t smallFryMoveRoll;
};

struct GameWorld {
    GameState game;
    Player player;
    DungeonMap map;
    AreaTable areas;
    SmallFry smallFry;
    EnemyRecord enemies[ENEMY_COUNT];
    Stone stones[STONE_COUNT];
    TechniqueQueue queue;
    PanelState panel;
    TechniqueState tech;
    ReflectedFire reflect;
    SeriousMode serious;
    FinisherCutin cutin;
    BossAttack bossAttack;
    FrameScratch scratch;
    int32_t images[IMAGE_COUNT];  // kit handles, indexed by ImageId
    int32_t sounds[SOUND_COUNT];  // kit handles, indexed by SoundId
};

// The single instance of the run.
GameWorld& gameWorld();

// Every field back to 0, as at program start (tests and tools run the game
// more than once in one process).
void clearGameWorld();

// How many small-fry slots the per-frame loops visit: the count, never more
// than the capacity and never less than 0.
inline int smallFryInPlay(const GameWorld& w) {
    int n = w.game.smallFryCount;
    if (n > SMALL_FRY_CAPACITY) return SMALL_FRY_CAPACITY;
    return n < 0 ? 0 : n;
}
