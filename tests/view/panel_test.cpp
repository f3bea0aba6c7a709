/*
 * Checks the side panel at x 480 and beyond: the repeat timers that count down before drawing, the
 * background picture with its five raw-colour boxes, and the page content chosen by panelPage.
 * Non-positive pages -2..0 list found info entries in seven slots, pages 1..8 list three technique
 * blocks of eight lines each, and every other page value draws nothing. The page helpers
 * panelPageAfter, infoEntryAt and techniqueAt are tested directly, and every text in the panel
 * tables is checked for conversion to Shift-JIS through the same lookups that drawing uses.
 */
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/sjis.h"
#include "techniques/techniques.h"
#include "view/panel.h"
#include "view/panel_texts.h"
#include "view/view.h"
#include "view_fixture.h"

#include <cstring>

namespace {

// Text colour used by every panel line.
long white() { return static_cast<long>(GetColor(255, 255, 255)); }

TEST_F(ViewTest, RepeatTimersCountDownBeforeThePanelBackgroundDrawsItsBoxes) {
    // The timer goes 2, 1, 0 and then stays at 0. A timer that is already 0 is left alone.
    w().panel.editRepeatTimer = 2;
    w().panel.editStepTimer = 0;
    countDownEditorTimers(w());
    EXPECT_EQ(w().panel.editRepeatTimer, 1);
    EXPECT_EQ(w().panel.editStepTimer, 0);
    countDownEditorTimers(w());
    countDownEditorTimers(w());
    EXPECT_EQ(w().panel.editRepeatTimer, 0);

    clearTrace();
    drawPanelBackground(w());
    EXPECT_EQ(draws(), (std::vector<Draw>{{"メニュー.jpg", 480, 0, 640, 480}}));
    std::vector<TraceCall> boxes = callsOf("DrawBox");
    // The gaps between the boxes (40..72, 197..207, 332..342 and 467..470) leave the menu picture
    // showing.
    const int expected[5][4] = {{480, 0, 640, 40}, {480, 72, 640, 197}, {480, 207, 640, 332}, {480, 342, 640, 467},
                                {480, 470, 640, 480}};
    ASSERT_EQ(boxes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i].num("x1"), expected[i][0]);
        EXPECT_EQ(boxes[i].num("y1"), expected[i][1]);
        EXPECT_EQ(boxes[i].num("x2"), expected[i][2]);
        EXPECT_EQ(boxes[i].num("y2"), expected[i][3]);
        EXPECT_EQ(boxes[i].num("color"), 200);
    }
}

