// Technique 23, reflect: cast while Change Fire is on, it starts the
// reflected fire, a line of fire that runs from the hero's cell toward the
// far end of his area one cell a frame, then burns on while its flames draw
// back toward that end. It burns every awake target on its line in each
// frame and holds the hero in place until it is over.
#include <algorithm>
#include <cstdint>

#include "game/map.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr int32_t FIRE_DAMAGE = 10;
constexpr int8_t RUN_HOLD = 2;  // move lock and cooldown, renewed every frame of a run
// How far the fire reaches: the cells to the area's far end, plus two.
constexpr int REACH_BEYOND_END = 2;
constexpr int REACH_MIN = REACH_BEYOND_END;
constexpr int REACH_MAX = AREA_LENGTH - 1 + REACH_BEYOND_END;
// A flame at view distance e: the front form of this base, in integers.
constexpr FrontBase FLAME_BASE{180, 298, 300, 458};

// The limit of the reach from where the hero stands. Standing in his area it
// lies between 2 (at the far end) and 11 (at the near end); a hand-made
// position outside it is held to that range, so a run always ends.
int reachLimit(const GameWorld& w) {
    const Player& p = w.player;
    if (!isAreaNumber(p.playerArea)) return REACH_MIN;
    const int64_t r0 = areaOriginRow(w, p.playerArea), c0 = areaOriginCol(w, p.playerArea);
    const int64_t last = AREA_LENGTH - 1;
    const bool northOrEast = p.playerFacing == FACING_NORTH_OR_EAST;
    int64_t cells;
    if (p.playerAxis == AXIS_VERTICAL) {
        cells = northOrEast ? p.playerRow - r0 : r0 + last - p.playerRow;
    } else {
        cells = northOrEast ? c0 + last - p.playerCol : p.playerCol - c0;
    }
    return static_cast<int>(std::clamp<int64_t>(cells + REACH_BEYOND_END, REACH_MIN, REACH_MAX));
}

// The line of the fire with reach R along the hero's column (vertical area)
// or row (horizontal). Small-fry burn on the R - 1 cells from the hero's cell
// forward; records have no near bound, so one on the line behind the hero
// burns too.
bool onLine(const GameWorld& w, int row, int col, bool isRecord) {
    const Player& p = w.player;
    const int64_t reach = w.reflect.reflectReach;
    const bool vertical = p.playerAxis == AXIS_VERTICAL;
    if (!vertical && p.playerAxis != AXIS_HORIZONTAL) return false;
    const int64_t across = vertical ? col : row;
    const int64_t along = vertical ? row : col;
    const int64_t heroAcross = vertical ? p.playerCol : p.playerRow;
    const int64_t hero = vertical ? p.playerRow : p.playerCol;
    if (across != heroAcross) return false;
    // Facing 1 runs toward smaller rows in a vertical area, larger columns in
    // a horizontal one.
    bool towardSmaller;
    if (p.playerFacing == FACING_NORTH_OR_EAST) {
        towardSmaller = vertical;
    } else if (p.playerFacing == FACING_SOUTH_OR_WEST) {
        towardSmaller = !vertical;
    } else {
        return false;
    }
    if (towardSmaller) return along > hero - reach + 1 && (isRecord || along <= hero);
    return along < hero + reach - 1 && (isRecord || along >= hero);
}

void burn(GameWorld& w, int32_t& hp) {
    loseSaturated(hp, powerDamage(w, FIRE_DAMAGE));
    playHitSound();
}

void sweep(GameWorld& w) {
    SmallFry& f = w.smallFry;
    forEachSmallFryTarget(w, TargetTest::InArea, [&](int slot) {
        if (onLine(w, f.row[slot], f.col[slot], false)) burn(w, f.hp[slot]);
    });
    forEachRecordTarget(w, TargetTest::InArea, [&](int record) {
        EnemyRecord& e = w.enemies[record];
        if (onLine(w, e.row, e.col, true)) burn(w, e.hp);
    });
}

void castReflect(GameWorld& w) {
    constexpr auto t = Technique::Reflect;
    if (!castGatePasses(w, t)) return;
    playTechniqueSound(sfxConfine);
    payMp(w, t);
    if (toggleState(w.tech.changeFireState) == TOGGLE_ON) w.reflect.reflectActive = 1;
    applyCastCombo(w, t);
}

}  // namespace

// The run: the reach grows to the limit, then the return count grows one past
// the reach, and in the frame after that the run is over before it sweeps.
// From a reach of 0 the sweep runs 2L frames, the cast frame first.
void handleReflect(GameWorld& w) {
    castReflect(w);
    ReflectedFire& f = w.reflect;
    const int limit = reachLimit(w);
    // Played, the reach never passes the limit and the return count never
    // passes the reach + 1; a hand-made state past them is held to them, so
    // that a run always ends and the hero is never held for good.
    if (f.reflectActive == 1) f.reflectReach = static_cast<int8_t>(f.reflectReach < limit ? f.reflectReach + 1 : limit);
    if (f.reflectReturn >= f.reflectReach + 1) {
        f.reflectReturn = f.reflectActive = f.reflectReach = f.reflectDrawCount = 0;
    }
    if (f.reflectReturn < f.reflectReach + 1 && f.reflectActive == 1 && f.reflectReach == limit) ++f.reflectReturn;
    if (f.reflectActive == 1) {
        w.player.moveLockTimer = RUN_HOLD;
        w.tech.techniqueCooldown = RUN_HOLD;
        sweep(w);
    }
}

// Once per layer of the update pass, between the small-fry and the stones.
// With the return count at 0 the layers from the reach down to -1 each place
// a flame one cell nearer: a column from the fire's head to the hero. During
// the return leg the far layers repeat the head and the near end of the
// column draws away from the hero a cell a frame. The values are those the
// technique phase of the frame before left.
void drawReflectedFireColumn(GameWorld& w) {
    ReflectedFire& f = w.reflect;
    if (f.reflectActive != 1) return;
    const int layer = w.scratch.drawLayer;
    if (f.reflectReach >= layer) {
        drawPicture(w, imgChangeFire, frontFormInt(FLAME_BASE, f.reflectReach - f.reflectDrawCount));
    }
    if (f.reflectReach - f.reflectReturn >= layer) ++f.reflectDrawCount;
}
