#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "game/actors.h"
#include "game/map.h"

namespace {

const Draw SPARK{imageName(imgHitSpark), 180, 325, 300, 480};

class AttackTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        placeHero(85, 50, FACING_NORTH_OR_EAST, 4.0f);
        w().game.smallFryCount = 0;
        reset();
    }
    // Full hit points, no record near the hero and nothing left of earlier strikes.
    void reset() {
        clearTrace();
        w().game.hp = 1000;
        w().bossAttack = BossAttack{};
        w().player.moveLockTimer = 0;
        w().tech.techniqueCooldown = 0;
        w().tech.enemyAttacksBlocked = 0;
        for (EnemyRecord& e : w().enemies) {
            e.attackRoll = 0;
            e.area = AREA_NONE;
        }
    }
    // Record n at rowsSouth rows south of the hero in his column and area.
    void put(int n, int rowsSouth, int hp = 100, int8_t roll = 1) {
        EnemyRecord& e = w().enemies[n];
        e.row = static_cast<int8_t>(w().player.playerRow + rowsSouth);
        e.col = static_cast<int8_t>(w().player.playerCol);
        e.area = w().player.playerArea;
        e.hp = hp;
        e.attackRoll = roll;
    }
    // One frame's strikes; the hit points they took. The frame began with
    // the boss standing as it stands now unless the case says otherwise.
    int strikes() { return strikes(bossStanding(w())); }
    int strikes(bool bossStoodAtFrameHead) {
        clearTrace();
        int before = w().game.hp;
        applyEnemyAttacks(w(), bossStoodAtFrameHead);
        return before - w().game.hp;
    }
    EnemyRecord& boss() { return w().enemies[ENEMY_BOSS]; }
};

TEST_F(AttackTest, DamageOfTheRecordsWithTheirHpTests) {
    struct Case {
        int record;
        int hp;
        int damage;
        const char* picture;  // nullptr: only the spark
    };
    const std::string gruntAttack = imageName(imgGruntAttack);
    const std::string mirageAttack = imageName(imgMirageAttack);
    const Case cases[] = {
        {11, -1, 50, gruntAttack.c_str()}, {10, -1, 80, gruntAttack.c_str()}, {9, -1, 80, mirageAttack.c_str()},
        {8, -1, 0, nullptr},  {8, 0, 50, nullptr},  {7, -1, 50, nullptr}, {6, -1, 80, gruntAttack.c_str()},
        {5, -1, 50, nullptr}, {4, -1, 0, nullptr},  {4, 0, 50, nullptr},  {3, -1, 0, nullptr},
        {2, 0, 50, nullptr},  {1, -1, 0, nullptr},  {1, 0, 50, nullptr},
    };
    for (const Case& c : cases) {
        reset();
        put(c.record, 0, c.hp);
        w().enemies[c.record].distance = 0;
        EXPECT_EQ(strikes(), c.damage) << "record " << c.record << " hp " << c.hp;
        std::vector<Draw> expected;
        // The wandering grunt's form stands ten pixels taller.
        int y2 = c.record == ENEMY_WANDERING_GRUNT ? 428 : 418;
        if (c.damage && c.picture) expected.push_back({c.picture, 180, 278, 300, y2});
        if (c.damage) expected.push_back(SPARK);
        EXPECT_EQ(pictures(), expected) << "record " << c.record;
        EXPECT_EQ(soundFiles().size(), c.damage ? 1u : 0u) << "record " << c.record;
    }
}

// Records 1 to 10 reach along the hero's row; the wandering grunt needs his
// cell; a roll other than 1, or another area, strikes nothing.
TEST_F(AttackTest, ReachAndRoll) {
    struct Case {
        const char* name;
        int record;
        int rowsSouth, colsEast;
        int8_t roll;
        bool otherArea;
        int damage;
    };
    const Case cases[] = {
        {"record on the row, beside him", 5, 0, 2, 1, false, 50},
        {"record one row south", 5, 1, 0, 1, false, 0},
        {"roll 0", 5, 0, 0, 0, false, 0},
        {"roll 2", 5, 0, 0, 2, false, 0},
        {"another area", 5, 0, 0, 1, true, 0},
        {"grunt beside him", 11, 0, 1, 1, false, 0},
        {"grunt on his cell", 11, 0, 0, 1, false, 50},
    };
    for (const Case& c : cases) {
        reset();
        put(c.record, c.rowsSouth, 100, c.roll);
        w().enemies[c.record].col = static_cast<int8_t>(50 + c.colsEast);
        if (c.otherArea) w().enemies[c.record].area = Area::LowerHallWest;
        EXPECT_EQ(strikes(), c.damage) << c.name;
    }
}