// The boxes and bars are raw pixel values: the same number in both screen
// formats, so a different colour on a 16-bit and a 32-bit screen.
TEST_F(ViewTest, RawPanelColoursAreWrittenUnchangedInBothPixelFormats) {
    uint32_t seen[2][2] = {};
    // Index 1 of seen is windowed mode (32-bit), index 0 is full screen (16-bit).
    for (int windowed : {1, 0}) {
        ChangeWindowMode(windowed);
        ASSERT_EQ(KitIsFullScreen(), windowed == 0);
        ClearDrawScreen();
        drawPanelBackground(w());
        EXPECT_EQ(KitPixelRaw(500, 20), 200);    // HP and MP box
        // x2 and y2 are exclusive: column 639 lies inside the box, while row 139 is already
        // outside the bar that starts at 120.
        EXPECT_EQ(KitPixelRaw(639, 100), 200);   // first technique box, last column
        EXPECT_EQ(KitPixelRaw(560, 475), 200);   // foot box
        EXPECT_NE(KitPixelRaw(500, 50), 200);    // the queue row shows the panel picture
        EXPECT_NE(KitPixelRaw(500, 468), 200);   // and so does the strip above the foot
        EXPECT_EQ(KitPixelRaw(479, 20), 0);      // nothing left of the panel
        w().panel.panelPage = 0;
        drawPanelPageContent(w());
        EXPECT_EQ(KitPixelRaw(600, 120), 999);
        EXPECT_EQ(KitPixelRaw(600, 138), 999);
        EXPECT_NE(KitPixelRaw(600, 139), 999);
        seen[windowed][0] = KitPixelRgb(500, 20);
        seen[windowed][1] = KitPixelRgb(600, 120);
    }
    // 32 bits: blue 200 and green 3, blue 231.
    EXPECT_EQ(seen[1][0], 0x0000C8u);
    EXPECT_EQ(seen[1][1], 0x0003E7u);
    // 16 bits (5-6-5): 200 is green 6/63, blue 8/31; 999 is green 31/63, blue 7/31.
    auto r = [](uint32_t rgb) { return (rgb >> 16) & 0xFF; };
    auto g = [](uint32_t rgb) { return (rgb >> 8) & 0xFF; };
    auto b = [](uint32_t rgb) { return rgb & 0xFF; };
    EXPECT_EQ(r(seen[0][0]), 0u);
    // The tolerances of 4 and 8 allow for the way 6-bit and 5-bit channels are scaled up to 8
    // bits.
    EXPECT_NEAR(g(seen[0][0]), 6 * 255 / 63, 4);
    EXPECT_NEAR(b(seen[0][0]), 8 * 255 / 31, 8);
    EXPECT_EQ(r(seen[0][1]), 0u);
    EXPECT_NEAR(g(seen[0][1]), 31 * 255 / 63, 4);
    EXPECT_NEAR(b(seen[0][1]), 7 * 255 / 31, 8);
    // Leaves the screen windowed for the tests that follow.
    ChangeWindowMode(1);
}

TEST_F(ViewTest, InfoPagesShowFoundEntriesInTheirOwnSlots) {
    w().panel.panelPage = 0;
    drawPanelPageContent(w());
    // The green picture reaches x 660, beyond the 640-pixel screen.
    EXPECT_EQ(draws(), (std::vector<Draw>{{"green.jpg", 480, 72, 660, 480}}));
    std::vector<TraceCall> bars = callsOf("DrawBox");
    ASSERT_EQ(bars.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bars[i].num("x1"), 480);
        // The six bars are spaced 60 px apart, starting at y 120.
        EXPECT_EQ(bars[i].num("y1"), 120 + 60 * i);
        EXPECT_EQ(bars[i].num("x2"), 660);
        EXPECT_EQ(bars[i].num("y2"), 139 + 60 * i);
        EXPECT_EQ(bars[i].num("color"), 999);
    }
    EXPECT_TRUE(texts().empty());

    clearTrace();
    w().game.infoFound[5] = 1;
    w().game.infoFound[6] = 1;
    w().game.infoFound[13] = 1;
    // infoFound must be exactly 1 for an entry to show.
    w().game.infoFound[2] = 2;  // only exactly 1 counts
    drawPanelPageContent(w());
    // Slot s of a page starts at y 80 + 60 * s, and each further line adds 15. Entry 5 is slot 4,
    // so it starts at 320. Entry 6 is slot 5, so it runs 380, 395, 410.
    EXPECT_EQ(texts(), (std::vector<Text>{{480, 320, "情報5：鍵を手に入れた", white(), 12},
                                          {480, 380, "情報6：エアショットと", white(), 12},
                                          {480, 395, "ロケットランチャーを連続", white(), 12},
                                          {480, 410, "で使うと強いよ", white(), 12}}));

    clearTrace();
    w().panel.panelPage = -1;
    drawPanelPageContent(w());
    // Page -1 holds entries 8..14, so entry 13 is slot 5, at y 380.
    EXPECT_EQ(texts(), (std::vector<Text>{{480, 380, "情報13：何もなかった", white(), 12}}));

    // The third page holds entries 15 to 21, which nothing finds.
    clearTrace();
    for (int k = 1; k <= INFO_COUNT; ++k) w().game.infoFound[k] = 1;
    w().panel.panelPage = -2;
    drawPanelPageContent(w());
    EXPECT_EQ(texts().size(), 7u);
    // Entry 21 is slot 6: 80 + 360 = 440.
    EXPECT_EQ(texts()[6], (Text{480, 440, "情報21：何もなかった", white(), 12}));
}

