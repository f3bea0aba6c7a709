/*
 * Runs the replay tool end to end and checks the pieces it is built on. runReplayInProcess takes a
 * request (key script, seed, frame limit, optional starting state, screenshot and digest outputs).
 * It returns an exit code, error text, a JSON dump of the final state and, on request, per-frame
 * dumps and a call trace. The tests cover determinism by seed, the shape of the dump, the checks
 * made on a state override or a script before any frame runs, and how pictures and digests are
 * tied to flip numbers. The later tests cover option parsing, key scripts, the JSON reader,
 * range-checked decimals and the escaping of bytes for display.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "decimal.h"
#include "game_fixture.h"
#include "key_script.h"
#include "platform/kit.h"
#include "printable.h"
#include "replay.h"
#include "state_json.h"

namespace {

TEST(Replay, SameSeedAndScriptGiveTheSameDump) {
    // A title line comes first, then lines of "count keys", where "-" holds nothing and "+" joins
    // keys held together.
    ReplayRequest request{.keys = "title ENTER\n1 -\n9 UP\n4 LEFT+Z\n2 DOWN\n", .seed = 7};
    ReplayResult a = runReplayInProcess(request);
    ReplayResult b = runReplayInProcess(request);
    ASSERT_EQ(a.code, 0) << a.error;
    EXPECT_FALSE(a.dumpText.empty());
    // Two runs of one request must give byte-identical text, so the dump depends on nothing but
    // the request.
    EXPECT_EQ(a.dumpText, b.dumpText);
    request.seed = 8;
    // Changing only the seed must change the dump, so the seed reaches draws that matter within
    // these few frames.
    ReplayResult c = runReplayInProcess(request);
    EXPECT_NE(a.dumpText, c.dumpText);
}

TEST(Replay, DumpHasEveryPartOfTheState) {
    ReplayResult r = runReplayInProcess({});
    ASSERT_EQ(r.code, 0) << r.error;
    // Without a script: Enter on the title, then the run ends before play.
    EXPECT_EQ(num(r.dump, "frame"), 0);
    EXPECT_EQ(num(r.dump, "gameMode"), MODE_PLAYING);
    // The dump writes whole fixed arrays, so these sizes are capacities: 5 queue slots, 21 info
    // flags, 50 area-origin entries, 12 enemies and 30 stones.
    EXPECT_EQ(r.dump.find("techniqueQueue")->items.size(), 5u);
    EXPECT_EQ(r.dump.find("infoFound")->items.size(), 21u);
    EXPECT_EQ(r.dump.find("areaOrigins")->items.size(), 50u);
    ASSERT_EQ(r.dump.find("enemies")->items.size(), 12u);
    EXPECT_EQ(num(r.dump.find("enemies")->items[0], "hp"), 10000);
    ASSERT_EQ(r.dump.find("stones")->items.size(), 30u);
    EXPECT_EQ(num(r.dump.find("stones")->items[15], "row"), 1);
    const JsonValue& fry = *r.dump.find("smallFry");
    // Small-fry are dumped as parallel arrays, one per field, each as long as the 10000-slot
    // capacity.
    for (const char* f : {"row", "col", "area", "hp", "asleep", "freezeTimer", "attackRoll", "done", "killCounted",
                          "distance"}) {
        ASSERT_NE(fry.find(f), nullptr) << f;
        EXPECT_EQ(fry.find(f)->items.size(), 10000u) << f;
    }
    // Scalars from several groups of the world (player, serious state, boss, scratch, reflect,
    // editor, panel, colours) must each appear at the top level.
    for (const char* f : {"playerDepth", "seriousState", "bossTornadoTimer", "drawLayer", "reflectReach",
                          "editSign", "panelPage", "colorWhite"}) {
        EXPECT_NE(r.dump.find(f), nullptr) << f;
    }
    const JsonValue& kit = *r.dump.find("kit");
    // 20000 is two draws for each of the 10000 small-fry slots, so nothing else draws before play;
    // the single flip is the title being shown.
    EXPECT_EQ(num(kit, "randCalls"), 20000);
    EXPECT_EQ(num(kit, "flips"), 1);
}

TEST(Replay, FramesOptionRunsPastTheScriptAndStopsThere) {
    // The limit of 5 frames goes past the two scripted frames; wantFrames asks for a dump after
    // each frame and wantTrace for the call trace.
    ReplayResult r = runReplayInProcess({.keys = "2 UP\n", .frames = 5, .wantFrames = true, .wantTrace = true});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "frame"), 5);
    ASSERT_EQ(r.frames.size(), 5u);
    // The per-frame dumps leave out the small-fry arrays that the final dump has.
    EXPECT_EQ(r.frames[4].find("smallFry"), nullptr);
    // The list is indexed from 0, so play frame 3 sits at index 2.
    EXPECT_EQ(num(r.frames[2], "frame"), 3);
    // The trace numbers the frames, 0 for the title.
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(num(r.trace.front(), "f"), 0);
    EXPECT_EQ(num(r.trace.back(), "f"), 5);
    long flips = 0;
    for (const JsonValue& t : r.trace) flips += t.find("op")->text == "ScreenFlip";
    // Six flips are the title plus one for each of the five play frames.
    EXPECT_EQ(flips, 6);

    // A limit shorter than the script cuts it short: 20 frames of UP stop after frame 3.
    r = runReplayInProcess({.keys = "20 UP\n", .frames = 3});
    EXPECT_EQ(num(r.dump, "frame"), 3);
}

TEST(Replay, StateIsAppliedBeforeTheTitle) {
    // Objects with number keys set single elements by 0-based index ("4" is the last queue slot),
    // arrays set the leading elements, nested objects set fields of records, and "kit": {} is
    // accepted.
    ReplayResult r = runReplayInProcess({.keys = "1 -\n",
                                         .state = R"({"koCount": 12, "techniqueQueue": {"1": 24, "4": 7},
                                                     "enemies": {"11": {"hp": 5}}, "playerDepth": 4.5,
                                                     "smallFry": {"hp": {"9999": 3}}, "infoFound": [1, 0, 1],
                                                     "frame": 99, "kit": {}})"});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "koCount"), 12);
    const auto& queue = r.dump.find("techniqueQueue")->items;
    // Slot 1 is the editor's: its first frame writes the edited 1 there.
    EXPECT_EQ(queue[0].number, 1);
    EXPECT_EQ(queue[1].number, 24);
    EXPECT_EQ(queue[4].number, 7);
    EXPECT_EQ(num(r.dump.find("enemies")->items[11], "hp"), 5);
    // Element 9999 is the last small-fry slot.
    EXPECT_EQ(r.dump.find("smallFry")->find("hp")->items[9999].number, 3);
    EXPECT_EQ(r.dump.find("infoFound")->items[2].number, 1);
    // The state's frame value of 99 does not carry into the run: after the one scripted frame the
    // counter reads 1.
    EXPECT_EQ(num(r.dump, "frame"), 1);
}

TEST(Replay, BadInputsAreRefusedBeforeTheRun) {
    // An unknown field, a text value for a number, enemy 12 when the enemies are 0 to 11, six
    // queue entries for five slots, a fraction where an integer is needed, a top level that is not
    // an object, cut JSON, and numbers past any range the game can hold.
    const char* badStates[] = {R"({"noSuchField": 1})", R"({"hp": "many"})", R"({"enemies": {"12": {}}})",
                               R"({"techniqueQueue": [1,2,3,4,5,6]})", R"({"hp": 1.5})", "[1]", "{",
                               R"({"infoFound": [1e300]})", R"({"areaOrigins": {"3": -1e19}})",
                               R"({"playerDepth": 1e300})"};
    for (const char* state : badStates) {
        ReplayResult r = runReplayInProcess({.keys = "1 -\n", .state = state});
        EXPECT_EQ(r.code, REPLAY_BAD_USAGE) << state;
        // Each refusal must carry a message as well as the code.
        EXPECT_FALSE(r.error.empty()) << state;
    }
    // An unknown key name, a count that is not a number, a negative count, a title line after a
    // frame line, a missing count, a title line with no keys, and an empty key between two plus
    // signs.
    const char* badScripts[] = {"1 JUMP\n", "x UP\n", "-3 UP\n", "1 -\ntitle ENTER\n", "UP\n", "title\n",
                                "1 UP++Z\n"};
    for (const char* script : badScripts) {
        ReplayResult r = runReplayInProcess({.keys = script});
        EXPECT_EQ(r.code, REPLAY_BAD_USAGE) << script;
    }
}

// Values that would overflow the game's arithmetic are refused, naming the
// field; those at the ends of the ranges run (the sanitizer build sees any
// overflow they would still cause).
TEST(Replay, StateValuesWithinTheGamesArithmetic) {
    struct Case {
        const char* state;
        // The refusal is matched as a substring, so the shorter texts check only that the right
        // field or element is named.
        const char* refusal;  // nullptr: the run goes ahead
    };
    // Area origins must lie from 0 to 100; player row and column must stay 101 inside each end of
    // the 32-bit range, from -2147483648 + 101 = -2147483547 to 2147483647 - 101 = 2147483546. The
    // cases probe one past each end and then the ends themselves, including all 50 origins at 100.
    const Case cases[] = {
        {R"({"areaOrigins": {"3": -2147483648}})", "areaOrigins: element 3: expected a number from 0 to 100"},
        {R"({"areaOrigins": [0, 101]})", "areaOrigins: element 1"},
        {R"({"areaOrigins": {"4": -1}})", "areaOrigins: element 4"},
        {R"({"playerRow": -2147483648})", "playerRow: expected a number from -2147483547 to 2147483546"},
        {R"({"playerCol": 2147483647})", "playerCol: expected a number"},
        {R"({"playerRow": 2147483547})", "playerRow"},
        {R"({"areaOrigins": [100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                             100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                             100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100]})",
         nullptr},
        {R"({"areaOrigins": {"1": 0, "2": 0, "3": 0, "4": 0}})", nullptr},
        {R"({"playerRow": -2147483547, "playerCol": -2147483547})", nullptr},
        {R"({"playerRow": 2147483546, "playerCol": 2147483546, "playerAxis": -1})", nullptr},
    };
    for (const Case& c : cases) {
        // The script moves up, down, left and right, so positions set at either end are pushed
        // both ways.
        ReplayResult r = runReplayInProcess({.keys = "3 UP\n3 DOWN\n2 LEFT\n3 UP\n2 RIGHT\n3 DOWN\n", .state = c.state});
        if (c.refusal) {
            EXPECT_EQ(r.code, REPLAY_BAD_USAGE) << c.state;
            EXPECT_NE(r.error.find(c.refusal), std::string::npos) << c.state << ": " << r.error;
        } else {
            EXPECT_EQ(r.code, 0) << c.state << ": " << r.error;
        }
    }
}

// A mode the game does not have ends the run with an error instead of leaving
// the mode loop going round for ever.
TEST(Replay, AModeTheGameDoesNotHaveEndsTheRun) {
    ScratchDir dir;
    ReplayOptions options;
    options.dir = dir.path();
    options.frames = 5;
    // The hook runs after each shown frame, so writing through gameWorld() changes the live game
    // between frames 2 and 3.
    options.onFrameShown = [](long frame) {
        if (frame == 2) gameWorld().game.gameMode = 3;
    };
    std::string error;
    // This path reports -1 with a message rather than the bad-usage code used for refused input.
    EXPECT_EQ(runReplay(options, error), -1);
    EXPECT_NE(error.find("mode 3"), std::string::npos) << error;
}

TEST(Replay, TitleScriptWithoutEnterEndsAtTheTitle) {
    // "title -" presses nothing on the title, so Enter never comes, the frame lines never run, and
    // the run ends at frame 0 in the title mode.
    ReplayResult r = runReplayInProcess({.keys = "title -\n5 UP\n"});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "frame"), 0);
    EXPECT_EQ(num(r.dump, "gameMode"), MODE_TITLE);
}

TEST(Replay, ScreenshotOfTheTitleAndOfAFrame) {
    ScratchDir out;
    ReplayResult r = runReplayInProcess(
        {.keys = "2 -\n", .screenshots = {{1, out.file("title.png")}, {3, out.file("frame2.png")}}});
    ASSERT_EQ(r.code, 0) << r.error;
    for (const char* name : {"title.png", "frame2.png"}) {
        std::ifstream png(out.file(name), std::ios::binary);
        char signature[8] = {};
        png.read(signature, 8);
        // A PNG file starts with one byte followed by the letters "PNG", so bytes 1 to 3 show that
        // a real PNG was written.
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
    }
    // A picture that cannot be written fails the run instead of going missing.
    ReplayResult bad = runReplayInProcess({.keys = "1 -\n", .screenshots = {{1, out.file("none/title.png")}}});
    // The directory "none" does not exist under the scratch directory, so the write fails and the
    // message must name the path.
    EXPECT_EQ(bad.code, REPLAY_BAD_USAGE);
    EXPECT_NE(bad.error.find("none/title.png"), std::string::npos) << bad.error;
    // So does a picture the run never reached: the message says how far it got.
    ReplayResult missed = runReplayInProcess(
        {.keys = "2 -\n", .screenshots = {{1, out.file("first.png")}, {60, out.file("late.png")}}});
    EXPECT_EQ(missed.code, REPLAY_BAD_USAGE);
    EXPECT_NE(missed.error.find("flip 60"), std::string::npos) << missed.error;
    EXPECT_NE(missed.error.find("after 3 flips"), std::string::npos) << missed.error;  // the title, two frames
    // The unreached picture must not be written at all, not even as an empty file.
    EXPECT_FALSE(std::filesystem::exists(out.file("late.png")));
}

// The digest lines a run wrote into one file.
std::vector<std::string> digestLines(const std::string& path) {
    // A file that cannot be opened gives an empty list, because the first getline fails.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Replay, ScreenDigestsOfChosenFlips) {
    ScratchDir out;
    const std::string a = out.file("a.txt"), b = out.file("b.txt");
    // Flip 9 never comes: the run ends after play frame 2 (flip 3).
    ReplayRequest request{.keys = "2 -\n", .screenDigests = {{3, a}, {1, a}, {9, a}, {3, b}}};
    ReplayResult r = runReplayInProcess(request);
    ASSERT_EQ(r.code, 0) << r.error;
    std::vector<std::string> first = digestLines(a);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].substr(0, 2), "1 ");
    // Lines come in flip order, 1 then 3, not in the order they were asked for.
    EXPECT_EQ(first[1].substr(0, 2), "3 ");
    // Each line is the flip number, a space and 16 characters of digest.
    EXPECT_EQ(first[0].size(), 2u + 16u);
    EXPECT_NE(first[0].substr(2), first[1].substr(2)) << "the title and a play frame look alike";
    // File b gets only its own flip 3, with the same digest that file a has.
    EXPECT_EQ(digestLines(b), std::vector<std::string>{first[1]});

    // The same run gives the same digests; the title does not depend on the seed.
    ASSERT_EQ(runReplayInProcess(request).code, 0);
    // Equality after a second run shows each run rewrites the file instead of appending to it.
    EXPECT_EQ(digestLines(a), first);
    request.seed = 7;
    ASSERT_EQ(runReplayInProcess(request).code, 0);
    // Only the title line is compared after the seed changes, since play frames may differ by
    // seed.
    EXPECT_EQ(digestLines(a)[0], first[0]);

    ReplayResult bad = runReplayInProcess({.keys = "1 -\n", .screenDigests = {{1, out.file("none/d.txt")}}});
    EXPECT_EQ(bad.code, REPLAY_BAD_USAGE);
    // A digest file that cannot be written fails the run and the message names the path.
    EXPECT_NE(bad.error.find("none/d.txt"), std::string::npos) << bad.error;
}

struct ArgsCase {
    std::vector<const char*> args;
    bool ok;
    // An empty message matches any error text, since find of an empty string returns 0.
    const char* message = "";  // part of the error
};

TEST(ReplayArgs, OptionsAndTheirErrors) {
    const ArgsCase cases[] = {
        {{"--seed", "5", "--frames", "10", "--screenshot", "2:a.png", "--screenshot", "9:b.png", "--screen-digest",
          "4:d.txt"},
         true},
        {{"--seed"}, false, "--seed needs a value"},
        {{"--seed", "x"}, false, "--seed"},
        {{"--frames", "-1"}, false, "--frames"},
        {{"--screenshot", "a.png"}, false, "--screenshot"},
        {{"--screenshot", "0:a.png"}, false, "--screenshot"},
        {{"--screen-digest", "d.txt"}, false, "--screen-digest"},
        {{"--screen-digest", "3:"}, false, "--screen-digest"},
        {{"--bogus", "1"}, false, "unknown option --bogus"},
        {{"--bogus"}, false, "unknown option --bogus"},
        {{"--seed", "5", "--frames"}, false, "--frames needs a value"},
    };
    for (const ArgsCase& c : cases) {
        // argv[0] holds a program name, as main would receive it, so parsing starts after it.
        std::vector<char*> argv{const_cast<char*>("porom-replay")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        ReplayOptions options;
        std::string error;
        const std::string what = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(parseReplayArgs(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << what;
        EXPECT_NE(error.find(c.message), std::string::npos) << what << ": " << error;
        EXPECT_FALSE(options.help) << what;
        // Only the first case succeeds, so these checks read back its values, and screenshots keep
        // the order they were given.
        if (c.ok) {
            EXPECT_EQ(options.seed, 5u);
            EXPECT_EQ(options.frames, 10);
            ASSERT_EQ(options.screenshots.size(), 2u);
            EXPECT_EQ(options.screenshots[1].flip, 9u);
            ASSERT_EQ(options.screenDigests.size(), 1u);
            EXPECT_EQ(options.screenDigests[0].flip, 4u);
            EXPECT_EQ(options.screenDigests[0].path, "d.txt");
            // Without an option naming a directory, dir keeps POROM_ASSET_DIR.
            EXPECT_EQ(options.dir, POROM_ASSET_DIR);
        }
    }
    // --help asks for the usage and nothing else, wherever it stands.
    for (std::vector<const char*> args : {std::vector{"--help"}, std::vector{"--seed", "5", "-h", "--bogus"}}) {
        args.insert(args.begin(), "porom-replay");
        ReplayOptions options;
        std::string error;
        EXPECT_TRUE(parseReplayArgs(static_cast<int>(args.size()), const_cast<char**>(args.data()), options, error));
        EXPECT_TRUE(options.help) << args[1];
    }
}

TEST(KeyScripts, RunsTitleEntriesAndComments) {
    KeyScript s;
    std::string error;
    // Lines starting with # and anything after # on a line are ignored, as are blank lines; title
    // keys are separated by commas.
    ASSERT_TRUE(parseKeyScript("# a run\ntitle LSHIFT, ENTER\n1 -   # still\n\n21 UP\n3 Z+SPACE\n0 X\n", s, error))
        << error;
    ASSERT_EQ(s.title.size(), 2u);
    EXPECT_EQ(s.title[0], KeySet{KIT_KEY_LSHIFT});
    // 1 + 21 + 3 frames make 25; "0 X" adds none.
    EXPECT_EQ(s.frameCount(), 25);
    EXPECT_TRUE(s.keysOfFrame(1)->empty());
    // Frames count from 1: frame 1 holds nothing, frames 2 to 22 hold UP, frames 23 to 25 hold Z
    // and SPACE, and frame 26 is past the end.
    EXPECT_EQ(*s.keysOfFrame(2), KeySet{KIT_KEY_UP});
    EXPECT_EQ(*s.keysOfFrame(22), KeySet{KIT_KEY_UP});
    EXPECT_EQ(*s.keysOfFrame(23), (KeySet{KIT_KEY_Z, KIT_KEY_SPACE}));
    EXPECT_EQ(s.keysOfFrame(26), nullptr);
    // The lookup goes on from the last frame asked; an earlier one starts over.
    EXPECT_EQ(*s.keysOfFrame(23), (KeySet{KIT_KEY_Z, KIT_KEY_SPACE}));
    EXPECT_TRUE(s.keysOfFrame(1)->empty());
    // There is no frame 0 in a script.
    EXPECT_EQ(s.keysOfFrame(0), nullptr);
    EXPECT_EQ(keyCodeOfName("NUMENTER"), KIT_KEY_NUMPADENTER);
    // "E" is not a key name the table knows, so the lookup returns -1.
    EXPECT_EQ(keyCodeOfName("E"), -1);
}

TEST(Json, ParsesWhatTheDumpAndStateFilesUse) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parseJson(R"( {"a": [1, -2.5, true, null], "b": {"c": "x\"\u00e9\ud83d\ude00"}} )", v, error))
        << error;
    EXPECT_EQ(v.find("a")->items[1].number, -2.5);
    EXPECT_EQ(v.find("b")->find("c")->text, "x\"\xC3\xA9\xF0\x9F\x98\x80");
    // Empty text, an unclosed object, a trailing comma, a missing colon, a leading zero with
    // garbage, an unknown escape, text after the value, and a cut literal.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "01x", "\"\\q\"", "[1] 2", "nul"}) {
        EXPECT_FALSE(parseJson(bad, v, error)) << bad;
    }
    std::string deep(1000, '[');
    EXPECT_FALSE(parseJson(deep, v, error));
    // Containers of every size come back whole (the first pass counts them).
    ASSERT_TRUE(parseJson(R"([[], {}, [[1], [2, 3]], {"a": {"b": []}, "c": [4]}])", v, error)) << error;
    ASSERT_EQ(v.items.size(), 4u);
    EXPECT_EQ(v.items[2].items[1].items[1].number, 3);
    EXPECT_EQ(v.items[3].find("c")->items[0].number, 4);
    EXPECT_EQ(v.items[3].find("a")->find("b")->type, JsonValue::Type::Array);
}

struct NumberCase {
    const char* text;
    bool ok;
    double value = 0;
    const char* message = "";  // part of the error
};

TEST(Json, NumbersAsJsonWritesThem) {
    const NumberCase cases[] = {
        {"0", true, 0},
        {"-99", true, -99},
        {"4.5", true, 4.5},
        {"1.5e3", true, 1500},
        {"2E-1", true, 0.2},
        {"4294967295", true, 4294967295.0},
        {"+5", false, 0, "no plus sign"},
        {"007", false, 0, "no leading zero"},
        {"-01", false, 0, "no leading zero"},
        {"5.", false, 0, "decimal point"},
        {".5", false, 0, "expected a value"},
        {"1e", false, 0, "exponent"},
        {"-", false, 0, "expected a value"},
        {"1e999", false, 0, "out of range"},
        {"0x10", false, 0, "more after the value"},
    };
    for (const NumberCase& c : cases) {
        JsonValue v;
        std::string error;
        EXPECT_EQ(parseJson(c.text, v, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v.number, c.value) << c.text;
        }
        // The successful cases have an empty message, which any error text contains.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
    }
}

TEST(Json, ByteOrderMarkLimitAndMessages) {
    JsonValue v;
    std::string error;
    // A UTF-8 byte order mark before the value is skipped.
    ASSERT_TRUE(parseJson("\xEF\xBB\xBF{\"a\": 1}", v, error)) << error;
    EXPECT_EQ(v.find("a")->number, 1);
    // The limit counts every value, the containers too; nothing is built past it.
    EXPECT_TRUE(parseJson("[1, [2]]", v, error, 4));
    EXPECT_FALSE(parseJson("[1, [2], 3]", v, error, 4));
    EXPECT_NE(error.find("5 values"), std::string::npos) << error;
    EXPECT_TRUE(v.items.empty());
    // A byte that cannot be shown is named by its escape.
    EXPECT_FALSE(parseJson("[1, \xFF]", v, error));
    // The offset counts bytes from 0: '[' is 0, '1' is 1, ',' is 2, the space is 3, so the bad
    // byte is at 4.
    EXPECT_NE(error.find("\"\\xff\" at offset 4"), std::string::npos) << error;
}

struct DecimalCase {
    const char* text;
    long min, max;
    bool ok;
    long value = 0;
};

TEST(Decimal, PlainDigitsOnly) {
    const DecimalCase cases[] = {
        {"0", 0, 10, true, 0},        {"10", 0, 10, true, 10},     {"-7", -10, 10, true, -7},
        {"11", 0, 10, false},         {"-1", 0, 10, false},        {"+5", 0, 10, false},
        {"007", 0, 10, false},        {" 5", 0, 10, false},        {"5 ", 0, 10, false},
        {"", 0, 10, false},           {"5x", 0, 10, false},        {"99999999999999999999", 0, 10, false},
        {"\xEF\xBB\xBF" "5", 0, 10, false},
    };
    for (const DecimalCase& c : cases) {
        long out = -1234;
        std::string why;
        EXPECT_EQ(parseDecimal(c.text, c.min, c.max, out, &why), c.ok) << c.text;
        // On failure out keeps the sentinel -1234, so it is written only on success, and why is
        // filled exactly when parsing fails.
        EXPECT_EQ(out, c.ok ? c.value : -1234) << c.text;
        EXPECT_EQ(why.empty(), c.ok) << c.text;
    }
}

TEST(Printable, EscapesWhatATerminalCannotShow) {
    // inQuotes wraps text in double quotes and leaves valid multibyte UTF-8 as it is.
    EXPECT_EQ(inQuotes("plain ポロム"), "\"plain ポロム\"");
    // A NUL byte becomes \x00, a newline becomes \n, and quotes and backslashes get a backslash.
    EXPECT_EQ(inQuotes(std::string("a\0b\n\"\\", 6)), R"("a\x00b\n\"\\")");
    // Bytes that are not UTF-8: a lone lead, a cut sequence, an overlong form, a surrogate.
    EXPECT_EQ(printable("\xff\xc3 \xe3\x81 \xc0\x80 \xed\xa0\x80"), R"(\xff\xc3 \xe3\x81 \xc0\x80 \xed\xa0\x80)");
    std::string out;
    appendJsonString(out, "a\"\\\n");
    // appendJsonString appends to what out already holds, adding the quotes and JSON escapes.
    EXPECT_EQ(out, "\"a\\\"\\\\\\n\"");
}

}  // namespace
