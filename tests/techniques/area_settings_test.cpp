// Drain boxes, charge energy and the space barrier: one cast each, and the
// setting it leaves.
#include <gtest/gtest.h>

#include <climits>

#include "app/play_frame.h"
#include "game/asset_tables.h"
#include "game/movement.h"
#include "handler_fixture.h"
#include "techniques/techniques.h"

namespace {

class DrainBoxTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        w().game.lifeDrainLearned = 1;
    }
    void castBoxAt(int number, int row, int col) {
        placeHero(row, col, FACING_NORTH_OR_EAST, 0.0f);
        w().tech.techniqueCooldown = 0;
        cast(number);
        handleDrainBoxes(w());
    }
};

TEST_F(DrainBoxTest, CastsPlaceBoxAThenBThenMoveA) {
    TechniqueState& t = w().tech;
    t.comboStep = 3;
    castBoxAt(Technique::DrainBox, 95, 50);  // area 0
    EXPECT_EQ(t.drainBoxAArea, 0);
    EXPECT_EQ(t.drainBoxBArea, -1);
    EXPECT_EQ(t.nextDrainBox, 1);
    EXPECT_EQ(w().game.mp, 450);
    EXPECT_EQ(t.techniqueCooldown, 10);
    EXPECT_EQ(t.comboStep, 0);
    EXPECT_EQ(soundFiles(), std::vector<std::string>{oneShotFile(sfxDrainBox)});
    EXPECT_TRUE(pictures().empty());

    castBoxAt(Technique::DrainBox2, 85, 50);  // area 1
    EXPECT_EQ(t.drainBoxAArea, 0);
    EXPECT_EQ(t.drainBoxBArea, 1);
    EXPECT_EQ(t.nextDrainBox, 0);
    castBoxAt(Technique::DrainBox3, 75, 51);  // area 4
    EXPECT_EQ(t.drainBoxAArea, 4);
    EXPECT_EQ(t.drainBoxBArea, 1);
    EXPECT_EQ(w().game.mp, 350);
}

TEST_F(DrainBoxTest, TwoCastsInOneAreaPutBothBoxesThereFor100Mp) {
    castBoxAt(Technique::DrainBox, 85, 50);
    castBoxAt(Technique::DrainBox, 85, 50);
    EXPECT_EQ(w().tech.drainBoxAArea, 1);
    EXPECT_EQ(w().tech.drainBoxBArea, 1);
    EXPECT_EQ(w().game.mp, 400);
}

TEST_F(DrainBoxTest, GateNeeds50MpTheLockFreeTheCooldownOutAndLifeDrainLearned) {
    struct Case {
        const char* name;
        int mp, lock, cooldown, learned;
        bool placed;
    } cases[] = {
        {"exactly 50 MP", 50, CHANNEL_FREE, 0, 1, true},
        {"49 MP", 49, CHANNEL_FREE, 0, 1, false},
        {"lock held", 500, CHANNEL_FIRE_OR_DRAIN, 0, 1, false},
        {"cooldown running", 500, CHANNEL_FREE, 1, 1, false},
        {"Life Drain not learned", 500, CHANNEL_FREE, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TechniqueState& t = w().tech;
        t.drainBoxAArea = t.drainBoxBArea = -1;
        t.nextDrainBox = 0;
        t.comboStep = 2;
        t.channelLock = c.lock;
        t.techniqueCooldown = c.cooldown;
        w().game.mp = c.mp;
        w().game.lifeDrainLearned = static_cast<uint8_t>(c.learned);
        placeHero(85, 50, FACING_NORTH_OR_EAST, 0.0f);
        clearTrace();
        cast(Technique::DrainBox);
        handleDrainBoxes(w());
        EXPECT_EQ(t.drainBoxAArea, c.placed ? 1 : -1);
        EXPECT_EQ(w().game.mp, c.placed ? c.mp - 50 : c.mp);
        EXPECT_EQ(t.techniqueCooldown, c.placed ? 10 : c.cooldown);
        EXPECT_EQ(t.comboStep, c.placed ? 0 : 2);
        EXPECT_EQ(soundFiles().size(), c.placed ? 1u : 0u);
    }
}

using ChargeEnergyTest = HandlerTest;
using BarrierTest = HandlerTest;

TEST_F(ChargeEnergyTest, Turns200HpInto100MpAndNeedsMoreThan200) {
    struct Case {
        int hp, mp;
        bool charged;
        int mpAtFrameEnd;
    } cases[] = {
        {200, 100, false, 100},
        {201, 100, true, 200},
        {1000, 450, true, 500},  // 550 inside the frame, cut at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        GameWorld& g = w();
        g.game.hp = c.hp;
        g.game.mp = c.mp;
        g.tech.techniqueCooldown = 0;
        g.tech.comboStep = 4;
        clearTrace();
        cast(Technique::ChargeEnergy);
        handleChargeEnergy(g);
        EXPECT_EQ(g.game.hp, c.charged ? c.hp - 200 : c.hp);
        EXPECT_EQ(g.game.mp, c.charged ? c.mp + 100 : c.mp);
        EXPECT_EQ(g.tech.techniqueCooldown, c.charged ? 5 : 0);
        EXPECT_EQ(g.tech.comboStep, c.charged ? 0 : 4);
        if (c.charged) {
            EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgChargeEnergy), 180, 260, 320, 480}}));
            EXPECT_EQ(soundFiles(), std::vector<std::string>{oneShotFile(sfxMagic)});
        } else {
            EXPECT_TRUE(trace().empty());
        }
        applyHpMpBounds(g);
        EXPECT_EQ(g.game.mp, c.mpAtFrameEnd);
    }
}

