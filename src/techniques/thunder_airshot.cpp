// Technique 5, thunder, freezes everything in the hero's cell; technique 6,
// air shot, blows every enemy of the hero's area to its far end in the
// direction he faces. Neither hurts, neither sets a cooldown.
#include <cstdint>

#include "game/map.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect THUNDER_RECT{180, 260, 310, 480};
constexpr ViewRect AIR_SHOT_RECT{180, 320, 300, 480};
constexpr int8_t THUNDER_FREEZE = 40;

// The far end of area `area` in the hero's facing: a vertical area's first
// or last row, a horizontal area's last or first column. No wall or stone is
// asked; several targets may share the end cell. A thing whose area is no
// area at all stays where it is.
void blowToFarEnd(const GameWorld& w, int area, int8_t& row, int8_t& col) {
    if (!isAreaNumber(area)) return;
    const Player& p = w.player;
    const bool northOrEast = p.playerFacing == FACING_NORTH_OR_EAST;
    if (!northOrEast && p.playerFacing != FACING_SOUTH_OR_WEST) return;
    const int64_t last = AREA_LENGTH - 1;
    if (p.playerAxis == AXIS_VERTICAL)
        row = static_cast<int8_t>(areaOriginRow(w, area) + (northOrEast ? 0 : last));
    else if (p.playerAxis == AXIS_HORIZONTAL)
        col = static_cast<int8_t>(areaOriginCol(w, area) + (northOrEast ? last : 0));
}

}  // namespace

// The grunt and the other records are found on the hero's row, so in a
// horizontal area the whole area freezes.
void handleThunder(GameWorld& w) {
    constexpr auto t = Technique::Thunder;
    if (!castGatePasses(w, t)) return;
    openCast(w, t, imgThunder, THUNDER_RECT, sfxThunder);
    forEachSmallFryTarget(w, TargetTest::InCell, [&](int slot) {
        w.smallFry.freezeTimer[slot] = THUNDER_FREEZE;
        drawSmallFrySpark(w, t, slot);
    });
    forEachRecordTarget(w, TargetTest::InCellRow, [&](int record) {
        w.enemies[record].freezeTimer = THUNDER_FREEZE;
        drawRecordSpark(w, t, record);
    });
}

// The whole area moves, behind the hero as well as in front; areas stay.
void handleAirShot(GameWorld& w) {
    constexpr auto t = Technique::AirShot;
    if (!castGatePasses(w, t)) return;
    openCast(w, t, imgAirShot, AIR_SHOT_RECT, sfxAirShot);
    SmallFry& f = w.smallFry;
    forEachSmallFryTarget(w, TargetTest::InArea,
                          [&](int slot) { blowToFarEnd(w, f.area[slot], f.row[slot], f.col[slot]); });
    forEachRecordTarget(w, TargetTest::InArea, [&](int record) {
        EnemyRecord& e = w.enemies[record];
        blowToFarEnd(w, e.area, e.row, e.col);
    });
}
