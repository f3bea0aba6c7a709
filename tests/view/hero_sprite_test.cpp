/*
 * Checks the hero block of the play frame: which walking, standing, side-step or spirit picture it
 * draws, where it draws it, and which sounds it plays for a given walk counter, pad state, keys
 * and technique state. Each test writes fields of the fixture's world, runs runHeroBlock once per
 * frame and reads back the traced draws, texts and sound calls. The last test calls drawAheadLine
 * on its own to check which actors on the row below the hero show that line.
 */
#include "game/hero_pose.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "techniques/techniques.h"
#include "view/hero_sprite.h"
#include "view/view.h"
#include "view_fixture.h"

namespace {

// Picture names that the traced draws are compared against, as the block passes them.
const char* const STAND = "ポロム0.jpg";
const char* const WALK1 = "ポロム.jpg";
const char* const WALK2 = "ポロム2.jpg";
const char* const SIDESTEP = "ポロム1.jpg";
const char* const SPIRIT = "気合.jpg";
const char* const SPIRIT2 = "気合2.jpg";
const char* const AHEAD = "ライン.jpg";

// The hero block as the play frame runs it: the rules whose result it shows
// (the technique phase, the toggles on a side step, the pose), then the drawing.
void runHeroBlock(GameWorld& g) {
    // The rules run before settleHeroPose so that the drawn pose already reflects this frame's
    // results, such as toggles stopped by a side step.
    endTechniquePhase(g);
    stopTogglesOnSidestep(g);
    const HeroPose pose = settleHeroPose(g);
    drawHeroBlock(g, pose);
}

// A step starts a walk at 10; the block counts it down before drawing.
TEST_F(ViewTest, AWalkIsNineWalkingFramesWithFourFootstepsThenStanding) {
    // One row per frame. Walking pictures span y 305..460; the standing picture sits 20 px lower,
    // at 325..480.
    struct Expect {
        const char* img;
        int y1, y2;
        bool footstep;
    };
    const Expect walk[] = {
        {WALK1, 305, 460, true},  {WALK1, 305, 460, false}, {WALK2, 305, 460, true}, {WALK2, 305, 460, false},
        {WALK1, 305, 460, true},  {WALK1, 305, 460, false}, {WALK2, 305, 460, true}, {WALK2, 305, 460, false},
        {WALK2, 305, 460, false}, {STAND, 325, 480, false}, {STAND, 325, 480, false},
    };
    // The block counts 10 down to 9 before the first lookup, so there are nine walking frames
    // (9..1), then 0 stands and stays at 0.
    w().player.walkAnim = 10;
    for (const Expect& e : walk) {
        clearTrace();
        runHeroBlock(w());
        std::vector<Draw> d = draws();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0], (Draw{e.img, 180, e.y1, 300, e.y2})) << "walkAnim now " << int(w().player.walkAnim);
        std::vector<TraceCall> sounds = callsOf("PlaySoundMem");
        // Footsteps fall on the first, third, fifth and seventh frames, which is four in all, and
        // on no other frame.
        ASSERT_EQ(sounds.size(), e.footstep ? 1u : 0u) << "walkAnim now " << int(w().player.walkAnim);
        if (e.footstep) {
            EXPECT_EQ(sounds[0].get("snd"), "画像\\歩く音.wav");
            EXPECT_EQ(sounds[0].num("type"), 1);
        }
    }
    EXPECT_EQ(w().player.walkAnim, 0);
}

TEST_F(ViewTest, WalkCounterOutsideTheTableDrawsNoHero) {
    // Negative values and values above 10 produce neither a picture nor a footstep.
    for (int8_t v : {int8_t{-1}, int8_t{-128}, int8_t{11}, int8_t{127}}) {
        clearTrace();
        w().player.walkAnim = v;
        runHeroBlock(w());
        EXPECT_TRUE(draws().empty()) << int(v);
        EXPECT_TRUE(callsOf("PlaySoundMem").empty()) << int(v);
    }
    // The frame table has an entry for 9 but none for 10. A 10 is only ever a starting value that
    // is counted down before the lookup.
    EXPECT_EQ(walkFrameFor(10), nullptr);
    EXPECT_NE(walkFrameFor(9), nullptr);
}