TEST_F(ChargeEnergyTest, WaitsForTheLockAndTheCooldown) {
    for (auto [lock, cooldown] : {std::pair{CHANNEL_WATER, 0}, std::pair{CHANNEL_FREE, 3}}) {
        w().tech.channelLock = lock;
        w().tech.techniqueCooldown = cooldown;
        cast(Technique::ChargeEnergy);
        handleChargeEnergy(w());
        EXPECT_EQ(w().game.hp, 1000);
    }
}

TEST_F(BarrierTest, StandsOnTheHerosAreaForEachCast) {
    GameWorld& g = w();
    placeHero(85, 50, FACING_NORTH_OR_EAST, 0.0f);
    g.tech.comboStep = 1;
    cast(Technique::SpaceBarrier2);
    handleSpaceBarrier(g);
    EXPECT_EQ(g.tech.barrierArea, 1);
    EXPECT_EQ(g.game.mp, 400);
    EXPECT_EQ(g.tech.techniqueCooldown, 10);
    EXPECT_EQ(g.tech.comboStep, 0);
    EXPECT_EQ(soundFiles(), std::vector<std::string>{oneShotFile(sfxConfine)});
    // Again in the same area: another 100 MP, nothing else changes.
    g.tech.techniqueCooldown = 0;
    cast(Technique::SpaceBarrier);
    handleSpaceBarrier(g);
    EXPECT_EQ(g.tech.barrierArea, 1);
    EXPECT_EQ(g.game.mp, 300);
    // 99 MP is not enough.
    g.game.mp = 99;
    g.tech.techniqueCooldown = 0;
    placeHero(95, 50, FACING_NORTH_OR_EAST, 0.0f);
    cast(Technique::SpaceBarrier);
    handleSpaceBarrier(g);
    EXPECT_EQ(g.tech.barrierArea, 1);
    EXPECT_EQ(g.game.mp, 99);
}

// What the barrier means at the frame's end: those inside may not leave,
// those outside may come in, and from the next frame on they are held too.
TEST_F(BarrierTest, HoldsThoseInsideAndLetsNewcomersIn) {
    GameWorld& g = w();
    placeHero(85, 50, FACING_NORTH_OR_EAST, 0.0f);
    wakeSmallFry(0, 85, 50);                             // inside area 1
    wakeSmallFry(1, 90, 50);                             // outside, area 0
    wakeRecord(ENEMY_WANDERING_GRUNT, 84, 50);           // inside
    cast(Technique::SpaceBarrier);
    handleSpaceBarrier(g);
    takeFrameHead();
    // Pushed: the one inside out to area 0, the newcomer in, the grunt out.
    auto moveTo = [&](int8_t& row, int8_t& area, int newRow) {
        row = static_cast<int8_t>(newRow);
        area = static_cast<int8_t>(newRow >= 90 ? 0 : 1);
    };
    moveTo(g.smallFry.row[0], g.smallFry.area[0], 90);
    moveTo(g.smallFry.row[1], g.smallFry.area[1], 89);
    moveTo(g.enemies[ENEMY_WANDERING_GRUNT].row, g.enemies[ENEMY_WANDERING_GRUNT].area, 90);
    confineActors(g);
    EXPECT_EQ(g.smallFry.row[0], 85);
    EXPECT_EQ(g.smallFry.area[0], 1);
    EXPECT_EQ(g.smallFry.row[1], 89);
    EXPECT_EQ(g.smallFry.area[1], 1);
    EXPECT_EQ(g.enemies[ENEMY_WANDERING_GRUNT].row, 84);
    // The next frame the newcomer tries to leave again.
    takeFrameHead();
    moveTo(g.smallFry.row[1], g.smallFry.area[1], 90);
    confineActors(g);
    EXPECT_EQ(g.smallFry.row[1], 89);
    EXPECT_EQ(g.smallFry.area[1], 1);
}

