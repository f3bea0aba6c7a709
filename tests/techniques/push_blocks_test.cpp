// Techniques 16 to 19: every awake target in front of the hero moves one
// cell, by the axis of the area and the facing.
#include <gtest/gtest.h>

#include "game/asset_tables.h"
#include "game/map.h"
#include "game/movement.h"
#include "handler_fixture.h"
#include "techniques/techniques.h"

namespace {

constexpr int FRY_IN_FRONT = 0, FRY_ON_HERO = 1, FRY_BEHIND = 2, FRY_ASLEEP = 3, FRY_ELSEWHERE = 4;
constexpr int RECORD_IN_FRONT = 5, RECORD_BEHIND = 6;

struct Spot {
    int row, col;
};

// The hero in a vertical area (area 0, column 50) or a horizontal one (area
// 5, row 70), and the cells two ahead and two behind him.
struct Stand {
    bool vertical;
    int8_t facing;
    Spot hero, ahead, behind, elsewhere;
};

Stand stand(bool vertical, int8_t facing) {
    const int sign = facing == FACING_NORTH_OR_EAST ? 1 : -1;
    if (vertical) return {true, facing, {95, 50}, {95 - 2 * sign, 50}, {95 + 2 * sign, 50}, {85, 50}};
    return {false, facing, {70, 45}, {70, 45 + 2 * sign}, {70, 45 - 2 * sign}, {70, 35}};
}

class PushBlockTest : public HandlerTest {
protected:
    void setUpStand(const Stand& s) {
        placeHero(s.hero.row, s.hero.col, s.facing, 0.0f);
        wakeSmallFry(FRY_IN_FRONT, s.ahead.row, s.ahead.col);
        wakeSmallFry(FRY_ON_HERO, s.hero.row, s.hero.col);
        wakeSmallFry(FRY_BEHIND, s.behind.row, s.behind.col);
        wakeSmallFry(FRY_ASLEEP, s.ahead.row, s.ahead.col);
        w().smallFry.asleep[FRY_ASLEEP] = 1;
        wakeSmallFry(FRY_ELSEWHERE, s.elsewhere.row, s.elsewhere.col);
        wakeRecord(RECORD_IN_FRONT, s.ahead.row, s.ahead.col);
        wakeRecord(RECORD_BEHIND, s.behind.row, s.behind.col);
        clearTrace();
    }
    Spot fry(int slot) const { return {gameWorld().smallFry.row[slot], gameWorld().smallFry.col[slot]}; }
    Spot record(int r) const { return {gameWorld().enemies[r].row, gameWorld().enemies[r].col}; }
};

void expectAt(Spot got, Spot want, const char* what) {
    EXPECT_EQ(got.row, want.row) << what;
    EXPECT_EQ(got.col, want.col) << what;
}

TEST_F(PushBlockTest, MovesWhatStandsInFrontByAxisFacingAndNumber) {
    struct Case {
        bool vertical;
        int8_t facing;
        int technique;
        int dRow, dCol;
    } cases[] = {
        // Vertical: rows grow toward facing 2.
        {true, FACING_NORTH_OR_EAST, Technique::Repel, -1, 0},
        {true, FACING_NORTH_OR_EAST, Technique::Attract, +1, 0},
        {true, FACING_NORTH_OR_EAST, Technique::TurnRight, 0, +1},
        {true, FACING_NORTH_OR_EAST, Technique::TurnLeft, 0, -1},
        {true, FACING_SOUTH_OR_WEST, Technique::Repel, +1, 0},
        {true, FACING_SOUTH_OR_WEST, Technique::Attract, -1, 0},
        {true, FACING_SOUTH_OR_WEST, Technique::TurnRight, 0, -1},
        {true, FACING_SOUTH_OR_WEST, Technique::TurnLeft, 0, +1},
        // Horizontal: columns grow toward facing 1; 18 goes to smaller rows.
        {false, FACING_NORTH_OR_EAST, Technique::Repel, 0, +1},
        {false, FACING_NORTH_OR_EAST, Technique::Attract, 0, -1},
        {false, FACING_NORTH_OR_EAST, Technique::TurnRight, -1, 0},
        {false, FACING_NORTH_OR_EAST, Technique::TurnLeft, +1, 0},
        {false, FACING_SOUTH_OR_WEST, Technique::Repel, 0, -1},
        {false, FACING_SOUTH_OR_WEST, Technique::Attract, 0, +1},
        {false, FACING_SOUTH_OR_WEST, Technique::TurnRight, +1, 0},
        {false, FACING_SOUTH_OR_WEST, Technique::TurnLeft, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << " facing "
                                        << int{c.facing} << " technique " << c.technique);
        const Stand s = stand(c.vertical, c.facing);
        GameWorld& g = w();
        g.game.mp = 100;
        g.tech.comboStep = 2;
        setUpStand(s);
        cast(c.technique);
        handlePushBlocks(g);
        expectAt(fry(FRY_IN_FRONT), {s.ahead.row + c.dRow, s.ahead.col + c.dCol}, "small-fry in front");
        expectAt(fry(FRY_ON_HERO), {s.hero.row + c.dRow, s.hero.col + c.dCol}, "small-fry on the hero's cell");
        expectAt(record(RECORD_IN_FRONT), {s.ahead.row + c.dRow, s.ahead.col + c.dCol}, "record in front");
        expectAt(fry(FRY_BEHIND), s.behind, "small-fry behind");
        expectAt(fry(FRY_ASLEEP), s.ahead, "small-fry asleep");
        expectAt(fry(FRY_ELSEWHERE), s.elsewhere, "small-fry of another area");
        expectAt(record(RECORD_BEHIND), s.behind, "record behind");
        EXPECT_EQ(g.smallFry.freezeTimer[FRY_IN_FRONT], 2);
        EXPECT_EQ(g.enemies[RECORD_IN_FRONT].freezeTimer, 2);
        EXPECT_EQ(g.smallFry.freezeTimer[FRY_BEHIND], 0);
        EXPECT_EQ(g.game.mp, 95);
        EXPECT_EQ(g.tech.comboStep, 0);
        EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgHeroStand), 180, 325, 300, 480}}));
        EXPECT_EQ(soundFiles(), std::vector<std::string>{oneShotFile(sfxMagic)});
    }
}

