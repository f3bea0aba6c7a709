// The flash over the halls, and the reflected fire: its timeline, its sweep
// and the column of flames the update pass draws.
#include <gtest/gtest.h>

#include "game/asset_tables.h"
#include "game/map.h"
#include "handler_fixture.h"
#include "techniques/techniques.h"

namespace {

using FlashTest = HandlerTest;

TEST_F(FlashTest, LightsTheHallsThreeColumnsWhereTheSideColumnsAreOpen) {
    GameWorld& g = w();
    placeHero(33, 49, FACING_NORTH_OR_EAST, 0.0f);  // upper hall, middle column
    wallOffStones();
    wakeSmallFry(0, 33, 49);                   // area 19
    wakeSmallFry(1, 30, 48);                   // area 20
    wakeSmallFry(2, 37, 50);                   // area 21
    wakeSmallFry(3, 45, 49);                   // area 18: not lit
    wakeSmallFry(4, 31, 49);
    g.smallFry.asleep[4] = 1;                  // asleep: not lit
    wakeRecord(ENEMY_BOSS, 30, 49, 10000);
    wakeRecord(7, 34, 50);
    g.game.powerMultiplier = 2;
    g.tech.techniqueCooldown = 5;  // the flash does not wait for it
    g.tech.comboStep = 4;
    clearTrace();
    cast(Technique::Flash);
    handleFlash(g);
    EXPECT_EQ(g.smallFry.hp[0], 30);
    EXPECT_EQ(g.smallFry.hp[1], 30);
    EXPECT_EQ(g.smallFry.hp[2], 30);
    EXPECT_EQ(g.smallFry.hp[3], 50);
    EXPECT_EQ(g.smallFry.hp[4], 50);
    EXPECT_EQ(g.enemies[ENEMY_BOSS].hp, 9980);
    EXPECT_EQ(g.enemies[7].hp, 1980);
    EXPECT_EQ(g.game.mp, 490);
    EXPECT_EQ(g.tech.techniqueCooldown, 5);
    EXPECT_EQ(g.tech.comboStep, 0);
    EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgBossSpecial), 0, 0, 480, 480}}));
    EXPECT_EQ(soundFiles(), std::vector<std::string>{oneShotFile(sfxSpecial)});
}