// Technique t cast, then its handlers and the flames of every layer for
// three frames, long enough for a pending swing or a toggle to act.
void castAndRunThreeFrames(GameWorld& g, int t) {
    g.tech.currentTechnique = t;
    for (int f = 0; f < 3; ++f) {
        runTechniqueHandlers(g);
        for (int layer = DRAW_LAYER_FIRST; layer >= DRAW_LAYER_LAST; --layer) {
            g.scratch.drawLayer = static_cast<int8_t>(layer);
            drawReflectedFireColumn(g);
        }
        g.tech.currentTechnique = TECH_NONE;
    }
}

// Hand-made positions anywhere (off the map, at the ends of their ranges, in
// no area): every technique of 10 to 24 and the flames read and write
// nothing out of range. The sanitizer build is what watches this.
TEST_F(HandlerTest, HandMadePositionsAnywhereIndexNothingOutOfRange) {
    struct Spot {
        int32_t row, col;
        int8_t area, facing;
        int32_t axis;
    } heroes[] = {
        {INT32_MAX, INT32_MIN, 21, FACING_NORTH_OR_EAST, AXIS_VERTICAL},
        {INT32_MIN, INT32_MAX, -1, FACING_SOUTH_OR_WEST, AXIS_HORIZONTAL},
        {-5, 120, 127, 3, 0},
        {0, 99, 19, FACING_NORTH_OR_EAST, AXIS_HORIZONTAL},
    };
    GameWorld& g = w();
    g.game.lifeDrainLearned = 1;
    for (const Spot& h : heroes) {
        for (int t = Technique::DrainBox; t <= Technique::SeriousMode; ++t) {
            SCOPED_TRACE(testing::Message() << "row " << h.row << " technique " << t);
            for (int slot = 0; slot < 4; ++slot) {
                wakeSmallFry(slot, slot % 2 ? 127 : -128, slot < 2 ? 127 : -128);
                g.smallFry.area[slot] = h.area;
            }
            wakeRecord(3, 127, -128);
            g.enemies[3].area = h.area;
            Player& p = g.player;
            p.playerRow = h.row;
            p.playerCol = h.col;
            p.playerArea = h.area;
            p.playerFacing = h.facing;
            p.playerAxis = h.axis;
            g.game.hp = 1000;
            g.game.mp = 500;
            g.tech.techniqueCooldown = 0;
            g.tech.channelLock = CHANNEL_FREE;
            g.tech.changeFireState = TOGGLE_ON;
            g.tech.slotBombTimer = 0;
            g.queue.queueCursor = 9;
            castAndRunThreeFrames(g, t);
            confineActors(g);
        }
    }
}

// Targets whose hit points a hand-made state put at the very bottom of their
// range: a blow takes no more off than is left instead of wrapping them round
// to a huge positive value (a slot brought into play by a kill in the update pass
// is hit before anything clamps it). Likewise the hero's HP and MP at the top
// of theirs: a drain gives nothing more instead of wrapping them negative.
TEST_F(HandlerTest, HitPointsAtTheEndsOfTheirRangeDoNotWrap) {
    GameWorld& g = w();
    g.game.lifeDrainLearned = 1;
    g.game.drainSwordLearned = 1;
    for (int t = Technique::Sword; t <= Technique::SeriousMode; ++t) {
        SCOPED_TRACE(testing::Message() << "technique " << t);
        placeHero(85, 50, FACING_NORTH_OR_EAST, 4.0f);
        wakeSmallFry(0, 85, 50, INT32_MIN);
        wakeSmallFry(1, 84, 50, INT32_MIN);
        wakeSmallFry(2, 86, 50, INT32_MIN);
        wakeRecord(3, 85, 50, INT32_MIN);
        wakeRecord(4, 86, 50, INT32_MIN);
        wakeRecord(ENEMY_WANDERING_GRUNT, 85, 50, INT32_MIN);
        // Living ones beside them, for the drains to feed on.
        wakeSmallFry(3, 85, 50);
        wakeRecord(5, 85, 50);
        g.game.hp = INT32_MAX;
        g.game.mp = INT32_MAX;
        g.tech.techniqueCooldown = 0;
        g.tech.channelLock = CHANNEL_FREE;
        g.tech.changeFireState = TOGGLE_OFF;
        g.tech.changeWaterState = TOGGLE_OFF;
        g.tech.lifeDrainState = TOGGLE_OFF;
        castAndRunThreeFrames(g, t);
        // A wrap would show as a huge positive value; a halving payout may
        // rightly leave half of the bottom.
        for (int slot = 0; slot < 3; ++slot) EXPECT_LE(g.smallFry.hp[slot], INT32_MIN / 2) << "slot " << slot;
        for (int record : {3, 4, int{ENEMY_WANDERING_GRUNT}}) EXPECT_LE(g.enemies[record].hp, INT32_MIN / 2) << "record " << record;
        EXPECT_GT(g.game.hp, 0);
        EXPECT_GT(g.game.mp, 0);
    }
}

}  // namespace
