#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "key_script.h"
#include "platform/kit.h"
#include "replay.h"
#include "state_json.h"

namespace {

TEST(Replay, SameSeedAndScriptGiveTheSameDump) {
    ReplayRequest request{.keys = "title ENTER\n1 -\n9 UP\n4 LEFT+Z\n2 DOWN\n", .seed = 7};
    ReplayResult a = runReplayInProcess(request);
    ReplayResult b = runReplayInProcess(request);
    ASSERT_EQ(a.code, 0) << a.error;
    EXPECT_FALSE(a.dumpText.empty());
    EXPECT_EQ(a.dumpText, b.dumpText);
    request.seed = 8;
    ReplayResult c = runReplayInProcess(request);
    EXPECT_NE(a.dumpText, c.dumpText);
}

TEST(Replay, DumpHasEveryPartOfTheState) {
    ReplayResult r = runReplayInProcess({});
    ASSERT_EQ(r.code, 0) << r.error;
    // Without a script: Enter on the title, then the run ends before play.
    EXPECT_EQ(num(r.dump, "frame"), 0);
    EXPECT_EQ(num(r.dump, "gameMode"), MODE_PLAYING);
    EXPECT_EQ(r.dump.find("techniqueQueue")->items.size(), 5u);
    EXPECT_EQ(r.dump.find("infoFound")->items.size(), 21u);
    EXPECT_EQ(r.dump.find("areaOrigins")->items.size(), 50u);
    ASSERT_EQ(r.dump.find("enemies")->items.size(), 12u);
    EXPECT_EQ(num(r.dump.find("enemies")->items[0], "hp"), 10000);
    ASSERT_EQ(r.dump.find("stones")->items.size(), 30u);
    EXPECT_EQ(num(r.dump.find("stones")->items[15], "row"), 1);
    const JsonValue& fry = *r.dump.find("smallFry");
    for (const char* f : {"row", "col", "area", "hp", "asleep", "freezeTimer", "attackRoll", "done", "killCounted",
                          "distance"}) {
        ASSERT_NE(fry.find(f), nullptr) << f;
        EXPECT_EQ(fry.find(f)->items.size(), 10000u) << f;
    }
    for (const char* f : {"playerDepth", "seriousState", "bossTornadoTimer", "drawLayer", "reflectReach",
                          "editSign", "panelPage", "colorWhite"}) {
        EXPECT_NE(r.dump.find(f), nullptr) << f;
    }
    const JsonValue& kit = *r.dump.find("kit");
    EXPECT_EQ(num(kit, "randCalls"), 20000);
    EXPECT_EQ(num(kit, "flips"), 1);
}

TEST(Replay, FramesOptionRunsPastTheScriptAndStopsThere) {
    ReplayResult r = runReplayInProcess({.keys = "2 UP\n", .frames = 5, .wantFrames = true, .wantTrace = true});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "frame"), 5);
    ASSERT_EQ(r.frames.size(), 5u);
    EXPECT_EQ(r.frames[4].find("smallFry"), nullptr);
    EXPECT_EQ(num(r.frames[2], "frame"), 3);
    // The trace numbers the frames, 0 for the title.
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(num(r.trace.front(), "f"), 0);
    EXPECT_EQ(num(r.trace.back(), "f"), 5);
    long flips = 0;
    for (const JsonValue& t : r.trace) flips += t.find("op")->text == "ScreenFlip";
    EXPECT_EQ(flips, 6);

    r = runReplayInProcess({.keys = "20 UP\n", .frames = 3});
    EXPECT_EQ(num(r.dump, "frame"), 3);
}

TEST(Replay, StateIsAppliedBeforeTheTitle) {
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
    EXPECT_EQ(r.dump.find("smallFry")->find("hp")->items[9999].number, 3);
    EXPECT_EQ(r.dump.find("infoFound")->items[2].number, 1);
    EXPECT_EQ(num(r.dump, "frame"), 1);
}

TEST(Replay, BadInputsAreRefusedBeforeTheRun) {
    const char* badStates[] = {R"({"noSuchField": 1})", R"({"hp": "many"})", R"({"enemies": {"12": {}}})",
                               R"({"techniqueQueue": [1,2,3,4,5,6]})", R"({"hp": 1.5})", "[1]", "{",
                               R"({"infoFound": [1e300]})", R"({"areaOrigins": {"3": -1e19}})",
                               R"({"playerDepth": 1e300})"};
    for (const char* state : badStates) {
        ReplayResult r = runReplayInProcess({.keys = "1 -\n", .state = state});
        EXPECT_EQ(r.code, REPLAY_BAD_USAGE) << state;
        EXPECT_FALSE(r.error.empty()) << state;
    }
    const char* badScripts[] = {"1 JUMP\n", "x UP\n", "-3 UP\n", "1 -\ntitle ENTER\n", "UP\n", "title\n",
                                "1 UP++Z\n"};
    for (const char* script : badScripts) {
        ReplayResult r = runReplayInProcess({.keys = script});
        EXPECT_EQ(r.code, REPLAY_BAD_USAGE) << script;
    }
}