TEST_F(ViewTest, TechniquePagesShowTheirBlocksOnceLearned) {
    w().panel.panelPage = 1;
    drawPanelPageContent(w());
    std::vector<Text> t = texts();
    ASSERT_EQ(t.size(), 24u);
    EXPECT_EQ(t[0], (Text{480, 80, "１.ポロムソード", white(), 12}));
    EXPECT_EQ(t[7], (Text{480, 185, "攻撃できる", white(), 12}));
    EXPECT_EQ(t[8], (Text{480, 215, "2.ポロムレーザー", white(), 12}));
    EXPECT_EQ(t[14], (Text{480, 305, "", white(), 12}));  // blank lines are drawn too
    EXPECT_EQ(t[16], (Text{480, 350, "3.チェンジファイア", white(), 12}));

    // Page 3 before either pick-up: only technique 9, in the third block.
    clearTrace();
    w().panel.panelPage = 3;
    drawPanelPageContent(w());
    t = texts();
    // Page 3 holds techniques 7..9. Each pick-up set below adds one block of eight lines.
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0], (Text{480, 350, "9.ロケットランチャー", white(), 12}));
    w().game.lifeDrainLearned = 1;
    clearTrace();
    drawPanelPageContent(w());
    EXPECT_EQ(texts().size(), 16u);
    w().game.drainSwordLearned = 1;
    clearTrace();
    drawPanelPageContent(w());
    EXPECT_EQ(texts().size(), 24u);
    EXPECT_EQ(texts()[8], (Text{480, 215, "8.ドレインソード", white(), 12}));

    // The two lines set five pixels further left.
    clearTrace();
    w().panel.panelPage = 7;
    drawPanelPageContent(w());
    EXPECT_EQ(texts()[16 + 5], (Text{475, 425, "効果:敵は他エリアから", white(), 12}));
    clearTrace();
    w().panel.panelPage = 8;
    drawPanelPageContent(w());
    EXPECT_EQ(texts()[16 + 5], (Text{475, 425, "　EnterKeyで発動可能。", white(), 12}));
    EXPECT_EQ(texts()[16 + 4], (Text{480, 410, "効果:左上にセットした後", white(), 12}));
}

TEST_F(ViewTest, DrainBoxLineShowsTheNextBoxNumber) {
    w().panel.panelPage = 4;
    drawPanelPageContent(w());
    // Page 4 holds techniques 10..12.
    EXPECT_TRUE(texts().empty());  // all three blocks wait for Life Drain
    w().game.lifeDrainLearned = 1;
    for (int box : {0, 1}) {
        clearTrace();
        w().tech.nextDrainBox = static_cast<int8_t>(box);
        drawPanelPageContent(w());
        std::vector<Text> t = texts();
        ASSERT_EQ(t.size(), 24u);
        // The last line of the third block, at y 350 + 105 = 455, fills BOX%d with nextDrainBox.
        EXPECT_EQ(t[23], (Text{480, 455, "BOX" + std::to_string(box), white(), 12}));
        EXPECT_EQ(t[22], (Text{480, 440, "次にセットするBOXは", white(), 12}));
    }
}

// Every value of the signed 8-bit page, as W and Q walk it with its wrap:
// only -2..0 and 1..8 show a page.
TEST_F(ViewTest, EveryPageValueShowsItsPageOrNothing) {
    // Everything is unlocked so that every page in range shows all of its content.
    w().game.lifeDrainLearned = w().game.drainSwordLearned = 1;
    for (int k = 1; k <= INFO_COUNT; ++k) w().game.infoFound[k] = 1;
    int8_t page = 1;
    // 256 steps of +1 cover every int8_t value once. The walk passes 127 → -128 and comes back to
    // 1.
    for (int step = 0; step < 256; ++step) {
        clearTrace();
        w().panel.panelPage = page;
        drawPanelPageContent(w());
        const bool info = page >= -2 && page <= 0;
        const bool technique = page >= 1 && page <= 8;
        EXPECT_EQ(draws().size(), info ? 1u : 0u) << int(page);
        // Page 0 shows three lines more than -1 and -2 because some of its entries run to several
        // lines.
        EXPECT_EQ(texts().size(), info ? 7u + (page == 0 ? 3u : 0u) : technique ? 24u : 0u) << int(page);
        page = panelPageAfter(page, 1);
    }
    EXPECT_EQ(page, 1);
}

