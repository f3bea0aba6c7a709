/*
 * Tests for the technique queue editor, driven one frame at a time. `given` lays JSON state onto
 * the world, `frame` runs a frame with the named keys held, and `expectState` checks only the
 * fields its JSON lists. Three table-driven suites cover what each key does, when Space may pop
 * the queue, and (with plain tests) the queue row's drawing and a cursor outside the five slots.
 */
#include <string>
#include <vector>

#include "platform/kit.h"
#include "technique_fixture.h"
#include "techniques/techniques.h"

namespace {

// State before (JSON), the keys of each frame, the state after.
struct EditorCase {
    const char* name;
    const char* before;
    // One entry per frame, with keys held together joined by "+"; the "-" entries are frames of
    // their own, used where a frame must pass between presses.
    std::vector<const char*> keys;
    const char* after;
};

// One entry per frame, each holding the same keys. With repeat("X", 3) the repeat timer lets X act
// on frames 1 and 3 only, so the cursor goes from 1 to 3.
std::vector<const char*> repeat(const char* keys, int frames) { return std::vector<const char*>(frames, keys); }

// Each "after" names only the fields worth checking. In AAndZTogetherStepTwiceWhenZIsAllowed, A
// steps on all 4 frames and Z on frames 1 and 3, so 6 steps take 10 to 4.
const EditorCase EDITOR_CASES[] = {
    {"FirstFrameWritesOneIntoSlot1", "{}", {"-"}, R"({"techniqueQueue": [1, 0, 0, 0, 0], "editValue": 1})"},
    {"AAndZStopAtOne", "{}", {"A+Z", "A+Z"}, R"({"editValue": 1, "techniqueQueue": [1]})"},
    {"Numpad1WithMinusSignGivesZero", R"({"editSign": -1})", {"NUM1"}, R"({"editValue": 0, "techniqueQueue": [0]})"},
    {"DAndCStopAt999", R"({"editValue": 999})", {"D+C", "D+C"}, R"({"editValue": 999})"},
    {"Numpad9Past999IsCut", R"({"editValue": 999})", {"NUM9"}, R"({"editValue": 999, "techniqueQueue": [999]})"},
    {"SOnInfoPage0LoadsZero", R"({"panelPage": 0})", {"S"}, R"({"techniqueQueue": [0]})"},
    {"SOnInfoPageMinus2LoadsZero", R"({"panelPage": -2})", {"S"}, R"({"techniqueQueue": [0]})"},
    {"SOnPage8Loads22", R"({"panelPage": 8})", {"S"}, R"({"techniqueQueue": [22]})"},
    {"SKeepsOverwritingWhileHeld", R"({"panelPage": 3})", {"S+D", "S+D"}, R"({"editValue": 7})"},
    // The repeat timer: a key that acted is blocked in the next frame.
    {"XMovesTheCursorEveryOtherFrame", "{}", repeat("X", 3), R"({"queueCursor": 3, "editRepeatTimer": 2})"},
    {"XWrapsFrom5To1", R"({"queueCursor": 5, "techniqueQueue": [0, 0, 0, 0, 7], "editValue": 7})", {"X"},
     R"({"queueCursor": 1, "techniqueQueue": [0, 0, 0, 0, 7], "editValue": 0})"},
    {"Numpad0WrapsFrom1To5", R"({"techniqueQueue": [1, 0, 0, 0, 9]})", {"NUM0"},
     R"({"queueCursor": 5, "editValue": 9, "techniqueQueue": [1, 0, 0, 0, 9]})"},
    {"NumpadDotMovesLikeX", "{}", {"NUMDOT"}, R"({"queueCursor": 2})"},
    {"Numpad5And7TogetherOnly5EveryOtherFrame", "{}", repeat("NUM5+NUM7", 4), R"({"editValue": 11})"},
    {"NumpadStepsFollowTheSign", R"({"editValue": 50})", {"NUMENTER", "-", "NUM7", "-", "NUM3"},
     R"({"editSign": -1, "editValue": 40})"},
    {"AStepsDownEveryFrame", R"({"editValue": 10})", repeat("A", 4), R"({"editValue": 6})"},
    {"AAndZTogetherStepTwiceWhenZIsAllowed", R"({"editValue": 10})", repeat("A+Z", 4), R"({"editValue": 4})"},
    {"ZAloneEveryOtherFrame", R"({"editValue": 10})", repeat("Z", 4), R"({"editValue": 8, "editStepTimer": 1})"},
    {"QStopsAtInfoPageMinus2", R"({"panelPage": -1})", repeat("Q", 3), R"({"panelPage": -2, "editRepeatTimer": 0})"},
    {"WGoesPastPage8", R"({"panelPage": 8})", repeat("W", 3), R"({"panelPage": 10})"},
    {"WWrapsFrom127ToMinus128", R"({"panelPage": 127})", {"W"}, R"({"panelPage": -128})"},
    {"QDoesNothingAtMinus128", R"({"panelPage": -128})", {"Q"}, R"({"panelPage": -128, "editRepeatTimer": 0})"},
    {"OnlyTheFirstHeldSingleStepKeyActs", "{}", {"X+NUM0+W"}, R"({"queueCursor": 2, "panelPage": 1})"},
    // A flipped sign of -128 stays -128; the steps cannot overflow the value.
    {"SignMinus128FlipsToItself", R"({"editSign": -128})", {"NUMENTER"}, R"({"editSign": -128})"},
    {"HugeValueStepsWithoutOverflow", R"({"editValue": 2147483647})", {"NUM9"}, R"({"editValue": 999})"},
    {"HugeNegativeSignStepWithoutOverflow", R"({"editValue": -2147483647, "editSign": -128})", {"NUM9"},
     R"({"editValue": 0})"},
};

// Each EDITOR_CASES entry runs as its own test on a fresh fixture.
class EditorTest : public TechniqueTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(EditorTest, KeysChangeTheQueue) {
    const EditorCase& c = GetParam();
    given(c.before);
    for (const char* keys : c.keys) frame(keys);
    expectState(c.after);
}

// gtest requires the case names used as test names here to be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditorTest, ::testing::ValuesIn(EDITOR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The cast pops slot 1 and moves the rest up; the conditions that refuse it
// leave the queue alone.
struct CastCase {
    const char* name;
    const char* before;
    bool casts;
};

// A cooldown of 1 runs out before the cast is tested but 2 does not. A stepTimer of 0 still counts
// as a step under way.
const CastCase CAST_CASES[] = {
    {"Standing", "{}", true},
    {"CooldownOfOneRunsOutFirst", R"({"techniqueCooldown": 1})", true},
    {"CooldownOfTwo", R"({"techniqueCooldown": 2})", false},
    {"StepStarting", R"({"stepTimer": 1})", false},
    {"StepEnding", R"({"stepTimer": 0})", false},
    {"OffCentreLeft", R"({"sidestepPosition": -1})", false},
    {"OffCentreRight", R"({"sidestepPosition": 1})", false},
    {"DodgeKeyActed", R"({"sidestepThisFrame": 1})", false},
};

class CastConditionTest : public TechniqueTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastConditionTest, SpacePopsOnlyWhenTheHeroStandsReady) {
    const CastCase& c = GetParam();
    // The case's fields are laid over this shared queue and editValue.
    given(R"({"techniqueQueue": [0, 26, 27, 0, 0], "editValue": 25})");
    given(c.before);
    frame("SPACE");
    // Both outcomes include the write-back of editValue 25 into slot 1. On a cast that 25 is
    // popped, the rest move up, and editValue reloads 26 from slot 1. When refused, the queue
    // stays [25, 26, 27, 0, 0].
    if (c.casts)
        expectState(R"({"techniqueQueue": [26, 27, 0, 0, 0], "editValue": 26})");
    else
        expectState(R"({"techniqueQueue": [25, 26, 27, 0, 0], "editValue": 25})");
}