TEST(Replay, TitleScriptWithoutEnterEndsAtTheTitle) {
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
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
    }
    // A picture that cannot be written fails the run instead of going missing.
    ReplayResult bad = runReplayInProcess({.keys = "1 -\n", .screenshots = {{1, out.file("none/title.png")}}});
    EXPECT_EQ(bad.code, REPLAY_BAD_USAGE);
    EXPECT_NE(bad.error.find("none/title.png"), std::string::npos) << bad.error;
    // So does a picture the run never reached: the message says how far it got.
    ReplayResult missed = runReplayInProcess(
        {.keys = "2 -\n", .screenshots = {{1, out.file("first.png")}, {60, out.file("late.png")}}});
    EXPECT_EQ(missed.code, REPLAY_BAD_USAGE);
    EXPECT_NE(missed.error.find("flip 60"), std::string::npos) << missed.error;
    EXPECT_NE(missed.error.find("after 3 flips"), std::string::npos) << missed.error;  // the title, two frames
    EXPECT_FALSE(std::filesystem::exists(out.file("late.png")));
}

// The digest lines a run wrote into one file.
std::vector<std::string> digestLines(const std::string& path) {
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
    EXPECT_EQ(first[1].substr(0, 2), "3 ");
    EXPECT_EQ(first[0].size(), 2u + 16u);
    EXPECT_NE(first[0].substr(2), first[1].substr(2)) << "the title and a play frame look alike";
    EXPECT_EQ(digestLines(b), std::vector<std::string>{first[1]});

    // The same run gives the same digests; the title does not depend on the seed.
    ASSERT_EQ(runReplayInProcess(request).code, 0);
    EXPECT_EQ(digestLines(a), first);
    request.seed = 7;
    ASSERT_EQ(runReplayInProcess(request).code, 0);
    EXPECT_EQ(digestLines(a)[0], first[0]);

    ReplayResult bad = runReplayInProcess({.keys = "1 -\n", .screenDigests = {{1, out.file("none/d.txt")}}});
    EXPECT_EQ(bad.code, REPLAY_BAD_USAGE);
    EXPECT_NE(bad.error.find("none/d.txt"), std::string::npos) << bad.error;
}

struct ArgsCase {
    std::vector<const char*> args;
    bool ok;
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
        std::vector<char*> argv{const_cast<char*>("porom-replay")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        ReplayOptions options;
        std::string error;
        const std::string what = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(parseReplayArgs(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << what;
        EXPECT_NE(error.find(c.message), std::string::npos) << what << ": " << error;
        EXPECT_FALSE(options.help) << what;
        if (c.ok) {
            EXPECT_EQ(options.seed, 5u);
            EXPECT_EQ(options.frames, 10);
            ASSERT_EQ(options.screenshots.size(), 2u);
            EXPECT_EQ(options.screenshots[1].flip, 9u);
            ASSERT_EQ(options.screenDigests.size(), 1u);
            EXPECT_EQ(options.screenDigests[0].flip, 4u);
            EXPECT_EQ(options.screenDigests[0].path, "d.txt");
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
    ASSERT_TRUE(parseKeyScript("# a run\ntitle LSHIFT, ENTER\n1 -   # still\n\n21 UP\n3 Z+SPACE\n0 X\n", s, error))
        << error;
    ASSERT_EQ(s.title.size(), 2u);
    EXPECT_EQ(s.title[0], KeySet{KIT_KEY_LSHIFT});
    EXPECT_EQ(s.frameCount(), 25);
    EXPECT_TRUE(s.keysOfFrame(1)->empty());
    EXPECT_EQ(*s.keysOfFrame(2), KeySet{KIT_KEY_UP});
    EXPECT_EQ(*s.keysOfFrame(22), KeySet{KIT_KEY_UP});
    EXPECT_EQ(*s.keysOfFrame(23), (KeySet{KIT_KEY_Z, KIT_KEY_SPACE}));
    EXPECT_EQ(s.keysOfFrame(26), nullptr);
    EXPECT_EQ(keyCodeOfName("NUMENTER"), KIT_KEY_NUMPADENTER);
    EXPECT_EQ(keyCodeOfName("E"), -1);
}

TEST(Json, ParsesWhatTheDumpAndStateFilesUse) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parseJson(R"( {"a": [1, -2.5, true, null], "b": {"c": "x\"\u00e9\ud83d\ude00"}} )", v, error))
        << error;
    EXPECT_EQ(v.find("a")->items[1].number, -2.5);
    EXPECT_EQ(v.find("b")->find("c")->text, "x\"\xC3\xA9\xF0\x9F\x98\x80");
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "01x", "\"\\q\"", "[1] 2", "nul"}) {
        EXPECT_FALSE(parseJson(bad, v, error)) << bad;
    }
    std::string deep(1000, '[');
    EXPECT_FALSE(parseJson(deep, v, error));
    std::string out;
    appendJsonString(out, "a\"\\\n");
    EXPECT_EQ(out, "\"a\\\"\\\\\\n\"");
}

}  // namespace