// 12 MP at the cast leaves 7 after its cost: the blocks that ask for 10 MP
// left move nothing of what they ask it for.
TEST_F(PushBlockTest, MpLeftAfterTheCostDecidesWhoMoves) {
    struct Case {
        int technique, mp;
        bool paid, fryMoves, recordMoves;
    } cases[] = {
        {Technique::Repel, 12, true, false, false},
        {Technique::Attract, 12, true, true, true},
        {Technique::TurnRight, 12, true, false, true},
        {Technique::TurnLeft, 12, true, true, true},
        {Technique::Repel, 15, true, true, true},
        {Technique::Attract, 4, false, false, false},
    };
    const Stand s = stand(true, FACING_NORTH_OR_EAST);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "technique " << c.technique << " at " << c.mp << " MP");
        w().game.mp = c.mp;
        setUpStand(s);
        cast(c.technique);
        handlePushBlocks(w());
        EXPECT_EQ(w().game.mp, c.paid ? c.mp - 5 : c.mp);
        EXPECT_EQ(w().smallFry.freezeTimer[FRY_IN_FRONT], c.fryMoves ? 2 : 0);
        EXPECT_EQ(w().enemies[RECORD_IN_FRONT].freezeTimer, c.recordMoves ? 2 : 0);
    }
}

TEST_F(PushBlockTest, TheLockRefusesThemAndOnlyTheAreasNumberActs) {
    const Stand s = stand(false, FACING_NORTH_OR_EAST);
    setUpStand(s);
    w().tech.channelLock = CHANNEL_WATER;
    cast(Technique::Repel);
    handlePushBlocks(w());
    EXPECT_EQ(w().game.mp, 500);
    expectAt(fry(FRY_IN_FRONT), s.ahead, "locked");
    // One cast moves one block's way only: in a horizontal area 16 is the
    // column block, and the row block that 16 names in a vertical area stays.
    w().tech.channelLock = CHANNEL_FREE;
    handlePushBlocks(w());
    expectAt(fry(FRY_IN_FRONT), {s.ahead.row, s.ahead.col + 1}, "one block");
    EXPECT_EQ(soundFiles().size(), 1u);
}

// The move does not ask the map. The frame's end puts a small-fry back from
// a wall; an enemy record stays where it was pushed.
TEST_F(PushBlockTest, PushedIntoTheWallSmallFryComeBackRecordsStay) {
    GameWorld& g = w();
    const Stand s = stand(true, FACING_NORTH_OR_EAST);
    setUpStand(s);
    takeFrameHead();
    cast(Technique::TurnRight);  // column + 1: rock beside the corridor
    handlePushBlocks(g);
    runAreaPassThree(g);
    confineActors(g);
    expectAt(fry(FRY_IN_FRONT), s.ahead, "small-fry put back");
    expectAt(record(RECORD_IN_FRONT), {s.ahead.row, s.ahead.col + 1}, "record stays on rock");
    EXPECT_EQ(g.enemies[RECORD_IN_FRONT].area, 0);
}

// Hand-made positions at the edge of the 8-bit range: the target stays there
// rather than wrap round to the other end.
TEST_F(PushBlockTest, TargetsAtTheEdgeOfTheRangeDoNotWrap) {
    GameWorld& g = w();
    placeHero(95, 50, FACING_NORTH_OR_EAST, 0.0f);
    wakeSmallFry(0, -128, 50);
    g.smallFry.area[0] = 0;  // a hand-made area: in front, same area
    wakeRecord(RECORD_IN_FRONT, -128, 50);
    g.enemies[RECORD_IN_FRONT].area = 0;
    cast(Technique::Repel);
    handlePushBlocks(g);
    EXPECT_EQ(g.smallFry.row[0], -128);
    EXPECT_EQ(g.enemies[RECORD_IN_FRONT].row, -128);
    EXPECT_EQ(g.smallFry.freezeTimer[0], 2);
    runAreaPassThree(g);
    confineActors(g);
}

}  // namespace