TEST_F(FlashTest, RefusedWhereASideCellIsWalled) {
    struct Case {
        const char* name;
        int row, col, mp, lock;
        bool stonesBroken;
        bool lit;
    } cases[] = {
        {"lower hall west column", 85, 49, 500, CHANNEL_FREE, true, false},
        {"a corridor", 95, 50, 500, CHANNEL_FREE, true, false},
        {"a horizontal area", 70, 45, 500, CHANNEL_FREE, true, false},
        {"lower hall with its stones", 85, 50, 500, CHANNEL_FREE, false, false},
        {"lower hall, stones broken", 85, 50, 500, CHANNEL_FREE, true, true},
        {"9 MP", 85, 50, 9, CHANNEL_FREE, true, false},
        {"lock held", 85, 50, 500, CHANNEL_FIRE_OR_DRAIN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld& g = w();
        for (Stone& s : g.stones) s.hp = c.stonesBroken ? 0 : 10;
        placeHero(c.row, c.col, FACING_NORTH_OR_EAST, 0.0f);
        wallOffStones();
        wakeSmallFry(0, c.row, c.col);
        g.game.mp = c.mp;
        g.tech.channelLock = c.lock;
        cast(Technique::Flash);
        handleFlash(g);
        EXPECT_EQ(g.smallFry.hp[0], c.lit ? 40 : 50);
        EXPECT_EQ(g.game.mp, c.lit ? c.mp - 10 : c.mp);
    }
}

class ReflectTest : public HandlerTest {
protected:
    // One frame of the handler; returns whether the fire swept in it.
    bool frame(int technique) {
        cast(technique);
        w().player.moveLockTimer = 0;
        handleReflect(w());
        return w().player.moveLockTimer == 2;
    }
    // Frames from the cast until the run is over; the sweep frames counted.
    int runToTheEnd() {
        w().tech.techniqueCooldown = 0;
        int sweeps = 0;
        for (int f = 0; f < 40; ++f) sweeps += frame(f == 0 ? Technique::Reflect : TECH_NONE);
        return sweeps;
    }
};

// The reach grows to the limit L (cells to the area's far end + 2), the
// return count grows one past it, and the frame after, the run is over
// before it sweeps: 2L sweep frames from a reach of 0, one more from the
// start value -1.
TEST_F(ReflectTest, RunsTwiceTheLimitInFrames) {
    struct Case {
        const char* name;
        int row, col;
        int8_t facing;
        int8_t reachBefore;
        int sweeps;
    } cases[] = {
        {"far end, L 2", 90, 50, FACING_NORTH_OR_EAST, 0, 4},
        {"near end, L 11", 99, 50, FACING_NORTH_OR_EAST, 0, 22},
        {"facing south mid-area, L 6", 95, 50, FACING_SOUTH_OR_WEST, 0, 12},
        {"horizontal facing east, L 9", 70, 43, FACING_NORTH_OR_EAST, 0, 18},
        {"first run after start-up", 99, 50, FACING_NORTH_OR_EAST, -1, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld& g = w();
        placeHero(c.row, c.col, c.facing, 0.0f);
        g.tech.changeFireState = TOGGLE_ON;
        g.game.mp = 100;
        g.reflect = ReflectedFire{0, c.reachBefore, 0, 0};
        EXPECT_EQ(runToTheEnd(), c.sweeps);
        EXPECT_EQ(g.game.mp, 70);  // paid at the cast only
        EXPECT_EQ(g.reflect.reflectActive, 0);
        EXPECT_EQ(g.reflect.reflectReach, 0);
        EXPECT_EQ(g.reflect.reflectReturn, 0);
    }
}

// The start value -1 lasts only until the first frame: with nothing cast the
// run's end test puts the reach at 0, so in play every run lasts 2L frames.
TEST_F(ReflectTest, StartValueGivesWayInTheFirstFrame) {
    GameWorld& g = w();
    placeHero(95, 50, FACING_NORTH_OR_EAST, 0.0f);
    g.reflect = ReflectedFire{0, -1, 0, 0};
    frame(TECH_NONE);
    EXPECT_EQ(g.reflect.reflectReach, 0);
    g.tech.changeFireState = TOGGLE_ON;
    EXPECT_EQ(runToTheEnd(), 14);
}

TEST_F(ReflectTest, TimelineOfReachAndReturn) {
    GameWorld& g = w();
    placeHero(92, 50, FACING_NORTH_OR_EAST, 0.0f);  // L = 4
    g.tech.changeFireState = TOGGLE_ON;
    g.reflect.reflectReach = 0;
    std::vector<std::pair<int, int>> seen;
    for (int f = 0; f < 9; ++f) {
        frame(f == 0 ? Technique::Reflect : TECH_NONE);
        seen.emplace_back(g.reflect.reflectReach, g.reflect.reflectReturn);
        if (g.reflect.reflectActive == 1) {
            EXPECT_EQ(g.tech.techniqueCooldown, 2);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {1, 0}, {2, 0}, {3, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {0, 0}}));
}

TEST_F(ReflectTest, CastWithoutChangeFireCostsAndStartsNothing) {
    struct Case {
        int8_t fire;
        int mp, cooldown;
        bool paid, runs;
    } cases[] = {
        {TOGGLE_OFF, 100, 0, true, false},
        {TOGGLE_ON, 100, 0, true, true},
        {TOGGLE_ON, 29, 0, false, false},
        {TOGGLE_ON, 100, 1, false, false},
    };
    for (const Case& c : cases) {
        GameWorld& g = w();
        placeHero(95, 50, FACING_NORTH_OR_EAST, 0.0f);
        g.reflect = ReflectedFire{};
        g.tech.changeFireState = c.fire;
        g.tech.channelLock = CHANNEL_FIRE_OR_DRAIN;  // not looked at
        g.tech.techniqueCooldown = c.cooldown;
        g.tech.comboStep = 2;
        g.game.mp = c.mp;
        clearTrace();
        frame(Technique::Reflect);
        EXPECT_EQ(g.game.mp, c.paid ? c.mp - 30 : c.mp);
        EXPECT_EQ(g.reflect.reflectActive, c.runs ? 1 : 0);
        EXPECT_EQ(g.tech.comboStep, c.paid ? 0 : 2);
        EXPECT_EQ(soundFiles(), c.paid ? std::vector<std::string>{oneShotFile(sfxConfine)}
                                       : std::vector<std::string>{});
    }
}

// How often each target burns over a whole run, by where it stands: cells
// ahead of the hero along his facing (negative: behind). Small-fry burn from
// the hero's cell forward once the reach is two past them; records on the
// line burn behind the hero as well, from the cast frame on.
TEST_F(ReflectTest, SweepBurnsTheLineAheadAndRecordsBehind) {
    struct Target {
        bool record;
        int ahead;
        int burns;
    };
    struct Case {
        const char* name;
        int row, col;
        int8_t facing;
        std::vector<Target> targets;
    } cases[] = {
        {"vertical facing north, L 7", 95, 50, FACING_NORTH_OR_EAST,
         {{false, 0, 13}, {false, 4, 9}, {false, -1, 0}, {true, -2, 14}, {true, 3, 10}}},
        {"horizontal facing west, L 6", 70, 45, FACING_SOUTH_OR_WEST,
         {{false, 0, 11}, {false, 2, 9}, {false, -1, 0}, {true, -1, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld& g = w();
        placeHero(c.row, c.col, c.facing, 0.0f);
        const bool vertical = g.player.playerAxis == AXIS_VERTICAL;
        const int sign = (c.facing == FACING_NORTH_OR_EAST) == vertical ? -1 : 1;
        int slot = 0, record = 1;
        std::vector<int> ids;
        for (const Target& t : c.targets) {
            const int row = vertical ? c.row + sign * t.ahead : c.row;
            const int col = vertical ? c.col : c.col + sign * t.ahead;
            if (t.record) {
                wakeRecord(record, row, col, 1000);
                ids.push_back(record++);
            } else {
                wakeSmallFry(slot, row, col, 1000);
                ids.push_back(slot++);
            }
        }
        g.tech.changeFireState = TOGGLE_ON;
        g.game.powerMultiplier = 1;
        g.reflect = ReflectedFire{};
        runToTheEnd();
        for (size_t i = 0; i < c.targets.size(); ++i) {
            const Target& t = c.targets[i];
            const int hp = t.record ? g.enemies[ids[i]].hp : g.smallFry.hp[ids[i]];
            EXPECT_EQ(1000 - hp, 10 * t.burns) << (t.record ? "record " : "small-fry ") << t.ahead << " ahead";
        }
        for (int r = 1; r < record; ++r) g.enemies[r].asleep = 1;
        for (int s = 0; s < slot; ++s) g.smallFry.asleep[s] = 1;
    }
}

// The update pass's layers 10 down to -1, with the values the technique
// phase left.
TEST_F(ReflectTest, FlameColumnFromTheHeadToTheHeroThenDrawingBack) {
    struct Case {
        const char* name;
        ReflectedFire fire;
        std::vector<int> depths;  // view distance of each flame, in drawing order
    } cases[] = {
        {"outward, reach 3", {1, 3, 0, 0}, {3, 2, 1, 0, -1}},
        {"return leg, reach 7, return 3", {1, 7, 3, 0}, {7, 7, 7, 7, 6, 5, 4, 3, 2}},
        {"reach 11", {1, 11, 0, 0}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"no run", {0, 5, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld& g = w();
        g.reflect = c.fire;
        clearTrace();
        for (int layer = DRAW_LAYER_FIRST; layer >= DRAW_LAYER_LAST; --layer) {
            g.scratch.drawLayer = static_cast<int8_t>(layer);
            drawReflectedFireColumn(g);
        }
        std::vector<Draw> want;
        for (int e : c.depths) {
            const int h = 25 * e / 2;
            want.push_back({imageName(imgChangeFire), 180 + 4 * e, 298 + 8 * e - h, 300 - 4 * e, 458 - h});
        }
        EXPECT_EQ(pictures(), want);
    }
    // Worked by hand: the head three cells out, and the flame a cell behind
    // the hero (h = -25 / 2 = -12, truncated toward zero).
    w().reflect = ReflectedFire{1, 3, 0, 0};
    clearTrace();
    for (int layer = DRAW_LAYER_FIRST; layer >= DRAW_LAYER_LAST; --layer) {
        w().scratch.drawLayer = static_cast<int8_t>(layer);
        drawReflectedFireColumn(w());
    }
    ASSERT_EQ(pictures().size(), 5u);
    EXPECT_EQ(pictures().front(), (Draw{imageName(imgChangeFire), 192, 285, 288, 421}));
    EXPECT_EQ(pictures().back(), (Draw{imageName(imgChangeFire), 176, 302, 304, 470}));
}

// A hand-made state past what play can reach still ends its run, so the
// hero is never held for good.
TEST_F(ReflectTest, HandMadeRunsPastTheLimitStillEnd) {
    for (ReflectedFire fire : {ReflectedFire{1, 127, 0, 0}, ReflectedFire{1, 3, 100, 0}, ReflectedFire{1, -128, -128, 0}}) {
        GameWorld& g = w();
        placeHero(95, 50, FACING_NORTH_OR_EAST, 0.0f);
        g.reflect = fire;
        int frames = 0;
        while (g.reflect.reflectActive == 1 && frames < 400) {
            frame(TECH_NONE);
            ++frames;
        }
        EXPECT_EQ(g.reflect.reflectActive, 0) << int{fire.reflectReach} << " " << int{fire.reflectReturn};
    }
}

}  // namespace
