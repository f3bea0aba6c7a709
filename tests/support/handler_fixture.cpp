/*
 * Puts chosen targets awake on cells, forwards to the game steps that a handler test needs, and
 * names the sound files that soundFiles() reports.
 */
#include "handler_fixture.h"

#include "game/asset_tables.h"
#include "game/map.h"
#include "game/movement.h"
#include "game/actors.h"
#include "view_assets.h"

// Row and column are stored as int8_t, so the cell must lie in -128..127. smallFryCount is only
// raised, never lowered: from 2 it becomes 6 for slot 5.
void HandlerTest::wakeSmallFry(int slot, int row, int col, int hp) {
    SmallFry& f = w().smallFry;
    f.row[slot] = static_cast<int8_t>(row);
    f.col[slot] = static_cast<int8_t>(col);
    f.area[slot] = static_cast<int8_t>(areaOfCell(row, col).area);
    f.asleep[slot] = 0;
    f.hp[slot] = hp;
    f.freezeTimer[slot] = 0;
    if (w().game.smallFryCount <= slot) w().game.smallFryCount = slot + 1;
}

void HandlerTest::wakeRecord(int record, int row, int col, int hp) {
    EnemyRecord& e = w().enemies[record];
    e.row = static_cast<int8_t>(row);
    e.col = static_cast<int8_t>(col);
    e.area = static_cast<int8_t>(areaOfCell(row, col).area);
    e.asleep = 0;
    e.hp = hp;
    e.freezeTimer = 0;
}

void HandlerTest::wallOffStones() { processCentreStones(w()); }

void HandlerTest::takeFrameHead() { copyFrameHead(w()); }

std::string oneShotFile(int oneShotId) { return utf8AssetName(ONE_SHOT_PATHS_UTF8[oneShotId]); }
std::string loadedSoundFile(int soundId) { return utf8AssetName(SOUND_ASSETS[soundId].utf8Path); }
