/*
 * Checks the corridor drawing against exact lists of draws. Each ViewCase sets the hero's area,
 * facing and depth on the fixture's world, calls drawCorridorView, and compares the recorded draws
 * in order. The pick-up tests run takePickUp before the drawing, as the play frame does, and read
 * the taken and learned flags through member pointers, so one test body serves every spur. Two
 * plain tests check how side rectangles are truncated and that AREA_VIEWS describes every side
 * picture the same way from both facings. The last test drives playFrame with a held key to show
 * that the frame of the turn already takes the pick-up.
 */
#include "game/pick_ups.h"
#include "view/corridor_tables.h"
#include "view/view.h"
#include "view/view_geometry.h"
#include "view_fixture.h"


namespace {

// These are the backdrop file names. The cases use BG for corridors and spurs, and BG_HALL,
// BG_HALL_RIGHT and BG_HALL_LEFT for the hall areas: 1 and 19, 2 and 21, and 3.
const char* const BG = "バトルn0.jpg";
const char* const BG_HALL = "バトルn1.jpg";
const char* const BG_HALL_RIGHT = "バトルn2.jpg";
const char* const BG_HALL_LEFT = "バトルn3.jpg";
const char* const CHOICE = "選択.jpg";
const char* const DOOR = "トビラ1.jpg";
const char* const PIPE = "パイプ.jpg";

// The what text is printed only when a check fails. An empty expected list means nothing is drawn
// at all, not even the backdrop.
struct ViewCase {
    const char* what;
    int area;
    int facing;
    float depth;
    std::vector<Draw> expected;
};

// Readable, stable test names (the default prints the case's raw bytes,
// pointers included, so the names change from build to build).
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << "area" << c.area << "_facing" << c.facing << "_depth" << c.depth;
}

// The backdrop fills one fixed rectangle, and every case that draws anything starts with it.
Draw bg(const char* img) { return {img, 10, 10, 470, 470}; }

class CorridorViewTest : public ViewTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CorridorViewTest, DrawsTheAreaViewInOrder) {
    const ViewCase& c = GetParam();
    // The player fields are int8_t, so the area and facing are narrowed here. The values -1 and 22
    // still fit, which lets the out-of-range cases reach the drawing code unchanged.
    w().player.playerArea = static_cast<int8_t>(c.area);
    w().player.playerFacing = static_cast<int8_t>(c.facing);
    w().player.playerDepth = c.depth;
    drawCorridorView(w());
    EXPECT_EQ(draws(), c.expected) << c.what;
}

// The cases for area 16 show that the door beside the hero is drawn at depth 0 and 0.5 but is gone
// at depth 1. The last four cases show that area -1 or 22, or facing 0 or 3, draws nothing.
const ViewCase VIEW_CASES[] = {
    {"start corridor, start depth", 0, 1, 0.0f, {bg(BG), {"バトル壁n1z3.jpg", 200, 200, 280, 280}}},
    {"start corridor turned, at the far end", 0, 2, 9.0f, {bg(BG), {"バトル壁n0z2.jpg", 98, 98, 381, 381}}},
    {"lower hall middle, half depth truncates toward zero", 1, 1, 4.5f,
     {bg(BG_HALL), {"バトル壁n1z1.jpg", -31, 149, 511, 330}}},
    {"lower hall west, hall to the right", 2, 1, 9.0f,
     {bg(BG_HALL_RIGHT), {"バトル壁n1z1.jpg", 98, 98, 753, 381}}},
    {"lower hall east, hall to the left", 3, 1, 2.0f,
     {bg(BG_HALL_LEFT), {"バトル壁n1z1.jpg", -37, 177, 302, 302}}},
    {"upper hall east turned", 21, 2, 0.0f, {bg(BG_HALL_RIGHT), {"バトル壁n1z2.jpg", 200, 200, 450, 280}}},
    {"upper hall middle", 19, 1, 0.0f, {bg(BG_HALL), {CHOICE, 120, 200, 360, 280}}},
    {"pipe corridor, all six side pictures", 4, 1, 0.0f,
     {bg(BG),
      {CHOICE, 200, 200, 280, 280},
      {DOOR, 160, 160, 200, 320},
      {PIPE, 58, 58, 132, 421},
      {PIPE, 320, 160, 280, 320},
      {PIPE, 370, 109, 313, 370},
      {PIPE, 421, 58, 347, 421},
      {PIPE, 471, 8, 381, 471}}},
    {"pipe corridor turned, one cell in: the door and the nearest pipe are gone", 4, 2, 1.0f,
     {bg(BG),
      {"バトル壁n1z3.jpg", 188, 188, 291, 291},
      {PIPE, 387, 92, 325, 387},
      {PIPE, 143, 143, 188, 336},
      {PIPE, 92, 92, 155, 387},
      {PIPE, 41, 41, 121, 438}}},
    {"door on the right, half a step in", 5, 1, 0.5f,
     {bg(BG), {"バトル壁n22z1R.jpg", 194, 194, 285, 285}, {DOOR, 379, 100, 319, 379}}},
    {"door on the hero's own cell", 16, 1, 0.0f,
     {bg(BG), {"バトル壁n23z1R.jpg", 200, 200, 280, 280}, {DOOR, 8, 8, 98, 471}}},
    {"door half a cell behind", 16, 1, 0.5f,
     {bg(BG), {"バトル壁n23z1R.jpg", 194, 194, 285, 285}, {DOOR, 0, 0, 93, 480}}},
    {"door one cell behind is gone", 16, 1, 1.0f, {bg(BG), {"バトル壁n23z1R.jpg", 188, 188, 291, 291}}},
    {"door end with two doors", 9, 2, 0.0f,
     {bg(BG), {"バトル壁n22z1.jpg", 200, 200, 280, 280}, {DOOR, 455, 25, 370, 455}, {DOOR, 25, 25, 110, 455}}},
    {"door end turned", 12, 2, 0.0f,
     {bg(BG), {"バトル壁n0z1.jpg", 200, 200, 280, 280}, {DOOR, 455, 25, 370, 455}, {DOOR, 8, 8, 98, 471}}},
    {"ornament spur from its far side", 6, 2, 0.0f,
     {bg(BG), {CHOICE, 200, 200, 280, 280}, {"置物1.jpg", 216, 237, 264, 305}}},
    {"ornament spur half a cell before the end", 6, 2, 8.5f,
     {bg(BG), {CHOICE, 104, 104, 375, 375}, {"置物1.jpg", 182, 275, 298, 411}}},
    {"west link spur with its door", 8, 2, 0.0f,
     {bg(BG), {CHOICE, 200, 200, 280, 280}, {DOOR, 143, 143, 188, 336}, {"置物2.jpg", 216, 237, 264, 305}}},
    {"ornament spur facing away: no pick-up", 6, 1, 9.0f, {bg(BG), {"バトル壁n22z1.jpg", 98, 98, 381, 381}}},
    {"no area", -1, 1, 0.0f, {}},
    {"area past the table", 22, 1, 0.0f, {}},
    {"facing 0", 0, 0, 0.0f, {}},
    {"facing 3", 0, 3, 0.0f, {}},
};