TEST(PanelPages, PageValueWrapsAsASignedByte) {
    EXPECT_EQ(panelPageAfter(127, 1), -128);
    EXPECT_EQ(panelPageAfter(-128, -1), 127);
    EXPECT_EQ(panelPageAfter(8, 1), 9);
    EXPECT_EQ(panelPageAfter(-1, -1), -2);
    // infoEntryAt gives 7 * (-page) + slot + 1 for pages -2..0 and slots 0..6, and 0 for anything
    // else.
    EXPECT_EQ(infoEntryAt(0, 0), 1);
    EXPECT_EQ(infoEntryAt(-2, 6), 21);
    EXPECT_EQ(infoEntryAt(-3, 0), 0);
    EXPECT_EQ(infoEntryAt(1, 0), 0);
    EXPECT_EQ(infoEntryAt(0, 7), 0);
    // techniqueAt gives 3 * (page - 1) + block + 1 for pages 1..8 and blocks 0..2, and 0 for
    // anything else. For example, (8, 2) gives 24.
    EXPECT_EQ(techniqueAt(1, 0), 1);
    EXPECT_EQ(techniqueAt(8, 2), 24);
    EXPECT_EQ(techniqueAt(9, 0), 0);
    EXPECT_EQ(techniqueAt(0, 0), 0);
    EXPECT_EQ(techniqueAt(1, 3), 0);
}

// Every text converts to Shift-JIS as it stands; the only format is BOX%d.
TEST(PanelTexts, AllTextsAreValidShiftJisAndOnlyOneIsAFormat) {
    for (int k = 1; k <= INFO_COUNT; ++k)
        for (int l = 0; l < INFO_LINES; ++l) {
            const char* s = INFO_ENTRIES[k - 1].lines[l];
            // An info entry can have fewer lines than INFO_LINES, and the unused lines are null.
            if (!s) continue;
            std::string sjis;
            EXPECT_TRUE(utf8ToSjisChecked(s, sjis)) << s;
            EXPECT_EQ(infoLineSjis(k, l), sjis);
            EXPECT_EQ(std::strchr(s, '%'), nullptr) << s;
        }
    for (int t = 1; t <= TECHNIQUE_BLOCK_COUNT; ++t)
        for (int l = 0; l < TECHNIQUE_LINES; ++l) {
            const char* s = TECHNIQUE_BLOCKS[t - 1].lines[l].text;
            std::string sjis;
            EXPECT_TRUE(utf8ToSjisChecked(s, sjis)) << s;
            EXPECT_EQ(techniqueLineSjis(t, l), sjis);
            // Every line but the drain-box one must be free of %, since that line is the only one
            // passed as a format.
            const bool isFormat = t == DRAIN_BOX_TECHNIQUE && l == DRAIN_BOX_LINE;
            EXPECT_EQ(std::strchr(s, '%') != nullptr, isFormat) << s;
        }
    EXPECT_STREQ(TECHNIQUE_BLOCKS[DRAIN_BOX_TECHNIQUE - 1].lines[DRAIN_BOX_LINE].text, "BOX%d");
    // Entry, technique or line indices out of range give an empty string.
    EXPECT_EQ(infoLineSjis(0, 0), "");
    EXPECT_EQ(infoLineSjis(22, 0), "");
    EXPECT_EQ(techniqueLineSjis(25, 0), "");
    EXPECT_EQ(techniqueLineSjis(1, 8), "");
}

}  // namespace
