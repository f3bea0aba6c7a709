// The combo finisher at the end of a frame, the cut-in's passes, and whole
// runs that go through the cut-in and back into play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play_frame.h"
#include "game/asset_tables.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "handler_fixture.h"
#include "techniques/techniques.h"
#include "view_assets.h"

namespace {

class FinisherTest : public HandlerTest {
protected:
    // The traced calls since the last clear, one short line each.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const JsonValue& c : trace()) {
            const std::string op = c.find("op")->text;
            auto file = [&](const char* key) {
                const JsonValue* v = c.find(key);
                return v && v->type == JsonValue::Type::String ? utf8AssetName(v->text.c_str()) : std::string("-");
            };
            auto n = [&](const char* key) { return std::to_string(num(c, key)); };
            if (op == "DrawBox") {
                out.push_back(op + " " + n("x1") + "," + n("y1") + "," + n("x2") + "," + n("y2") + " " + n("color"));
            } else if (op == "DrawExtendGraph") {
                out.push_back(op + " " + file("img") + " " + n("x1") + "," + n("y1") + "," + n("x2") + "," + n("y2"));
            } else if (op == "PlaySoundMem") {
                out.push_back(op + " " + file("snd") + " " + n("type"));
            } else if (op == "StopSoundMem") {
                out.push_back(op + " " + file("snd"));
            } else if (op == "PlaySoundFile") {
                out.push_back(op + " " + file("path"));
            } else {
                out.push_back(op);
            }
        }
        return out;
    }
    // Runs the cut-in to its end; the number of passes.
    int runCutin() {
        int passes = 0;
        while (w().game.gameMode == MODE_FINISHER_CUTIN && passes < 1000) {
            runFinisherCutinPass(w());
            ++passes;
        }
        return passes;
    }
};

std::string picture(ImageId image, int x1, int y1, int x2, int y2) {
    return "DrawExtendGraph " + imageName(image) + " " + std::to_string(x1) + "," + std::to_string(y1) + "," +
           std::to_string(x2) + "," + std::to_string(y2);
}

// After the frame's game-over test: a hero whose HP ran out in the frame
// that completed the combo plays on with 1 HP.
TEST_F(FinisherTest, FiresAtComboFiveAndSavesAHeroWhoseHpRanOut) {
    GameWorld& g = w();
    g.game.smallFryCount = 100;
    for (int slot : {0, 57, 99, 100}) wakeSmallFry(slot, 95, 50);
    g.game.smallFryCount = 100;  // slot 100 stands beyond the count
    g.enemies[4].asleep = 0;     // asleep or awake, anywhere: all lose
    g.tech.comboStep = 5;
    g.game.hp = -20;
    g.game.mp = 7;
    applyHpMpBounds(g);
    ASSERT_EQ(g.game.gameMode, MODE_GAME_OVER);
    clearTrace();
    checkComboFinisher(g);
    EXPECT_EQ(g.game.gameMode, MODE_FINISHER_CUTIN);
    EXPECT_EQ(g.game.hp, 1);
    EXPECT_EQ(g.game.mp, 3);
    EXPECT_EQ(g.tech.comboStep, 0);
    EXPECT_EQ(g.cutin.cutinPhase, 2);
    for (int slot : {0, 57, 99}) EXPECT_EQ(g.smallFry.hp[slot], 0) << slot;
    EXPECT_EQ(g.smallFry.hp[100], 50);
    for (int r = 1; r < ENEMY_COUNT; ++r) EXPECT_EQ(g.enemies[r].hp, 0) << r;
    EXPECT_EQ(g.enemies[ENEMY_BOSS].hp, 10000);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "PlaySoundMem " + loadedSoundFile(sndChangeFire) + " 3",
                           "PlaySoundMem " + loadedSoundFile(sndChangeWater) + " 3",
                           "PlaySoundMem " + loadedSoundFile(sndThunder) + " 3",
                           "PlaySoundFile " + oneShotFile(sfxSpecial),
                           "ClearDrawScreen",
                       }));

    g.game.mp = 500;
    g.tech.comboStep = 5;
    checkComboFinisher(g);
    EXPECT_EQ(g.game.mp, 250);
}

