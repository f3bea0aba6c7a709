/*
 * Puts a whole run back to its start values and loads the kit assets. setUpGame first copies the
 * stored origin and map tables into the world, then sets the game, hero, small-fry and technique
 * values. Next it scatters the small-fry using those origins and resets the flags, enemy records
 * and stones. Last it loads images and sounds and picks two colours. The working values named in
 * the comments below keep what the previous run left.
 */
#include "game/setup.h"

#include <cstring>

#include "game/enemy_records.h"
#include "game/map.h"
#include "platform/kit.h"

// Each entry is column, row and hp, in StoneStart's field order.
const StoneStart STONE_STARTS[STONE_COUNT] = {
    {49, 88, 10}, {50, 88, 10}, {49, 88, 10}, {51, 76, 10}, {50, 86, 10}, {50, 85, 10},
    {47, 79, 10}, {50, 83, 10}, {49, 83, 10}, {51, 83, 10}, {51, 82, 10}, {50, 82, 10},
    {49, 81, 10}, {51, 81, 10}, {50, 81, 10}, {50, 1, 10},  {50, 1, 10},  {51, 1, 10},
    {49, 1, 10},  {50, 1, 10},  {51, 1, 10},  {51, 1, 10},  {49, 1, 10},  {50, 1, 10},
    {50, 1, 10},  {49, 1, 10},  {51, 1, 10},  {51, 1, 10},  {49, 1, 10},  {50, 1, 10},
};

// Every offset lies from 0 to AREA_FAR_END, so a placed small-fry stays on its area's ten cells.
const int SMALL_FRY_PLACE_OFFSETS[SMALL_FRY_PLACE_VARIANTS] = {0, 9, 4, 7, 2};

namespace {

void setGameStartValues(GameState& g) {
    g.gameMode = MODE_TITLE;
    g.speedBonus = 1;
    g.powerMultiplier = 1;
    g.hp = 1000;
    g.mp = 500;
    g.hpMax = 1000;
    g.mpMax = 500;
    g.koCount = 0;
    // This puts the first 100 slots in play through smallFryInPlay.
    g.smallFryCount = 100;
    g.bgmStarted = 0;
    g.lifeDrainLearned = 0;
    g.drainSwordLearned = 0;
    g.ornament1Taken = 0;
    g.ornament2Taken = 0;
    g.key1Taken = 0;
}

// padState is read afresh each frame and keeps its value here.
void setPlayerStartValues(Player& p) {
    // Row 99, column 50 is the last cell of StartCorridor, which runs down rows 90 to 99 of column
    // 50.
    p.playerRow = 99;
    p.playerCol = 50;
    p.playerDepth = 0.0f;
    p.playerFacing = FACING_NORTH_OR_EAST;
    p.playerAxis = AXIS_VERTICAL;
    p.playerArea = Area::StartCorridor;
    p.sidestepPosition = 0;
    p.sidestepping = 0;
    p.sidestepThisFrame = 0;
    p.sidestepCooldown = 0;
    // tickMovementTimers takes this to -1 on the first frame, so a step is allowed at once.
    p.stepTimer = 0;
    p.turnCooldown = 0;
    p.moveLockTimer = 0;
    p.walkAnim = 0;
    p.playerSavedRow = 0;
    p.playerSavedCol = 0;
    p.playerSavedArea = Area::StartCorridor;
    p.playerSavedDepth = 0;
    p.playerSavedSidestep = 0;
    p.playerSavedAxis = AXIS_VERTICAL;
    p.playerSavedFacing = FACING_NORTH_OR_EAST;
}

// Rolls, areas and saved copies of the small-fry keep their values; the
// count in play is a game value.
void setSmallFryStartValues(GameWorld& w) {
    SmallFry& s = w.smallFry;
    for (int i = 0; i < SMALL_FRY_CAPACITY; ++i) {
        // Every slot up to the capacity gets 50 hp and distance -1, not only the slots in play.
        s.hp[i] = 50;
        s.distance[i] = -1;
    }
}

void setSmallFryFlags(SmallFry& s) {
    std::memset(s.freezeTimer, 0, sizeof s.freezeTimer);
    // memset writes 1 into each uint8_t, so every slot starts asleep.
    std::memset(s.asleep, 1, sizeof s.asleep);
    std::memset(s.done, 0, sizeof s.done);
    std::memset(s.killCounted, 0, sizeof s.killCounted);
}

// The rolls of every record and the done flags of records 0 to 2 keep their values.
constexpr int LAST_RECORD_KEEPING_DONE = 2;

void setEnemyStartValues(GameWorld& w) {
    for (int n = 0; n < ENEMY_COUNT; ++n) {
        EnemyRecord& e = w.enemies[n];
        const EnemyRecordFacts& facts = ENEMY_RECORDS[n];
        e.row = facts.startRow;
        e.col = facts.startCol;
        e.area = facts.startArea;
        e.hp = facts.startHp;
        e.asleep = 1;
        e.freezeTimer = 0;
        if (n > LAST_RECORD_KEEPING_DONE) e.done = 0;
        e.seen = 0;
        e.introShown = 0;
        e.distance = 0;
        e.savedRow = 0;
        e.savedCol = 0;
        e.savedArea = 0;
    }
    // Only the grunt's saved place starts equal to its start place; the saved fields of the other
    // records stay 0.
    EnemyRecord& grunt = w.enemies[ENEMY_WANDERING_GRUNT];
    grunt.savedRow = grunt.row;
    grunt.savedCol = grunt.col;
    grunt.savedArea = grunt.area;
}

void setStoneStartValues(GameWorld& w) {
    for (int i = 0; i < STONE_COUNT; ++i) {
        w.stones[i].hp = STONE_STARTS[i].hp;
        w.stones[i].row = STONE_STARTS[i].row;
        w.stones[i].col = STONE_STARTS[i].col;
        w.stones[i].distance = 0;
    }
}

void setTechniqueStartValues(GameWorld& w) {
    TechniqueQueue& q = w.queue;
    // Slot 0 of the queue is unused and keeps its value.
    for (int slot = 1; slot <= QUEUE_SLOTS; ++slot) q.techniqueQueue[slot] = 0;
    q.queueCursor = 1;
    q.editValue = 1;
    q.editLoaded = 1;
    q.editSign = 1;

    w.panel.panelPage = 1;
    w.panel.editRepeatTimer = 0;
    w.panel.editStepTimer = 0;

    // drainBoxPlaced is a working value and keeps its value.
    TechniqueState& t = w.tech;
    t.currentTechnique = TECH_NONE;
    t.techniqueCooldown = 0;
    t.channelLock = CHANNEL_FREE;
    t.channelling = 0;
    t.comboStep = 0;
    t.swordPhase = 1;
    t.drainSwordPhase = 0;
    t.changeFireState = TOGGLE_OFF;
    t.changeWaterState = TOGGLE_OFF;
    t.lifeDrainState = TOGGLE_OFF;
    t.fireSoundTimer = 1;
    t.waterSoundTimer = 1;
    t.enemyAttacksBlocked = 0;
    t.attackRollBias = 0;
    t.drainUseCount = 0;
    t.drainBoxAArea = AREA_NONE;
    t.drainBoxBArea = AREA_NONE;
    t.nextDrainBox = 0;
    t.slotBombTimer = 0;
    t.barrierArea = AREA_NONE;
    t.attackPoseShown = 0;

    // reflectDrawCount is cleared by every frame before its use.
    w.reflect.reflectActive = 0;
    w.reflect.reflectReach = -1;
    w.reflect.reflectReturn = 0;

    w.serious.seriousUnlocked = 0;
    w.serious.seriousState = SERIOUS_OFF;
    w.serious.seriousToggleTimer = 0;

    // Value-initialisation sets every field of both records to 0.
    w.cutin = FinisherCutin{};
    w.bossAttack = BossAttack{};

    // The rolls of the frame scratch keep their values.
    w.scratch.drawLayer = 0;
    w.scratch.onceGuard = 0;
}

}  // namespace

