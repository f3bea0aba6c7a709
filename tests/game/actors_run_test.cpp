// The actors across whole runs of the game: random draws as things wake, the
// first meeting's hold, and states that put actors where no cell is.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

long randCalls(const JsonValue& frame) { return num(*frame.find("kit"), "randCalls"); }

// Standing on the start cell nothing wakes and nothing rolls. The first half
// step wakes the 100 small-fry in play and the wandering grunt, three draws
// each; the whole step (depth 1.0) wakes records 6, 9 and 10 as well.
TEST(ActorsInARun, RandomDrawsPerFrameAsThingsWake) {
    ReplayResult r = runReplayInProcess({.keys = "2 -\n2 UP\n", .wantFrames = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), 4u);
    const long startUp = 2 * 10000;
    EXPECT_EQ(randCalls(r.frames[0]), startUp);
    EXPECT_EQ(randCalls(r.frames[1]) - randCalls(r.frames[0]), 0);
    EXPECT_EQ(randCalls(r.frames[2]) - randCalls(r.frames[1]), 3 * 101);
    EXPECT_DOUBLE_EQ(real(r.frames[3], "playerDepth"), 1.0);
    EXPECT_EQ(randCalls(r.frames[3]) - randCalls(r.frames[2]), 3 * 104);
}

// The grunt set in front of the hero at the start: the first frame holds
// its picture 400 ms; the frames after it keep their usual length.
TEST(ActorsInARun, FirstMeetingHoldsItsFrameOnce) {
    ReplayResult r = runReplayInProcess({.keys = "4 -\n",
                                         .state = R"({"enemies": {"11": {"row": 95, "col": 50, "area": 0}}})",
                                         .wantFrames = true,
                                         .wantTrace = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), 4u);
    long previous = 0;
    std::vector<long> lengths;
    for (const JsonValue& f : r.frames) {
        long now = num(*f.find("kit"), "nowMs");
        lengths.push_back(now - previous);
        previous = now;
    }
    EXPECT_GE(lengths[0], 400);
    for (size_t i = 1; i < lengths.size(); ++i) EXPECT_LT(lengths[i], 120) << i;
    EXPECT_EQ(num(r.frames[3].find("enemies")->items[11], "introShown"), 1);
    int clears = 0;
    for (const JsonValue& t : r.trace) clears += t.find("op")->text == "ClearDrawScreen" && num(t, "f") == 1;
    EXPECT_EQ(clears, 2);  // the frame head, then the meeting
}

// Positions, areas and counts that no play reaches: nothing indexes out of
// bounds (the sanitizer build checks), actors off the map stay off it, and
// the game goes on.
TEST(ActorsInARun, StatesWithActorsNowhereRunSafely) {
    const char* state = R"({
        "smallFryCount": 10000, "koCount": 2147483000, "hp": 2147483647,
        "enemies": {"0": {"row": 127, "col": -128, "area": 99, "asleep": 0},
                    "1": {"row": -128, "col": 127, "area": -100, "asleep": 0, "hp": -5},
                    "11": {"row": 100, "col": 99, "area": 21, "asleep": 0, "savedRow": -1, "savedArea": 77},
                    "5": {"area": 1, "row": 127, "attackRoll": 1}},
        "stones": {"3": {"row": 2000000000, "col": -2000000000}, "4": {"row": -1, "col": 100}},
        "smallFry": {"row": {"0": 127, "1": -128, "2": 100}, "col": {"0": -128, "1": 127, "2": 99},
                     "area": {"0": 99, "1": -99, "2": 21}, "savedArea": {"0": 88}, "asleep": {"0": 0, "1": 0},
                     "hp": {"3": 0}},
        "attackRollBias": 100, "playerFacing": 7
    })";
    ReplayResult r = runReplayInProcess({.keys = "1 -\n20 UP\n5 LEFT\n10 DOWN\n", .state = state});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "frame"), 36);
    EXPECT_LE(num(r.dump, "hp"), 1000);
}

}  // namespace