TEST_F(FinisherTest, AnyOtherComboStepLeavesTheFrameAlone) {
    for (int8_t step : {0, 1, 4, 6, -5}) {
        w().tech.comboStep = step;
        checkComboFinisher(w());
        EXPECT_EQ(w().game.gameMode, MODE_TITLE) << int{step};
        EXPECT_EQ(w().game.hp, 1000);
    }
    EXPECT_TRUE(trace().empty());
}

// 97 passes, drawn and blank in turn; the loops stop in the last, which
// leaves play mode and the cut-in's counters at 0.
TEST_F(FinisherTest, CutinRuns97PassesAndLeavesPlay) {
    GameWorld& g = w();
    g.tech.comboStep = 5;
    checkComboFinisher(g);
    clearTrace();
    const uint64_t flipsBefore = KitFlipCount();
    const uint32_t clockBefore = KitClock();
    runFinisherCutinPass(g);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "ClearDrawScreen",
                           "DrawBox 0,0,660,480 252",
                           picture(imgChangeFire, 0, 100, 40, 400),
                           picture(imgThunderCutIn, 100, 0, 400, 40),
                           picture(imgChangeWater, 270, 270, 230, 230),  // corners reversed while w is 0
                           "ScreenFlip",
                       }));
    clearTrace();
    runFinisherCutinPass(g);
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearDrawScreen", "ScreenFlip"}));
    EXPECT_EQ(g.game.gameMode, MODE_FINISHER_CUTIN);
    EXPECT_EQ(2 + runCutin(), 97);
    EXPECT_EQ(KitFlipCount() - flipsBefore, 97u);
    EXPECT_EQ(KitClock() - clockBefore, 97u * 17u);  // about 1.6 s at one refresh a pass
    EXPECT_EQ(g.game.gameMode, MODE_PLAYING);
    EXPECT_EQ(g.cutin.cutinPhase, 0);
    EXPECT_EQ(g.cutin.cutinFireGrowth, 0);
    EXPECT_EQ(g.cutin.cutinThunderGrowth, 0);
    EXPECT_EQ(g.cutin.cutinWaterGrowth, 0);
    EXPECT_EQ(g.tech.comboStep, 0);
}

// Drawn pass k shows f = t = min(k, 25) and w = max(0, k - 24).
TEST_F(FinisherTest, DrawnPassesGrowTheBarsThenTheWaterSquare) {
    struct Case {
        int drawnPass;
        std::vector<std::string> pictures;
        bool last;
    } cases[] = {
        {2, {picture(imgChangeFire, 0, 100, 80, 400), picture(imgThunderCutIn, 100, 0, 400, 80),
             picture(imgChangeWater, 270, 270, 230, 230)}, false},
        {25, {picture(imgChangeFire, 0, 100, 1000, 400), picture(imgThunderCutIn, 100, 0, 400, 1000),
              picture(imgChangeWater, 250, 250, 250, 250)}, false},
        {26, {picture(imgChangeFire, 0, 100, 1000, 400), picture(imgThunderCutIn, 100, 0, 400, 1000),
              picture(imgChangeWater, 230, 230, 270, 270)}, false},
        {49, {picture(imgChangeFire, 0, 100, 1000, 400), picture(imgThunderCutIn, 100, 0, 400, 1000),
              picture(imgChangeWater, -230, -230, 730, 730)}, true},
    };
    GameWorld& g = w();
    g.tech.comboStep = 5;
    checkComboFinisher(g);
    int passes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawnPass);
        // Drawn pass k is pass 2k - 1: every other pass is blank.
        while (passes < 2 * c.drawnPass - 1) {
            clearTrace();
            runFinisherCutinPass(g);
            ++passes;
        }
        std::vector<std::string> want{"ClearDrawScreen", "DrawBox 0,0,660,480 252"};
        want.insert(want.end(), c.pictures.begin(), c.pictures.end());
        if (c.last) {
            for (SoundId s : {sndChangeFire, sndChangeWater, sndThunder})
                want.push_back("StopSoundMem " + loadedSoundFile(s));
            want.push_back("PlaySoundMem " + loadedSoundFile(sndFinisherEnd) + " 1");
        }
        want.push_back("ScreenFlip");
        EXPECT_EQ(calls(), want);
    }
    EXPECT_EQ(g.game.gameMode, MODE_PLAYING);
}

