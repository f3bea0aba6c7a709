// Techniques end to end: the real game run by porom-replay from a key script,
// as a player would type and cast.
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

// The play frames in which a one-shot sound was started.
std::vector<long> framesPlaying(const ReplayResult& r, const std::string& path) {
    std::vector<long> frames;
    for (const JsonValue& t : r.trace)
        if (t.find("op")->text == "PlaySoundFile" && t.find("path")->text == path) frames.push_back(num(t, "f"));
    return frames;
}

// Typed from the start: D four times makes slot 1 a 5; X moves to the next
// slot every other frame and numpad 5 adds 5 there. Then Space held casts
// the five thunders in turn, one a frame (thunder sets no cooldown).
TEST(TechniqueReplay, QueueOfFivesCastInTurnFromTheStart) {
    const std::string slot = "1 X\n1 -\n1 NUM5\n1 -\n";
    const std::string keys = "title ENTER\n1 -\n4 D\n1 -\n" + slot + slot + slot + slot + "6 SPACE\n";
    ReplayResult typed = runReplayInProcess({.keys = keys, .frames = 22, .withAssets = true});
    ASSERT_EQ(typed.code, 0) << typed.error;
    std::vector<double> queue;
    for (const JsonValue& v : typed.dump.find("techniqueQueue")->items) queue.push_back(v.number);
    EXPECT_EQ(queue, (std::vector<double>{5, 5, 5, 5, 5}));
    EXPECT_EQ(num(typed.dump, "queueCursor"), 5);

    ReplayResult r = runReplayInProcess({.keys = keys, .wantTrace = true, .withAssets = true});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(framesPlaying(r, "画像\\雷.wav"), (std::vector<long>{23, 24, 25, 26, 27}));
    EXPECT_EQ(num(r.dump, "mp"), 0);
    for (const JsonValue& v : r.dump.find("techniqueQueue")->items) EXPECT_EQ(v.number, 0);
}

// The laser from the start cell, facing north: nothing ahead costs nothing;
// a small-fry one cell ahead takes 40 and the laser 20 MP and a cooldown.
TEST(TechniqueReplay, LaserWithAndWithoutATarget) {
    const std::string keys = "title ENTER\n1 -\n1 SPACE\n";
    ReplayResult empty = runReplayInProcess({.keys = keys, .state = R"({"editValue": 2})", .wantTrace = true,
                                             .withAssets = true});
    ASSERT_EQ(empty.code, 0) << empty.error;
    EXPECT_EQ(framesPlaying(empty, "画像\\レーザー.wav"), (std::vector<long>{2}));
    EXPECT_TRUE(framesPlaying(empty, "画像\\HIT.wav").empty());
    EXPECT_EQ(num(empty.dump, "mp"), 500);
    EXPECT_EQ(num(empty.dump, "techniqueCooldown"), 0);

    const std::string target = R"({"editValue": 2, "smallFryCount": 1,
        "smallFry": {"row": {"0": 98}, "col": {"0": 50}, "asleep": {"0": 0}, "freezeTimer": {"0": 100}}})";
    ReplayResult hit = runReplayInProcess({.keys = keys, .state = target, .wantTrace = true, .withAssets = true});
    ASSERT_EQ(hit.code, 0) << hit.error;
    EXPECT_EQ(framesPlaying(hit, "画像\\HIT.wav"), (std::vector<long>{2}));
    EXPECT_EQ(hit.dump.find("smallFry")->find("hp")->items[0].number, 10);
    EXPECT_EQ(num(hit.dump, "mp"), 480);
    EXPECT_EQ(num(hit.dump, "techniqueCooldown"), 10);
}

// Walking north from the start, the hero stops below stone 1 of the lower
// hall. Ten sword blows (a cast every other frame: the cooldown of 2 runs
// while the blow lands; D types the next 1) break it, and the walk goes on.
TEST(TechniqueReplay, SwordBreaksTheFirstStoneOfTheLowerHall) {
    std::string keys = "title ENTER\n1 -\n25 UP\n1 SPACE\n1 -\n";
    for (int blow = 2; blow <= 10; ++blow) keys += "1 D+SPACE\n1 -\n";
    keys += "12 UP\n";
    ReplayResult r = runReplayInProcess({.keys = keys, .wantFrames = true, .wantTrace = true, .withAssets = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), 58u);
    EXPECT_EQ(num(r.frames[25], "playerRow"), 89) << "stopped below the stone";
    EXPECT_EQ(framesPlaying(r, "画像\\ソード.wav").size(), 10u);
    EXPECT_EQ(num(r.dump.find("stones")->items[1], "hp"), 0);
    EXPECT_LT(num(r.dump, "playerRow"), 88) << "walked on past the stone's cell";
}