// The grunt's attack picture stands at the distance the update pass left.
TEST_F(AttackTest, GruntAttackPictureAtItsStoredDistance) {
    put(ENEMY_WANDERING_GRUNT, 0);
    w().enemies[ENEMY_WANDERING_GRUNT].distance = 2;
    EXPECT_EQ(strikes(), 50);
    EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgGruntAttack), 188, 269, 292, 403}, SPARK}));
}

TEST_F(AttackTest, BossAttacksByRow) {
    struct Case {
        const char* name;
        int rowsSouth;
        int damage;
        std::vector<Draw> pictures;
        std::vector<std::string> sounds;
        bool holds;
    };
    const Draw claw{imageName(imgBossClaw), 60, 150, 420, 450};
    const Draw fire{imageName(imgBossFire), 64, 145, 416, 437};
    const Draw tornado{imageName(imgBossTornado), 68, 141, 572, 475};
    const Draw special{imageName(imgBossSpecial), 0, 0, 480, 480};
    const Case cases[] = {
        {"claw on his row", 0, 200, {claw, SPARK}, {"ゼウスクロウ.wav"}, false},
        {"fire and special one row south", 1, 30, {fire, SPARK, special, SPARK}, {"チェンジファイア.wav", "必殺.wav"}, true},
        {"tornado and special two rows south", 2, 30, {tornado, SPARK, special, SPARK},
         {"ゼウストルネード.wav", "必殺.wav"}, true},
        {"special alone further south", 5, 10, {special, SPARK}, {"必殺.wav"}, true},
        {"nothing north of him", -1, 0, {}, {}, false},
    };
    for (const Case& c : cases) {
        reset();
        put(ENEMY_BOSS, c.rowsSouth);
        EXPECT_EQ(strikes(), c.damage) << c.name;
        EXPECT_EQ(pictures(), c.pictures) << c.name;
        EXPECT_EQ(soundFiles(), c.sounds) << c.name;
        EXPECT_EQ(w().player.moveLockTimer, c.holds ? 10 : 0) << c.name;
        EXPECT_EQ(w().tech.techniqueCooldown, c.holds ? 10 : 0) << c.name;
    }
}

// Once a roll has started the fire it strikes again, roll or not, while the
// boss stays one row south, and when it comes back within four frames.
TEST_F(AttackTest, FireAndTornadoRepeatOnTheirTimers) {
    struct Case {
        const char* name;
        int rowsSouth;
        int framesAway;
        bool strikesAgain;
    };
    const Case cases[] = {
        {"fire, back after 3 frames", 1, 3, true},    {"fire, back after 4 frames", 1, 4, false},
        {"tornado, back after 8 frames", 2, 8, true}, {"tornado, back after 9 frames", 2, 9, false},
    };
    for (const Case& c : cases) {
        reset();
        put(ENEMY_BOSS, c.rowsSouth);
        EXPECT_EQ(strikes(), 30) << c.name;
        boss().attackRoll = 0;
        EXPECT_EQ(strikes(), 20) << c.name;  // stays: no roll needed
        for (int f = 0; f < c.framesAway; ++f) {
            put(ENEMY_BOSS, 6, 100, 0);
            EXPECT_EQ(strikes(), 0) << c.name;
        }
        put(ENEMY_BOSS, c.rowsSouth, 100, 0);
        EXPECT_EQ(strikes(), c.strikesAgain ? 20 : 0) << c.name;
    }
}