INSTANTIATE_TEST_SUITE_P(Conditions, CastConditionTest, ::testing::ValuesIn(CAST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TechniqueTest, CastKeepsTheMovedQueueWhateverTheCursor) {
    given(R"({"techniqueQueue": [5, 6, 7, 0, 0], "editValue": 5})");
    frame("SPACE");
    expectState(R"({"techniqueQueue": [6, 7, 0, 0, 0], "editValue": 6})", "cursor on slot 1");

    // With the cursor on slot 3, the reload after the shift reads slot 3. That slot now holds 0,
    // where the 7 moved up to slot 2.
    given(R"({"techniqueQueue": [5, 6, 7, 0, 0], "queueCursor": 3, "editValue": 7})");
    frame("SPACE");
    expectState(R"({"techniqueQueue": [6, 7, 0, 0, 0], "editValue": 0})", "cursor on slot 3");
    // This frame writes the 0 back into slot 3, which already holds 0, so the moved queue
    // survives.
    frame("-");
    expectState(R"({"techniqueQueue": [6, 7, 0, 0, 0]})", "the next write-back keeps it");
}

// Thunder sets no cooldown, so Space held empties the queue a cast a frame.
TEST_F(TechniqueTest, SpaceHeldCastsEveryFrameWithoutACooldown) {
    given(R"({"techniqueQueue": [5, 5, 5, 0, 0], "editValue": 5})");
    int thunders = 0;
    for (int f = 0; f < 5; ++f)
        for (const std::string& e : frame("SPACE")) thunders += e == "雷.wav";
    EXPECT_EQ(thunders, 3);
    expectState(R"({"mp": 200, "techniqueQueue": [0, 0, 0, 0, 0]})");
}

// Slot numbers sit 32 pixels apart from x 486. The cursor box for slot 3 spans 544 to 576,
// enclosing that slot's text at 550.
TEST_F(TechniqueTest, CursorAndSlotNumbersAreDrawnInTheQueueRow) {
    given(R"({"techniqueQueue": [24, 3, 999, 0, 8], "queueCursor": 3, "editValue": 999})");
    noKeys();
    runQueueEditor(w());
    const std::vector<TraceCall> boxes = callsOf("DrawBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].num("x1"), 544);
    EXPECT_EQ(boxes[0].num("y1"), 40);
    EXPECT_EQ(boxes[0].num("x2"), 576);
    EXPECT_EQ(boxes[0].num("y2"), 72);
    EXPECT_EQ(boxes[0].num("color"), 200);
    const long white = static_cast<long>(w().game.colorWhite);
    const std::vector<Text> want = {{486, 50, "24", white, 16}, {518, 50, "3", white, 16}, {550, 50, "999", white, 16},
                                    {582, 50, "0", white, 16},  {614, 50, "8", white, 16}};
    EXPECT_EQ(texts(), want);
}

// Whatever --state puts in the cursor, nothing outside the five slots is
// read or written: the write-back and the cast's reload do nothing, the
// cursor box is not drawn, and the slot keys bring the cursor back in.
TEST_F(TechniqueTest, CursorOutsideTheQueueTouchesNothing) {
    // The values span both ends of a 32-bit int, as well as 0 and 6 just outside the slots.
    for (long cursor : {0L, 6L, -5L, 2147483647L, -2147483648L}) {
        SCOPED_TRACE(cursor);
        given(R"({"techniqueQueue": [5, 6, 7, 8, 9], "editValue": 42, "editLoaded": 0, "queueCursor": )" +
              std::to_string(cursor) + "}");
        clearTrace();
        noKeys();
        runQueueEditor(w());
        EXPECT_TRUE(callsOf("DrawBox").empty());
        expectState(R"({"techniqueQueue": [5, 6, 7, 8, 9], "editValue": 42})");
        frame("SPACE");
        // Space still pops and shifts the queue. editValue stays 42 because the reload into an
        // out-of-range cursor is skipped.
        expectState(R"({"techniqueQueue": [6, 7, 8, 9, 0], "editValue": 42})");
    }
    // X from 99 and numpad 0 from -7 land on slots 1 and 5, and editValue then loads that slot's
    // value.
    given(R"({"queueCursor": 99, "techniqueQueue": [1, 2, 3, 4, 5]})");
    frame("X");
    expectState(R"({"queueCursor": 1, "editValue": 1})");
    given(R"({"queueCursor": -7, "editRepeatTimer": 0})");
    frame("NUM0");
    expectState(R"({"queueCursor": 5, "editValue": 5})");
}

}  // namespace