TEST_F(ViewTest, QueueNumberGrowsWithTheEditValue) {
    struct Case {
        int value;
        Draw spirit;
    };
    // In these cases the spirit picture widens by editValue / 4 pixels on every side, using
    // integer division: 7 gives 1 and 999 gives 249.
    const Case cases[] = {
        {0, {SPIRIT, 160, 300, 313, 480}},
        {7, {SPIRIT, 159, 299, 314, 481}},
        {999, {SPIRIT, -89, 51, 562, 729}},
    };
    for (const Case& c : cases) {
        clearTrace();
        w().queue.editValue = c.value;
        // An editor key draws the spirit before the hero, cancels the walk and sets the move lock
        // to 2.
        w().player.padState = KIT_PAD_4;  // A
        w().player.walkAnim = 5;
        w().player.moveLockTimer = 0;
        runHeroBlock(w());
        std::vector<Draw> d = draws();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0], c.spirit);
        EXPECT_EQ(d[1], (Draw{STAND, 180, 325, 300, 480}));  // the walk stops at once
        const std::string n = std::to_string(c.value);
        // The number is drawn twice at the same spot: first in colour 0 at size 90, then in the
        // second colour at size 80.
        EXPECT_EQ(texts(), (std::vector<Text>{{318, 280, n, 0, 90}, {318, 280, n, 43567, 80}}));
        EXPECT_EQ(w().player.moveLockTimer, 2);
        EXPECT_EQ(w().player.walkAnim, 0);
    }
}

TEST_F(ViewTest, EveryEditorKeyShowsTheQueueNumber) {
    // Each of the pad bits listed is enough to bring up the number, two texts in all.
    for (int bit : {KIT_PAD_4, KIT_PAD_6, KIT_PAD_1, KIT_PAD_3, KIT_PAD_5}) {
        clearTrace();
        w().player.padState = bit;
        runHeroBlock(w());
        EXPECT_EQ(texts().size(), 2u) << bit;
    }
    // The pad is cleared so that only the held key is being tested.
    w().player.padState = 0;
    for (int key : {KIT_KEY_NUMPAD1, KIT_KEY_NUMPAD3, KIT_KEY_NUMPAD5, KIT_KEY_NUMPAD7, KIT_KEY_NUMPAD9}) {
        clearTrace();
        KitSetKeyHeld(key, true);
        runHeroBlock(w());
        KitSetKeyHeld(key, false);
        EXPECT_EQ(texts().size(), 2u) << key;
    }
    // These keys leave the queue number hidden.
    for (int key : {KIT_KEY_NUMPAD2, KIT_KEY_DECIMAL, KIT_KEY_NUMPAD0}) {
        clearTrace();
        KitSetKeyHeld(key, true);
        runHeroBlock(w());
        KitSetKeyHeld(key, false);
        EXPECT_TRUE(texts().empty()) << key;
    }
}

TEST_F(ViewTest, NextSlotKeyShowsTheSecondSpiritAndTheStockSoundOnlyWhenTheEditorActed) {
    // With the repeat timer at 1, X with A draws both spirits before the hero and plays no stock
    // sound.
    w().player.padState = KIT_PAD_2 | KIT_PAD_4;  // X and A
    w().panel.editRepeatTimer = 1;
    runHeroBlock(w());
    EXPECT_EQ(draws(), (std::vector<Draw>{{SPIRIT, 160, 300, 313, 480},
                                          {SPIRIT2, 160, 300, 313, 480},
                                          {STAND, 180, 325, 300, 480}}));
    EXPECT_TRUE(callsOf("PlaySoundFile").empty());

    clearTrace();
    // With the timer at 2 and X alone, one stock sound plays and the move lock is set to 2.
    w().panel.editRepeatTimer = 2;
    w().player.padState = KIT_PAD_2;
    runHeroBlock(w());
    std::vector<TraceCall> played = callsOf("PlaySoundFile");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].get("path"), "画像\\ストック.wav");
    EXPECT_EQ(w().player.moveLockTimer, 2);
}