INSTANTIATE_TEST_SUITE_P(Views, CorridorViewTest, ::testing::ValuesIn(VIEW_CASES));

// Member pointers let one test check the flags of any pick-up. learnedFlag is null for the key
// case, and the test then expects both learned flags to stay 0.
struct PickUpCase {
    int area;
    const char* image;
    const char* taken;
    uint8_t GameState::*takenFlag;
    uint8_t GameState::*learnedFlag;
};

// Each instance is named by its area alone, which is unique among the three cases.
void PrintTo(const PickUpCase& c, std::ostream* os) { *os << "area" << c.area; }

// The world's pick-up rule and the corridor drawing, as the play frame runs them.
void takePickUpAndDraw(GameWorld& g) {
    // takePickUp runs before the drawing, so the frame that reaches the far end already shows the
    // taken picture.
    takePickUp(g);
    drawCorridorView(g);
}

class PickUpTest : public ViewTest, public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(PickUpTest, TakenTheFrameTheHeroReachesTheFarEnd) {
    const PickUpCase& c = GetParam();
    w().player.playerArea = static_cast<int8_t>(c.area);
    w().player.playerFacing = FACING_SOUTH_OR_WEST;
    // Depth 8.5 is half a cell short of the far end at 9, so nothing is taken yet. clearTrace then
    // drops this frame's draws, so the next checks see only the frame that follows.
    w().player.playerDepth = 8.5f;
    takePickUpAndDraw(w());
    EXPECT_EQ(w().game.*c.takenFlag, 0);
    clearTrace();

    w().player.playerDepth = 9.0f;
    takePickUpAndDraw(w());
    EXPECT_EQ(w().game.*c.takenFlag, 1);
    // The learned flag is read only when the case has one. Together with the sum below, this
    // checks that exactly the matching skill was learned and no other.
    const uint8_t learned = c.learnedFlag ? w().game.*c.learnedFlag : 0;
    EXPECT_EQ(learned, c.learnedFlag ? 1 : 0);
    EXPECT_EQ(w().game.lifeDrainLearned + w().game.drainSwordLearned, c.learnedFlag ? 1 : 0);
    std::vector<Draw> d = draws();
    ASSERT_GE(d.size(), 2u);
    // The pick-up picture and its taken overlay are the last two draws, in that order. At depth 0
    // the same pair is drawn at the smaller, farther rectangle.
    EXPECT_EQ(d[d.size() - 2], (Draw{c.image, 180, 278, 300, 418}));
    EXPECT_EQ(d.back(), (Draw{c.taken, 180, 278, 300, 418}));

    // Once taken, both pictures stay, from any depth.
    clearTrace();
    w().player.playerDepth = 0.0f;
    takePickUpAndDraw(w());
    d = draws();
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(d[d.size() - 2], (Draw{c.image, 216, 237, 264, 305}));
    EXPECT_EQ(d.back(), (Draw{c.taken, 216, 237, 264, 305}));
}

