/*
 * Checks the counter step and the readouts. drawCounterStep draws the KO count with a dark rim and
 * a KO label placed according to the count's digits, plus a debug line while left shift is held.
 * drawReadouts draws HP, MP and the view frame. The font size each call leaves behind carries over
 * into the next text, so the readouts are checked right after a counter step.
 */
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "view/readouts.h"
#include "view/view.h"
#include "view_fixture.h"

namespace {

long red() { return static_cast<long>(GetColor(255, 0, 0)); }
long white() { return static_cast<long>(GetColor(255, 255, 255)); }

TEST(KoLabel, FirstRowWhoseTestHoldsPlacesTheLabel) {
    struct Case {
        int32_t ko;
        // Each extra digit moves the label 40 px to the right, and the dark copy sits 10 px right
        // of the red one. Counts below 10, negative ones included, share the first row, and counts
        // of 100000 or more have no row.
        int blackX, redX;  // 0: no label
    };
    const Case cases[] = {
        {-5, 50, 40},    {0, 50, 40},     {9, 50, 40},       {10, 90, 80},     {99, 90, 80},
        {100, 130, 120}, {999, 130, 120}, {1000, 170, 160},  {9999, 170, 160}, {10000, 210, 200},
        {99999, 210, 200}, {100000, 0, 0}, {INT32_MAX, 0, 0},
    };
    for (const Case& c : cases) {
        const KoLabelRow* row = koLabelFor(c.ko);
        if (c.blackX == 0) {
            EXPECT_EQ(row, nullptr) << c.ko;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.ko;
        EXPECT_EQ(row->blackX, c.blackX) << c.ko;
        EXPECT_EQ(row->redX, c.redX) << c.ko;
    }
}

TEST_F(ViewTest, KoCounterHasADarkRimAndItsLabel) {
    w().game.koCount = 42;
    drawCounterStep(w());
    // Each piece is drawn dark first, then red 2 points smaller: the number at 72/70 and the label
    // at 23/21.
    EXPECT_EQ(texts(), (std::vector<Text>{{20, 380, "42", 0, 72},
                                          {20, 380, "42", red(), 70},
                                          {90, 440, "KO", 0, 23},
                                          {80, 440, "KO", red(), 21}}));
    for (const TraceCall& c : callsOf("DrawString")) EXPECT_EQ(c.get("face"), " Bookshelf Symbol 7");
    EXPECT_TRUE(draws().empty());
}

TEST_F(ViewTest, ReadoutsShowHpAndMpInTheLabelSizeThenTheFrame) {
    w().game.hp = 0;
    w().game.mp = 123;
    drawCounterStep(w());
    clearTrace();
    drawReadouts(w());
    // HP and MP use size 21, the size the red label left, and the face is switched for them.
    EXPECT_EQ(texts(), (std::vector<Text>{{480, 0, "HP0", white(), 21}, {560, 0, "MP123", white(), 21}}));
    for (const TraceCall& c : callsOf("DrawString")) EXPECT_EQ(c.get("face"), "ＭＳ ゴシック");
    // The frame is four 10 px strips along the edges of the 480×480 view.
    EXPECT_EQ(draws(), (std::vector<Draw>{{"枠.jpg", 0, 0, 480, 10},
                                          {"枠.jpg", 0, 0, 10, 480},
                                          {"枠.jpg", 470, 0, 480, 480},
                                          {"枠.jpg", 0, 470, 480, 480}}));
    // The next frame's text starts in the gothic face at size 20.
    clearTrace();
    DrawString(0, 0, "x", 0);
    ASSERT_EQ(callsOf("DrawString").size(), 1u);
    EXPECT_EQ(callsOf("DrawString")[0].num("size"), 20);
    EXPECT_EQ(callsOf("DrawString")[0].get("face"), "ＭＳ ゴシック");
}

TEST_F(ViewTest, CountOfAHundredThousandGetsNoLabelAndLeavesSize70) {
    w().game.koCount = 100000;
    drawCounterStep(w());
    // With no label, only the number and its rim are drawn, so the readouts then use 70, the size
    // the red number left.
    EXPECT_EQ(texts().size(), 2u);
    clearTrace();
    drawReadouts(w());
    EXPECT_EQ(texts()[0], (Text{480, 0, "HP1000", white(), 70}));
}

TEST_F(ViewTest, DebugLineWhileLeftShiftIsHeld) {
    w().enemies[ENEMY_WANDERING_GRUNT].distance = 3;
    w().player.playerRow = 74;
    w().player.playerArea = Area::PipeCorridor;
    SetFontSize(12);
    drawCounterStep(w());
    EXPECT_EQ(texts().size(), 4u);
    clearTrace();
    KitSetKeyHeld(KIT_KEY_LSHIFT, true);
    // The debug line uses the size set just before the call, 12, and is drawn before the counter.
    SetFontSize(12);
    drawCounterStep(w());
    ASSERT_EQ(texts().size(), 5u);
    EXPECT_EQ(texts()[0], (Text{380, 350, "3744", white(), 12}));
    EXPECT_EQ(callsOf("DrawString")[0].get("face"), "ＭＳ ゴシック");
}

}  // namespace