// A hand-made water counter past the end finishes the cut-in at once rather
// than never.
TEST_F(FinisherTest, HandMadeWaterPastTheEndEndsTheCutin) {
    GameWorld& g = w();
    g.game.gameMode = MODE_FINISHER_CUTIN;
    g.cutin = FinisherCutin{3, 0, 0, 40};
    EXPECT_EQ(runCutin(), 1);
    EXPECT_EQ(g.game.gameMode, MODE_PLAYING);
    // A phase outside 2 and 3 wraps round in its 8 bits and the cut-in runs.
    g.game.gameMode = MODE_FINISHER_CUTIN;
    g.cutin = FinisherCutin{0, 0, 0, 0};
    EXPECT_LT(runCutin(), 1000);
    EXPECT_EQ(g.game.gameMode, MODE_PLAYING);
}

// ---- whole runs -----------------------------------------------------------

// Thunder completes the combo in frame 1 and serious mode's drain then takes
// the last HP: the finisher saves the hero. Esc held in that frame, or the
// window closed right after it, takes effect when the cut-in is over.
TEST(FinisherRun, SavesTheHeroAndEscOrACloseWaitsForTheCutinsEnd) {
    const char* state = R"({"hp": 1, "mp": 300, "seriousUnlocked": 1, "seriousState": -1, "comboStep": 4,
                            "techniqueQueue": [5, 0, 0, 0, 0], "editValue": 5})";
    struct Case {
        const char* name;
        const char* keys;
        long frames;
    } cases[] = {
        {"Esc held", "1 SPACE+ESC\n", -1},
        {"window closed", "1 SPACE\n3 -\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayResult r = runReplayInProcess({.keys = c.keys, .state = state, .frames = c.frames, .wantFrames = true});
        ASSERT_EQ(r.code, 0) << r.error;
        ASSERT_EQ(r.frames.size(), 1u);
        EXPECT_EQ(num(r.frames[0], "gameMode"), MODE_FINISHER_CUTIN);
        EXPECT_EQ(num(r.frames[0], "hp"), 1);
        EXPECT_EQ(num(r.frames[0], "mp"), 99);  // 300 - 100 - 1, halved
        EXPECT_EQ(num(r.dump, "frame"), 1);
        EXPECT_EQ(num(r.dump, "gameMode"), MODE_PLAYING);
        EXPECT_EQ(num(r.dump, "hp"), 1);
        EXPECT_EQ(num(r.dump, "cutinWaterGrowth"), 0);
        EXPECT_EQ(num(*r.dump.find("kit"), "flips"), 1 + 1 + 97);
    }
}

