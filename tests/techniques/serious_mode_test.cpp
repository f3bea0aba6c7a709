// Serious mode: set by technique 24, switched by Enter, paid for by the frame.
#include <gtest/gtest.h>

#include "game/asset_tables.h"
#include "platform/kit.h"
#include "handler_fixture.h"
#include "techniques/techniques.h"

namespace {

class SeriousModeTest : public HandlerTest {
protected:
    // One frame of the handler with Enter held or not.
    void frame(bool enter, int technique = TECH_NONE) {
        hold(enter ? std::vector<int>{KIT_KEY_RETURN} : std::vector<int>{});
        cast(technique);
        clearTrace();
        handleSeriousMode(w());
    }
    std::vector<Draw> slot(std::vector<ImageId> images) const {
        std::vector<Draw> out;
        for (ImageId i : images) out.push_back({imageName(i), 20, 20, 160, 80});
        return out;
    }
};

TEST_F(SeriousModeTest, EnterDoesNothingBeforeTechnique24) {
    GameWorld& g = w();
    frame(true);
    EXPECT_EQ(g.serious.seriousState, SERIOUS_OFF);
    EXPECT_EQ(g.game.speedBonus, 1);
    EXPECT_EQ(g.game.hp, 1000);
    EXPECT_EQ(pictures(), slot({imgSlotEmpty}));
    EXPECT_TRUE(soundFiles().empty());
}

TEST_F(SeriousModeTest, CastSetsItThenEnterSwitchesItOnAndTheFramePays) {
    GameWorld& g = w();
    g.tech.comboStep = 4;
    frame(false, Technique::SeriousMode);
    EXPECT_EQ(g.serious.seriousUnlocked, 1);
    EXPECT_EQ(g.tech.techniqueCooldown, 3);
    EXPECT_EQ(g.tech.comboStep, 0);
    EXPECT_EQ(soundFiles(), std::vector<std::string>{oneShotFile(sfxConfine)});
    EXPECT_EQ(pictures(), slot({imgSlotEmpty, imgSeriousSet}));
    EXPECT_EQ(g.serious.seriousState, SERIOUS_OFF);

    wakeSmallFry(0, 95, 50);
    wakeSmallFry(1, 95, 50);
    g.smallFry.freezeTimer[1] = 40;  // thunder's freeze is left alone
    g.tech.comboStep = 2;
    frame(true);
    EXPECT_EQ(g.serious.seriousState, SERIOUS_ON);
    EXPECT_EQ(g.serious.seriousToggleTimer, 3);
    EXPECT_EQ(g.tech.comboStep, 0);
    EXPECT_EQ(pictures(), slot({imgSlotEmpty, imgSeriousSet, imgSeriousActive}));
    EXPECT_EQ(g.game.speedBonus, 50);
    EXPECT_EQ(g.game.powerMultiplier, 2);
    EXPECT_EQ(g.game.hp, 999);
    EXPECT_EQ(g.game.mp, 499);
    EXPECT_EQ(g.smallFry.freezeTimer[0], 2);
    EXPECT_EQ(g.smallFry.freezeTimer[1], 40);
    // 20 frames of 50 ms: a second costs 20 HP and 20 MP.
    for (int f = 0; f < 19; ++f) frame(false);
    EXPECT_EQ(g.game.hp, 980);
    EXPECT_EQ(g.game.mp, 480);

    // Cast again: heard and the combo reset, the state stays.
    g.tech.comboStep = 3;
    frame(false, Technique::SeriousMode);
    EXPECT_EQ(g.serious.seriousState, SERIOUS_ON);
    EXPECT_EQ(g.tech.comboStep, 0);
}

TEST_F(SeriousModeTest, EnterHeldFlipsItEveryThirdFrame) {
    GameWorld& g = w();
    g.serious.seriousUnlocked = 1;
    std::vector<int> states;
    for (int f = 0; f < 8; ++f) {
        frame(true);
        states.push_back(g.serious.seriousState);
    }
    EXPECT_EQ(states, (std::vector<int>{-1, -1, -1, 1, 1, 1, -1, -1}));
}

TEST_F(SeriousModeTest, RunsOutWithMpAndEnterNeedsHpAndMp) {
    GameWorld& g = w();
    g.serious.seriousUnlocked = 1;
    g.serious.seriousState = SERIOUS_ON;
    g.game.mp = 1;
    frame(false);
    EXPECT_EQ(g.game.mp, 0);
    EXPECT_EQ(g.game.speedBonus, 50);
    frame(false);
    EXPECT_EQ(g.serious.seriousState, SERIOUS_OFF);
    EXPECT_EQ(g.game.speedBonus, 1);
    EXPECT_EQ(g.game.powerMultiplier, 1);
    EXPECT_EQ(pictures(), slot({imgSlotEmpty, imgSeriousSet}));
    // Enter with no MP, or no HP, is refused.
    for (auto [hp, mp] : {std::pair{1000, 0}, std::pair{0, 500}}) {
        g.game.hp = hp;
        g.game.mp = mp;
        frame(true);
        EXPECT_EQ(g.serious.seriousState, SERIOUS_OFF);
    }
}

// The handler runs last and writes the speed every frame, so whatever a
// hand-made state holds, a frame lasts 99 ms or, in serious mode, 50.
TEST(SeriousModeRun, FramesLast50MsOnceEnterSwitchesItOn) {
    ReplayResult r = runReplayInProcess({.keys = "1 SPACE\n3 -\n1 ENTER\n5 -\n",
                                         .state = R"({"techniqueQueue": [24, 0, 0, 0, 0], "editValue": 24,
                                                     "speedBonus": 127})",
                                         .wantFrames = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), 10u);
    // Frame 5 is the first with Enter: from its pacing on, 50 ms.
    for (size_t i = 1; i < r.frames.size(); ++i) {
        const long length = num(r.frames[i], "frameStartMs") - num(r.frames[i - 1], "frameStartMs");
        const long least = i < 5 ? 99 : 50;
        EXPECT_GE(length, least) << i;
        EXPECT_LE(length, least + 2) << i;
    }
    EXPECT_EQ(num(r.frames[4], "seriousState"), SERIOUS_ON);
    EXPECT_EQ(num(r.frames[9], "hp"), 1000 - 6);
}

}  // namespace