// Twenty small-fry on the hero's row strike him often. Change Water cast in
// frame 2 keeps every strike off from then on, one MP a frame; the same run
// without it loses HP.
TEST(TechniqueReplay, ChangeWaterHoldsOffTheStrikes) {
    std::string crowd = R"("smallFryCount": 20, "smallFry": {"row": [)";
    std::string cols, awake;
    for (int i = 0; i < 20; ++i) {
        crowd += std::string(i ? "," : "") + "99";
        cols += std::string(i ? "," : "") + "50";
        awake += std::string(i ? "," : "") + "0";
    }
    crowd += "], \"col\": [" + cols + "], \"asleep\": [" + awake + "]}";
    const std::string keys = "title ENTER\n1 -\n1 SPACE\n20 -\n";
    ReplayResult water = runReplayInProcess(
        {.keys = keys, .state = "{\"editValue\": 4, " + crowd + "}", .wantFrames = true, .withAssets = true});
    ReplayResult bare = runReplayInProcess(
        {.keys = keys, .state = "{\"editValue\": 0, " + crowd + "}", .wantFrames = true, .withAssets = true});
    ASSERT_EQ(water.code, 0) << water.error;
    ASSERT_EQ(bare.code, 0) << bare.error;
    ASSERT_EQ(water.frames.size(), 22u);
    ASSERT_EQ(bare.frames.size(), 22u);
    const long hpBeforeTheCast = num(water.frames[0], "hp");
    EXPECT_EQ(num(bare.frames[0], "hp"), hpBeforeTheCast);
    for (size_t f = 1; f < water.frames.size(); ++f) {
        EXPECT_EQ(num(water.frames[f], "hp"), hpBeforeTheCast) << "frame " << f + 1;
        EXPECT_EQ(num(water.frames[f], "enemyAttacksBlocked"), 1) << "frame " << f + 1;
    }
    EXPECT_EQ(num(water.dump, "mp"), 479);
    EXPECT_LT(num(bare.dump, "hp"), hpBeforeTheCast);
}

}  // namespace

namespace {

// The hero in area 18 facing north; mini-dragon 1 awake on his cell. The
// push to his right (18) drives it into the rock east of the corridor. There
// it stands in no area from the next frame on, is neither drawn nor strikes,
// and the push back (19, frame 6) does not reach it; only a step of its own
// back west brings it out.
TEST(TechniqueReplay, ARecordPushedIntoRockStaysThereInNoArea) {
    const char* state = R"({"editValue": 18, "techniqueQueue": [18, 19, 0, 0, 0], "smallFryCount": 0,
        "playerRow": 45, "playerCol": 49, "playerArea": 18, "playerAxis": 1, "playerFacing": 1, "playerDepth": 3,
        "enemies": {"1": {"row": 45, "col": 49, "area": 18, "asleep": 0}}})";
    const long frames = 60;
    ReplayResult r = runReplayInProcess({.keys = "1 -\n1 SPACE\n3 -\n1 SPACE\n", .state = state,
                                         .frames = frames, .wantFrames = true, .wantTrace = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), static_cast<size_t>(frames));
    const JsonValue& pushed = r.frames[1].find("enemies")->items[1];
    ASSERT_EQ(num(pushed, "col"), 50) << "pushed into the rock";
    EXPECT_EQ(num(pushed, "area"), 18) << "the last pass of the push frame keeps its area";
    long inRock = 0;
    for (size_t f = 2; f < r.frames.size(); ++f) {
        const JsonValue& e = r.frames[f].find("enemies")->items[1];
        if (num(e, "col") != 50) break;  // stepped back west by itself
        ++inRock;
        EXPECT_EQ(num(e, "row"), 45) << "frame " << f + 1;
        EXPECT_EQ(num(e, "area"), AREA_NONE) << "frame " << f + 1;
        EXPECT_EQ(num(r.frames[f], "hp"), 1000) << "frame " << f + 1;
    }
    EXPECT_EQ(num(r.frames[5], "mp"), 490) << "the push back was cast";
    EXPECT_GE(inRock, 20) << "long enough in the rock to show it";
    for (const JsonValue& t : r.trace) {
        if (num(t, "f") < 3 || num(t, "f") > inRock + 2 || t.find("op")->text != "DrawString") continue;
        EXPECT_NE(t.find("text")->text, "2500") << "its hit points drawn in frame " << num(t, "f");
    }
}

}  // namespace