// From the start, as a player would: type 3, 3, 4, 4, 5 into the queue, hold
// Space until the five are cast (Change Fire on and off, Change Water on and
// off, thunder), then play on after the cut-in.
TEST(FinisherRun, ComboTypedIntoTheQueueFiresAndPlayGoesOn) {
    const char* keys =
        "1 -\n"
        "2 D\n"                       // slot 1: 1 -> 3
        "1 X\n1 -\n3 D\n"             // slot 2: 3
        "1 X\n1 -\n4 D\n"             // slot 3: 4
        "1 X\n1 -\n4 D\n"             // slot 4: 4
        "1 X\n1 -\n5 D\n"             // slot 5: 5
        "21 SPACE\n"                  // frames 28 to 48: a cast every 5 frames
        "4 -\n";                      // frames 49 to 52, after the cut-in
    ReplayResult r = runReplayInProcess({.keys = keys, .wantFrames = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), 52u);
    auto frame = [&](int n) -> const JsonValue& { return r.frames[n - 1]; };
    EXPECT_EQ(frame(27).find("techniqueQueue")->items.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(frame(27).find("techniqueQueue")->items[k].number, (std::vector<int>{3, 3, 4, 4, 5})[k]);
    // The combo climbs with each cast: frames 28, 33, 38, 43 and 48.
    std::vector<long> steps;
    for (int n : {28, 33, 38, 43}) steps.push_back(num(frame(n), "comboStep"));
    EXPECT_EQ(steps, (std::vector<long>{1, 2, 3, 4}));
    // Frame 48: the finisher, shown black, with 1 HP and half of 390 MP.
    EXPECT_EQ(num(frame(48), "gameMode"), MODE_FINISHER_CUTIN);
    EXPECT_EQ(num(frame(48), "hp"), 1);
    EXPECT_EQ(num(frame(48), "mp"), 195);
    EXPECT_EQ(num(frame(48), "cutinPhase"), 2);
    // 97 flips of 17 ms between the two frames, then a frame's pacing.
    EXPECT_EQ(num(*frame(49).find("kit"), "flips") - num(*frame(48).find("kit"), "flips"), 98);
    EXPECT_GE(num(frame(49), "frameStartMs") - num(frame(48), "frameStartMs"), 97 * 17 + 99);

    // The state four frames into play again, field by field.
    const JsonValue& d = r.dump;
    struct Field {
        const char* name;
        long value;
    } fields[] = {
        {"frame", 52},
        {"gameMode", MODE_PLAYING},
        {"cutinPhase", 0},
        {"cutinFireGrowth", 0},
        {"cutinThunderGrowth", 0},
        {"cutinWaterGrowth", 0},
        {"comboStep", 0},
        {"changeFireState", TOGGLE_OFF},
        {"changeWaterState", TOGGLE_OFF},
        {"channelLock", CHANNEL_FREE},
        {"channelling", 0},
        {"enemyAttacksBlocked", 0},
        {"currentTechnique", TECH_NONE},
        {"techniqueCooldown", 0},
        {"queueCursor", 5},
        {"editValue", 0},
        // 1 HP and 195 MP from the finisher; the kills it left are paid in
        // the first frame after: 5 HP per metal ball, 5 MP per gold ball,
        // and the records' defeat bonuses.
        {"hp", 401},
        {"mp", 445},
        {"koCount", 101},
        {"smallFryCount", 201},
        {"speedBonus", 1},
        {"powerMultiplier", 1},
    };
    for (const Field& f : fields) EXPECT_EQ(num(d, f.name), f.value) << f.name;
    for (const JsonValue& slot : d.find("techniqueQueue")->items) EXPECT_EQ(slot.number, 0);
    const auto& enemies = d.find("enemies")->items;
    EXPECT_EQ(num(enemies[ENEMY_BOSS], "hp"), 10000);
    for (int rec = 1; rec < ENEMY_COUNT; ++rec) EXPECT_EQ(num(enemies[rec], "hp"), 0) << rec;
    const auto& fryHp = d.find("smallFry")->find("hp")->items;
    for (int slot = 0; slot < 100; ++slot) EXPECT_EQ(fryHp[slot].number, 0) << slot;
    EXPECT_EQ(fryHp[100].number, 50);
    EXPECT_EQ(num(*d.find("kit"), "flips"), 1 + 52 + 97);
}

}  // namespace