INSTANTIATE_TEST_SUITE_P(
    PickUps, PickUpTest,
    ::testing::Values(PickUpCase{6, "置物1.jpg", "置物1ｃ.jpg", &GameState::ornament1Taken, &GameState::lifeDrainLearned},
                      PickUpCase{8, "置物2.jpg", "置物2ｃ.jpg", &GameState::ornament2Taken, &GameState::drainSwordLearned},
                      PickUpCase{14, "鍵１.jpg", "鍵１c.jpg", &GameState::key1Taken, nullptr}));

// The world is shared across the loop, so the sums below prove that no spur set any flag at its
// far end while facing north or east.
TEST_F(ViewTest, FacingOneAtTheFarEndOfASpurTakesNothing) {
    for (int area : {6, 8, 14}) {
        w().player.playerArea = static_cast<int8_t>(area);
        w().player.playerFacing = FACING_NORTH_OR_EAST;
        w().player.playerDepth = 9.0f;
        takePickUpAndDraw(w());
    }
    EXPECT_EQ(w().game.ornament1Taken + w().game.ornament2Taken + w().game.key1Taken, 0);
    EXPECT_EQ(w().game.lifeDrainLearned + w().game.drainSwordLearned, 0);
}

TEST(ViewGeometry, SideFormsTruncateTowardZero) {
    // Depths 0.5 and 9.5 make the computed edges fractional. The expected rectangles hold those
    // values cut toward zero, so rounding instead would move an edge by one.
    EXPECT_EQ(formRect(ViewForm::SideLeft, 0.5, 9.5), (ViewRect{0, 0, 93, 480}));
    EXPECT_EQ(formRect(ViewForm::SideRight, 0.5, 9.5), (ViewRect{480, 0, 386, 480}));
}

// Every door and pipe keeps its cell and wall: a picture at f + n on one wall
// in one facing stands at f + 9 - n on the other wall in the other facing.
TEST(CorridorTables, TheTwoFacingsOfAnAreaAgree) {
    for (int a = 0; a < VIEW_AREA_COUNT; ++a) {
        const FacingView& one = AREA_VIEWS[a][0];
        const FacingView& two = AREA_VIEWS[a][1];
        ASSERT_EQ(one.sideCount, two.sideCount) << "area " << a;
        for (int i = 0; i < one.sideCount; ++i) {
            const SidePicture& s = one.sides[i];
            const ViewForm other = s.form == ViewForm::SideLeft ? ViewForm::SideRight : ViewForm::SideLeft;
            // Counting matches, rather than stopping at the first one, also catches a table that
            // lists the mirrored picture twice. For example, a SideLeft picture at n = 2 needs
            // exactly one SideRight entry with the same image at n = 7.
            int matches = 0;
            for (int j = 0; j < two.sideCount; ++j)
                if (two.sides[j].image == s.image && two.sides[j].form == other && two.sides[j].n == 9 - s.n) ++matches;
            EXPECT_EQ(matches, 1) << "area " << a << " picture " << i;
        }
    }
}

}  // namespace

#include "app/play_frame.h"
#include "game/setup.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

// Turning about on the south end cell of the ornament spur puts the hero at
// depth 9 facing south: the play frame of the turn already takes the ornament.
TEST_F(ViewTest, PlayFrameOfTheTurnTakesThePickUp) {
    GameWorld& g = w();
    setUpGame(g);
    // setUpGame, followed by MODE_PLAYING and bgmStarted, puts the world straight into play on the
    // spur's end cell, facing north at depth 0.
    g.game.gameMode = MODE_PLAYING;
    g.game.bgmStarted = 1;
    g.player.playerRow = 80;
    g.player.playerCol = 47;
    g.player.playerArea = Area::OrnamentSpur;
    g.player.playerFacing = FACING_NORTH_OR_EAST;
    g.player.playerDepth = 0.0f;
    playFrame(g);  // the first frame rebuilds the map; nothing is taken facing north
    EXPECT_EQ(g.game.ornament1Taken, 0);
    EXPECT_EQ(g.player.playerDepth, 0.0f);

    clearTrace();
    // Down is held for this one frame only, which makes this frame the turn. It is released right
    // away so the held key reaches nothing that runs later.
    KitSetKeyHeld(KIT_KEY_DOWN, true);
    playFrame(g);
    KitSetKeyHeld(KIT_KEY_DOWN, false);
    EXPECT_EQ(g.player.playerFacing, FACING_SOUTH_OR_WEST);
    EXPECT_EQ(g.player.playerDepth, 9.0f);
    EXPECT_EQ(g.game.ornament1Taken, 1);
    EXPECT_EQ(g.game.lifeDrainLearned, 1);
    // Only this frame's draws remain after clearTrace. The third and fourth are the ornament and
    // its taken overlay, at the same far-end rectangle PickUpTest expects at depth 9.
    const std::vector<Draw> d = draws();
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(d[2], (Draw{"置物1.jpg", 180, 278, 300, 418}));
    EXPECT_EQ(d[3], (Draw{"置物1ｃ.jpg", 180, 278, 300, 418}));
}

}  // namespace