void setStartValues(GameWorld& w) {
    setGameStartValues(w.game);
    setPlayerStartValues(w.player);
    setSmallFryStartValues(w);
    setTechniqueStartValues(w);
}

// Two draws per slot, area first: the upper hall's side strips never get
// small-fry here.
void placeSmallFry(GameWorld& w) {
    SmallFry& s = w.smallFry;
    for (int i = 0; i < SMALL_FRY_CAPACITY; ++i) {
        int area = GetRand(SMALL_FRY_LAST_START_AREA);
        int variant = GetRand(SMALL_FRY_PLACE_VARIANTS - 1);
        // A draw outside the range asked for would index past the tables.
        if (area < 0 || area > SMALL_FRY_LAST_START_AREA) continue;
        // A skipped slot keeps the row and column it already had.
        if (variant < 0 || variant >= SMALL_FRY_PLACE_VARIANTS) continue;
        // For example, area 5 (horizontal, origin row 70, column 41) with variant 1 adds 9 to the
        // column, giving row 70, column 50.
        int offset = SMALL_FRY_PLACE_OFFSETS[variant];
        // This reads the world's origin table, so setUpGame must fill it before calling
        // placeSmallFry.
        int row = areaOriginRow(w, area);
        int col = areaOriginCol(w, area);
        if (AREA_AXES[area] == AXIS_HORIZONTAL) {
            col += offset;
        } else {
            row += offset;
        }
        s.row[i] = static_cast<int8_t>(row);
        s.col[i] = static_cast<int8_t>(col);
    }
}

void loadAssets(GameWorld& w) {
    // Every image and sound is loaded by its enum index, so the handle tables line up with ImageId
    // and SoundId.
    for (int i = 0; i < IMAGE_COUNT; ++i) w.images[i] = LoadGraph(imagePath(static_cast<ImageId>(i)), 0);
    for (int i = 0; i < SOUND_COUNT; ++i) {
        w.sounds[i] = LoadSoundMem(soundPath(static_cast<SoundId>(i)), 3, -1);
        // A sound's volume is changed only when its table entry differs from the kit default.
        if (SOUND_ASSETS[i].volume != VOLUME_KIT_DEFAULT) ChangeVolumeSoundMem(SOUND_ASSETS[i].volume, w.sounds[i]);
    }
}

void setUpGame(GameWorld& w) {
    // These copies come first because placeSmallFry reads areaOrigins and runAreaPassOne rebuilds
    // the work map from initialMap.
    std::memcpy(w.areas.areaOrigins, STORED_AREA_ORIGINS.data(), sizeof w.areas.areaOrigins);
    std::memcpy(w.map.initialMap, STORED_INITIAL_MAP.data(), sizeof w.map.initialMap);
    setStartValues(w);
    placeSmallFry(w);
    setSmallFryFlags(w.smallFry);
    setEnemyStartValues(w);
    setStoneStartValues(w);
    SetDrawScreen(KIT_SCREEN_BACK);
    loadAssets(w);
    w.game.colorRed = GetColor(255, 0, 0);
    w.game.colorWhite = GetColor(255, 255, 255);
}
