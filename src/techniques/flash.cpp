// Technique 22, the flash: light over the hero's area and the next two,
// usable only where both side columns of the hero's area are open.
#include "game/map.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect FLASH_RECT{0, 0, 480, 480};  // the whole view
constexpr int32_t FLASH_DAMAGE = 10;
// The side cells tested: the first nine rows of the area from its origin.
constexpr int SIDE_ROWS = 9;
// The hero's area and the next two: in the middle column of a three-column
// hall those are the hall's side columns.
constexpr int AREAS_LIT = 3;

// The side-column test uses the area's origin row and the hero's column,
// whatever the axis, so it passes in no horizontal area; a live stone walls
// its cell, so a hall's stones must be broken first.
bool sideColumnsOpen(const GameWorld& w) {
    const int area = w.player.playerArea;
    if (!isAreaNumber(area)) return false;
    const int r0 = areaOriginRow(w, area);
    const int64_t col = w.player.playerCol;
    for (int k = 0; k < SIDE_ROWS; ++k) {
        if (workMapAt(w, r0 + k, col - 1) != CELL_CORRIDOR || workMapAt(w, r0 + k, col + 1) != CELL_CORRIDOR)
            return false;
    }
    return true;
}

bool lit(const GameWorld& w, int area) {
    const int first = w.player.playerArea;
    return area >= first && area < first + AREAS_LIT;
}

}  // namespace

// No cooldown, no spark, no hit sound.
void handleFlash(GameWorld& w) {
    constexpr auto t = Technique::Flash;
    if (!castGatePasses(w, t) || !sideColumnsOpen(w)) return;
    openCast(w, t, imgBossSpecial, FLASH_RECT, sfxSpecial);
    const int32_t damage = powerDamage(w, FLASH_DAMAGE);
    SmallFry& f = w.smallFry;
    const int n = smallFryInPlay(w);
    for (int i = 0; i < n; ++i) {
        if (f.asleep[i] == 0 && lit(w, f.area[i])) loseSaturated(f.hp[i], damage);
    }
    for (int r = ENEMY_COUNT - 1; r >= 0; --r) {
        EnemyRecord& e = w.enemies[r];
        if (e.asleep == 0 && lit(w, e.area)) loseSaturated(e.hp, damage);
    }
}