TEST_F(ViewTest, SideStepShowsOnlyItsPictureAndStopsTheToggles) {
    struct Case {
        int8_t pos;
        Draw d;
    };
    // A negative position draws the picture with x2 below x1, which mirrors it horizontally.
    for (const Case& c : {Case{1, {SIDESTEP, 260, 325, 380, 480}}, Case{-1, {SIDESTEP, 220, 325, 100, 480}}}) {
        clearTrace();
        w().player.sidestepPosition = c.pos;
        w().player.sidestepping = 0;
        // The pad still holds A and X, yet the side step suppresses the spirits and the number.
        w().player.padState = KIT_PAD_4 | KIT_PAD_2;
        w().player.walkAnim = 3;
        // ON and OFF toggles alike end up in TOGGLE_STOPPING.
        w().tech.changeFireState = TOGGLE_ON;
        w().tech.changeWaterState = TOGGLE_OFF;
        w().tech.lifeDrainState = TOGGLE_ON;
        runHeroBlock(w());
        EXPECT_EQ(draws(), std::vector<Draw>{c.d});
        EXPECT_TRUE(texts().empty());
        EXPECT_TRUE(callsOf("PlaySoundMem").empty());
        EXPECT_EQ(w().player.sidestepping, 1);
        // The walk counter still counts down from 3 to 2 during a side step, but no footstep
        // plays.
        EXPECT_EQ(w().player.walkAnim, 2);
        EXPECT_EQ(w().tech.changeFireState, TOGGLE_STOPPING);
        EXPECT_EQ(w().tech.changeWaterState, TOGGLE_STOPPING);
        EXPECT_EQ(w().tech.lifeDrainState, TOGGLE_STOPPING);
    }
}

TEST_F(ViewTest, TechniquePhaseEndsHereUnlessChannelled) {
    // Without channelling, the phase is reset to TECH_NONE within the same block, and the hero is
    // drawn standing.
    w().tech.currentTechnique = TECH_PHASE_OVER;
    runHeroBlock(w());
    EXPECT_EQ(w().tech.currentTechnique, TECH_NONE);
    EXPECT_EQ(draws().size(), 1u);  // the hero stands

    clearTrace();
    // While channelling, the phase is kept and nothing is drawn, not even the spirit for A.
    w().tech.currentTechnique = TECH_PHASE_OVER;
    w().tech.channelling = 1;
    w().player.padState = KIT_PAD_4;
    runHeroBlock(w());
    EXPECT_EQ(w().tech.currentTechnique, TECH_PHASE_OVER);
    EXPECT_TRUE(draws().empty());
    EXPECT_TRUE(texts().empty());

    clearTrace();
    w().tech.channelling = 0;
    // attackPoseShown alone is enough to keep the hero from being drawn.
    w().tech.attackPoseShown = 1;
    runHeroBlock(w());
    EXPECT_TRUE(draws().empty());
}

TEST_F(ViewTest, AheadLineShowsWhatStandsOnTheRowBelow) {
    GameWorld& g = w();
    g.player.playerArea = Area::PipeCorridor;
    // The row below is playerRow + 1, which is 75 here.
    g.player.playerRow = 74;
    g.game.smallFryCount = 3;
    // Slot 0 awake on the row below; slot 1 asleep there; slot 2 awake a row above.
    for (int i = 0; i < 3; ++i) {
        g.smallFry.area[i] = Area::PipeCorridor;
        g.smallFry.asleep[i] = 0;
    }
    g.smallFry.row[0] = 75;
    g.smallFry.row[1] = 75;
    // A sleeping ball does not count, but a sleeping record on that row does, as the checks below
    // show.
    g.smallFry.asleep[1] = 1;
    g.smallFry.row[2] = 73;
    // A sleeping record on the row below counts; one of another area does not.
    g.enemies[3].area = Area::PipeCorridor;
    g.enemies[3].row = 75;
    g.enemies[3].asleep = 1;
    g.enemies[5].area = Area::SouthRowEast;
    g.enemies[5].row = 75;
    drawAheadLine(g);
    const Draw line{AHEAD, 180, 278, 300, 418};
    // Drawn once however many stand there: more draws would give the same picture.
    EXPECT_EQ(draws(), (std::vector<Draw>{line}));

    // Each of them alone shows it: the record without the ball, the ball without the record.
    clearTrace();
    g.smallFry.row[0] = 73;
    drawAheadLine(g);
    EXPECT_EQ(draws(), (std::vector<Draw>{line}));
    clearTrace();
    g.smallFry.row[0] = 75;
    g.enemies[3].area = AREA_NONE;
    drawAheadLine(g);
    EXPECT_EQ(draws(), (std::vector<Draw>{line}));

    // Slots from smallFryCount on are not looked at.
    clearTrace();
    // The records are still present, but enemies[3] has already been moved out of the area, so
    // nothing at all is drawn.
    g.game.smallFryCount = 0;
    drawAheadLine(g);
    EXPECT_TRUE(draws().empty());
}

}  // namespace