// While Change Water blocks the strikes, the timers still run down.
TEST_F(AttackTest, TimersCountDownWhileAttacksAreBlocked) {
    put(ENEMY_BOSS, 1);
    w().tech.enemyAttacksBlocked = 1;
    w().bossAttack.bossFireTimer = 5;
    w().bossAttack.bossTornadoTimer = 10;
    for (int f = 0; f < 3; ++f) EXPECT_EQ(strikes(), 0);
    EXPECT_EQ(w().bossAttack.bossFireTimer, 2);
    EXPECT_EQ(w().bossAttack.bossTornadoTimer, 7);
    EXPECT_TRUE(pictures().empty());
    EXPECT_TRUE(soundFiles().empty());
    for (int f = 0; f < 10; ++f) strikes();
    EXPECT_EQ(w().bossAttack.bossFireTimer, 0);
    EXPECT_EQ(w().bossAttack.bossTornadoTimer, 0);
}

// The repeat acts in every frame that began with the boss standing: in the
// frame a technique fells it (5 HP, the laser's 20) its fire and tornado
// strike once more, as every enemy's attacks do in the frame it falls; a
// fallen boss does not go on burning the hero beside it. A roll, taken while
// it stood, strikes in its fall frame as well.
TEST_F(AttackTest, BossRepeatActsInTheFrameItFallsAndNeverAfter) {
    struct Case {
        const char* name;
        int rowsSouth;
        bool stoodAtFrameHead;
        int hpAtStrikes;
        int8_t roll;
        int lost;
    } cases[] = {
        {"fire, standing all frame (50 HP, laser)", 1, true, 30, 0, 20},
        {"fire, felled this frame (5 HP, laser)", 1, true, -15, 0, 20},
        {"fire, fallen in an earlier frame", 1, false, 0, 0, 0},
        {"fire and special by a roll, fallen earlier", 1, false, 0, 1, 30},
        {"tornado, felled this frame", 2, true, -15, 0, 20},
        {"tornado, fallen in an earlier frame", 2, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        reset();
        put(ENEMY_BOSS, c.rowsSouth, c.hpAtStrikes, c.roll);
        w().bossAttack.bossFireTimer = 3;
        w().bossAttack.bossTornadoTimer = 6;
        EXPECT_EQ(strikes(c.stoodAtFrameHead), c.lost) << c.name;
        EXPECT_EQ(w().bossAttack.bossFireTimer, c.lost != 0 && c.rowsSouth == 1 ? 5 : 2) << c.name;
    }
    // After the fall frame the repeat is over, though the timer runs on.
    reset();
    put(ENEMY_BOSS, 1, -15, 0);
    w().bossAttack.bossFireTimer = 3;
    EXPECT_EQ(strikes(true), 20);
    EXPECT_EQ(strikes(), 0);
    EXPECT_EQ(w().bossAttack.bossFireTimer, 4);
}

TEST_F(AttackTest, SmallFryOnTheHerosLine) {
    SmallFry& s = w().smallFry;
    w().game.smallFryCount = 2000;
    for (int i = 0; i < 2000; ++i) s.attackRoll[i] = 0;
    auto fry = [&](int i, int row, int col, int hp) {
        s.row[i] = static_cast<int8_t>(row);
        s.col[i] = static_cast<int8_t>(col);
        s.area[i] = static_cast<int8_t>(areaOfCell(row, col).area);
        s.hp[i] = hp;
        s.attackRoll[i] = 1;
    };
    for (int i = 0; i < 9; ++i) fry(i, 85, 50, 50);
    fry(1500, 85, 50, 0);   // far up the slots, at 0 hit points: strikes
    fry(1501, 85, 50, -1);  // below 0: does not
    fry(1502, 84, 50, 50);  // ahead, not on his line
    fry(1503, 85, 49, 50);  // on his row in the next strip: another area
    EXPECT_EQ(strikes(), 50);
    EXPECT_EQ(soundFiles().size(), 10u);
    EXPECT_EQ(pictures(), std::vector<Draw>(10, SPARK));
}

TEST_F(AttackTest, ClearsTheDodgeAndPoseFlags) {
    w().player.sidestepThisFrame = 1;
    w().tech.attackPoseShown = 1;
    strikes();
    EXPECT_EQ(w().player.sidestepThisFrame, 0);
    EXPECT_EQ(w().tech.attackPoseShown, 0);
}

}  // namespace
