// Techniques 16 to 19 move every awake target in front of the hero by one
// cell and stun it for a moment: 16 away from the hero, 17 toward him, 18
// and 19 sideways. They are four move blocks, one per moved coordinate and
// sign; which number a block answers to depends on the axis of the area.
#include <cstdint>
#include <limits>

#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr ViewRect CAST_RECT{180, 325, 300, 480};
constexpr int8_t PUSH_FREEZE = 2;  // the target skips its next action
// A target moves only while the hero has this much MP left after the cost,
// for the blocks that ask it.
constexpr int32_t MP_LEFT_TO_MOVE = 10;

enum class Coordinate : uint8_t { Row, Col };
enum class MpTest : uint8_t { None, EveryTarget, SmallFryOnly };

struct MoveBlock {
    Technique::Number vertical;    // the number it answers to in a vertical area
    Technique::Number horizontal;  // ... in a horizontal area
    Coordinate moves;
    int stepFacingNorthOrEast;     // facing south or west moves the other way
    MpTest mpTest;
};

// Rows grow toward facing 2 in a vertical area, columns toward facing 1 in a
// horizontal one; so 16 and 17 move along the corridor in both, and 18 and 19
// to the hero's right and left in a vertical area but his left and right in
// a horizontal one.
const MoveBlock MOVE_BLOCKS[] = {
    {Technique::Repel, Technique::TurnRight, Coordinate::Row, -1, MpTest::EveryTarget},
    {Technique::Attract, Technique::TurnLeft, Coordinate::Row, +1, MpTest::None},
    {Technique::TurnRight, Technique::Repel, Coordinate::Col, +1, MpTest::SmallFryOnly},
    {Technique::TurnLeft, Technique::Attract, Coordinate::Col, -1, MpTest::None},
};

// The number this block answers to in the hero's area; nullopt off both axes.
std::optional<Technique::Number> numberInThisArea(const GameWorld& w, const MoveBlock& b) {
    if (w.player.playerAxis == AXIS_VERTICAL) return b.vertical;
    if (w.player.playerAxis == AXIS_HORIZONTAL) return b.horizontal;
    return std::nullopt;
}

// One cell along the block's coordinate. The map is not asked: the target
// may land on a wall or out of its area, and the frame's end sorts that out.
// At the edge of the 8-bit range it stays rather than wrap round.
void moveOne(const MoveBlock& b, int step, int8_t& row, int8_t& col, int8_t& freeze) {
    int8_t& c = b.moves == Coordinate::Row ? row : col;
    const int moved = c + step;
    if (moved >= std::numeric_limits<int8_t>::min() && moved <= std::numeric_limits<int8_t>::max())
        c = static_cast<int8_t>(moved);
    freeze = PUSH_FREEZE;
}

void runBlock(GameWorld& w, const MoveBlock& b) {
    const auto t = numberInThisArea(w, b);
    if (!t || !castGatePasses(w, *t)) return;
    openCast(w, *t, imgHeroStand, CAST_RECT, sfxMagic);
    const int step = w.player.playerFacing == FACING_NORTH_OR_EAST ? b.stepFacingNorthOrEast
                                                                   : -b.stepFacingNorthOrEast;
    // Moving costs nothing, so the MP left is the same for every target.
    const bool mpLeft = w.game.mp >= MP_LEFT_TO_MOVE;
    if (b.mpTest == MpTest::None || mpLeft) {
        SmallFry& f = w.smallFry;
        forEachSmallFryTarget(w, TargetTest::InFront,
                              [&](int slot) { moveOne(b, step, f.row[slot], f.col[slot], f.freezeTimer[slot]); });
    }
    // In front counts the hero's own cell. Records are tested like small-fry
    // here, by column in a horizontal area.
    if (b.mpTest != MpTest::EveryTarget || mpLeft) {
        forEachRecordTarget(w, TargetTest::InArea, [&](int record) {
            EnemyRecord& e = w.enemies[record];
            if (aheadOfHero(w.player, e.row, e.col)) moveOne(b, step, e.row, e.col, e.freezeTimer);
        });
    }
}

}  // namespace

// One picture and one sound per cast however many move; no damage, no spark.
// The blocks answer to different numbers, so at most one acts in a frame.
void handlePushBlocks(GameWorld& w) {
    for (const MoveBlock& b : MOVE_BLOCKS) runBlock(w, b);
}
