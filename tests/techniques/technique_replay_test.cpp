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

}  // namespace
