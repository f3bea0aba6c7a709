// The shared picture forms against rectangles worked out by hand for the
// places the game draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "forms/picture_forms.h"

// Lets gtest print a failing ViewRect as its four corners, x1, y1, x2, y2, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ViewRect& r) {
    return out << '(' << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ')';
}

namespace {

// One row of the table: its name becomes the test's suffix, and form is called inside that test
// and must give exactly expected.
struct FormCase {
    const char* name;
    std::function<ViewRect()> form;
    ViewRect expected;
};

// Short aliases keep the side-column and neighbour rows of the table on one line each.
constexpr ViewSide L = ViewSide::Left;
constexpr ViewSide R = ViewSide::Right;

// Worked numbers: recordForm(3) gives y 264..380 while ballForm(3) gives 265..381, the one-pixel
// split between the floating and integer forms. The neighbour strip at level sits 397 pixels to
// either side (180 - 397 = -217, 300 + 397 = 697), and the side ball at level sits 185 pixels out
// (180 - 185 = -5, 300 + 185 = 485).
const FormCase FORM_CASES[] = {
    // Front views in floating point.
    {"RecordLevelWithTheHero", [] { return recordForm(0); }, {180, 278, 300, 418}},
    {"RecordThreeRowsSouth", [] { return recordForm(3); }, {192, 264, 288, 380}},
    {"PickUpSeenFromTheNearEnd", [] { return recordForm(9); }, {216, 237, 264, 305}},
    {"BossOnTheHerosCell", [] { return bossForm(0); }, {60, 150, 420, 450}},
    {"BossFireOneRowSouth", [] { return bossForm(1); }, {64, 145, 416, 437}},
    {"BossTornadoTwoRowsSouth", [] { return frontForm(BOSS_TORNADO_BASE, 2); }, {68, 141, 572, 475}},
    // Front views in integers: the half of 25d / 2 is dropped, not truncated per corner.
    {"BallOnTheHerosCell", [] { return ballForm(0); }, {180, 278, 300, 418}},
    {"BallThreeAhead", [] { return ballForm(3); }, {192, 265, 288, 381}},
    {"GruntOnTheHerosCell", [] { return gruntForm(0); }, {180, 278, 300, 428}},
    {"GruntThreeAhead", [] { return gruntForm(3); }, {192, 265, 288, 391}},
    {"CentreStoneOneAhead", [] { return centreStoneForm(1); }, {144, 194, 336, 386}},
    // Side columns.
    {"SideBallLevelLeft", [] { return sideBallForm(0, L); }, {-5, 278, 115, 418}},
    {"SideBallLevelRight", [] { return sideBallForm(0, R); }, {365, 278, 485, 418}},
    {"SideBallNineAwayLeft", [] { return sideBallForm(9, L); }, {166, 238, 214, 306}},
    {"SideBallNineAwayRight", [] { return sideBallForm(9, R); }, {266, 238, 314, 306}},
    {"SideStoneTwoAwayLeft", [] { return sideStoneForm(2, L); }, {-17, 189, 157, 373}},
    {"SideStoneTwoAwayRight", [] { return sideStoneForm(2, R); }, {323, 189, 497, 373}},
    // Neighbouring hall strips.
    {"NeighbourRecordFiveSouthRight", [] { return neighbourForm(FRONT_BASE, 5, R); }, {410, 255, 490, 355}},
    {"NeighbourRecordNineSouthLeft", [] { return neighbourForm(FRONT_BASE, 9, L); }, {156, 237, 204, 305}},
    {"NeighbourRecordNineSouthRight", [] { return neighbourForm(FRONT_BASE, 9, R); }, {276, 237, 324, 305}},
    {"NeighbourRecordLevelLeftTruncatesTowardZero", [] { return neighbourForm(FRONT_BASE, 0, L); },
     {-217, 278, -97, 418}},
    {"NeighbourRecordLevelRight", [] { return neighbourForm(FRONT_BASE, 0, R); }, {577, 278, 697, 418}},
    {"NeighbourBossOneSouthLeft", [] { return neighbourForm(BOSS_BASE, 1, L); }, {-296, 145, 56, 437}},
    {"NeighbourBossOneSouthRight", [] { return neighbourForm(BOSS_BASE, 1, R); }, {424, 145, 776, 437}},
    // Hit sparks.
    {"DepthSparkOnTheHerosCell", [] { return depthSparkRect(0, 180, 300); }, {180, 278, 300, 418}},
    {"DepthSparkTwoAhead", [] { return depthSparkRect(2, 130, 300); }, {146, 260, 284, 368}},
    {"PerspectiveSparkOnTheHerosRow", [] { return perspectiveSparkRect(50, 50, 0); }, {230, 285, 350, 405}},
    {"PerspectiveSparkOneRowBeyondShifted", [] { return perspectiveSparkRect(50, 51, 50); }, {292, 286, 387, 381}},
    {"PerspectiveSparkOneRowBeyondLeft", [] { return perspectiveSparkRect(50, 51, -50); }, {192, 286, 287, 381}},
};

// Empty fixture; each instance's parameter is one FormCase from the table.
class PictureForms : public ::testing::TestWithParam<FormCase> {};

// Compares whole rectangles, so one wrong corner fails the case and the printer above shows all
// four.
TEST_P(PictureForms, GiveTheRectangle) { EXPECT_EQ(GetParam().form(), GetParam().expected); }

// The generated names come from the table's names, which gtest requires to be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PictureForms, ::testing::ValuesIn(FORM_CASES),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(PictureForms, TruncationIsTowardZeroAndSaturates) {
    // Toward zero, not down: -31.875 gives -31, where flooring would give -32.
    EXPECT_EQ(truncToPixel(-31.875), -31);
    EXPECT_EQ(truncToPixel(-0.3125), 0);
    EXPECT_EQ(truncToPixel(93.125), 93);
    // Values beyond the int range clamp to its ends instead of being undefined casts, and NaN
    // gives 0.
    EXPECT_EQ(truncToPixel(1e300), INT32_MAX);
    EXPECT_EQ(truncToPixel(-1e300), INT32_MIN);
    EXPECT_EQ(truncToPixel(std::nan("")), 0);
}

// A distance from a hand-made state must not overflow the integer forms.
TEST(PictureForms, HugeDistancesSaturate) {
    // A huge distance pins corners at the int limits rather than wrapping, here x1 at the top and
    // y2 at the bottom.
    const ViewRect r = ballForm(INT32_MAX);
    EXPECT_EQ(r.x1, INT32_MAX);
    EXPECT_EQ(r.y2, INT32_MIN);
    // Even the most negative distance saturates, pushing a right-side x1 to INT32_MAX.
    EXPECT_EQ(sideStoneForm(INT32_MIN, ViewSide::Right).x1, INT32_MAX);
    EXPECT_EQ(depthSparkRect(INT32_MAX, 0, 0).y2, INT32_MIN);
}

}  // namespace
