#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/loop_hook.h"
#include "app/modes.h"
#include "app/play_frame.h"
#include "archive/archive.h"
#include "game_fixture.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

// ---- the assets the game starts with ----------------------------------------

// A cleared world whose handles say what failed to load: every image, every
// sound, or the title image and the first sound.
const GameWorld& worldWithFailedLoads(bool noImage, bool noSound, bool oneOfEach) {
    clearGameWorld();
    GameWorld& g = gameWorld();
    for (int32_t& h : g.images) h = noImage ? -1 : 1;
    for (int32_t& h : g.sounds) h = noSound ? -1 : 1;
    if (oneOfEach) g.images[imgTitle] = g.sounds[0] = -1;
    return g;
}

// The game run headless in the current folder with Esc held from its set-up
// on: it ends there, and the title never polls.
int runGameLeavingAtSetUp() {
    clearGameWorld();
    useArchiveFileSystem();
    KitUseHeadless(1);
    setLoopHook(
        [](void*, LoopEvent e) {
            if (e == LoopEvent::GameSetUp) KitSetKeyHeld(KIT_KEY_ESCAPE, true);
            if (e == LoopEvent::TitlePoll) ADD_FAILURE() << "the title polled";
        },
        nullptr);
    const int code = runGame();
    setLoopHook(nullptr, nullptr);
    KitReleaseAllKeys();
    return code;
}

// Where files fail to load the game plays on and says how many, once; where
// not one picture loaded it also says where it looked and what for.
TEST(StartDirectory, FailedLoadsAreToldInOneLine) {
    struct Case {
        const char* name;
        bool noImage;     // every image failed
        bool noSound;     // every sound failed
        bool oneOfEach;   // the title image and the first sound failed
        int failed;       // the count the line gives
        bool saysWhere;   // names the start directory and what it looks for
    } cases[] = {
        {"everything loaded", false, false, false, 0, false},
        {"a picture and a sound", false, false, true, 2, false},
        {"every sound", false, true, false, SOUND_COUNT, false},
        {"every picture", true, false, false, IMAGE_COUNT, true},
        {"nothing at all", true, true, false, int{IMAGE_COUNT} + int{SOUND_COUNT}, true},
    };
    for (const Case& c : cases) {
        const GameWorld& g = worldWithFailedLoads(c.noImage, c.noSound, c.oneOfEach);
        EXPECT_EQ(failedAssetLoads(g), c.failed) << c.name;
        const std::string line = failedLoadsLine(g, "/home/player/somewhere");
        if (c.failed == 0) {
            EXPECT_EQ(line, "") << c.name;
            continue;
        }
        EXPECT_EQ(line.rfind("porom: " + std::to_string(c.failed) + " of the game's ", 0), 0u) << line;
        EXPECT_NE(line.find("Log.txt"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << c.name << ": one line";
        for (const char* told : {"/home/player/somewhere", "画像/", "画像.DXA", "./play.sh"}) {
            EXPECT_EQ(line.find(told) != std::string::npos, c.saysWhere) << c.name << ": " << told << " in " << line;
        }
    }
}

// Where Log.txt cannot be written the failures are told nowhere else: the
// line names them itself, all of them when few, else the first five and how
// many more, and says why Log.txt could not be written.
TEST(StartDirectory, WithoutLogTxtTheLineNamesTheFailuresItself) {
    const std::string image0 = IMAGE_PATHS_UTF8[0];
    const std::string title = IMAGE_PATHS_UTF8[imgTitle];
    struct Case {
        const char* name;
        bool noImage, noSound, oneOfEach;
        std::string told;  // between "playing on without them (" and ")"
    } cases[] = {
        {"a picture and a sound", false, false, true,
         title + ", " + SOUND_ASSETS[0].utf8Path + "; Log.txt could not be written in \"/srv/game\": Permission denied"},
        {"every sound", false, true, false,
         std::string(SOUND_ASSETS[0].utf8Path) + ", " + SOUND_ASSETS[1].utf8Path + ", " + SOUND_ASSETS[2].utf8Path +
             ", " + SOUND_ASSETS[3].utf8Path + ", " + SOUND_ASSETS[4].utf8Path +
             " and " + std::to_string(int{SOUND_COUNT} - 5) +
             " more; Log.txt, which would name them all, could not be written in \"/srv/game\": Permission denied"},
        {"nothing at all", true, true, false,
         image0 + ", " + IMAGE_PATHS_UTF8[1] + ", " + IMAGE_PATHS_UTF8[2] + ", " + IMAGE_PATHS_UTF8[3] + ", " +
             IMAGE_PATHS_UTF8[4] + " and " + std::to_string(int{IMAGE_COUNT} + int{SOUND_COUNT} - 5) +
             " more; Log.txt, which would name them all, could not be written in \"/srv/game\": Permission denied"},
    };
    for (const Case& c : cases) {
        const GameWorld& g = worldWithFailedLoads(c.noImage, c.noSound, c.oneOfEach);
        const std::string line = failedLoadsLine(g, "/srv/game", "Permission denied");
        EXPECT_NE(line.find("playing on without them (" + c.told + ")"), std::string::npos) << c.name << "\n" << line;
        EXPECT_EQ(line.find("Log.txt names them"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << c.name << ": one line";
        EXPECT_EQ(line.find("not one picture was found in \"/srv/game\"") != std::string::npos, c.noImage) << line;
    }
}

// Started where Log.txt cannot be made (here a folder of that name stands in
// its way) the game still starts, and its one line on the terminal says so.
TEST(StartDirectory, ALogTxtThatCannotBeMadeIsToldOnTheTerminal) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("Log.txt"));
    testing::internal::CaptureStderr();
    const int code = runGameLeavingAtSetUp();
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    const int all = int{IMAGE_COUNT} + int{SOUND_COUNT};
    EXPECT_EQ(terminal.rfind("porom: " + std::to_string(all) + " of the game's " + std::to_string(all), 0), 0u)
        << terminal;
    EXPECT_NE(terminal.find(" and " + std::to_string(all - 5) +
                            " more; Log.txt, which would name them all, could not be written in \"" +
                            startDirectory() + "\": Is a directory)"),
              std::string::npos)
        << terminal;
    EXPECT_EQ(terminal.find('\n'), terminal.size() - 1) << "one line";
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("Log.txt")));
}

// Started away from its pictures the game still shows its title with the
// texts over an empty picture, and plays on.
TEST(StartDirectory, WithoutAssetsTheTitleShowsItsTextsAndPlayGoesOn) {
    ReplayResult r = runReplayInProcess({.keys = "3 -\n", .wantTrace = true});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "frame"), 3);
    std::vector<std::string> titleTexts;
    for (const JsonValue& t : r.trace) {
        const JsonValue* text = t.find("text");
        if (text && num(t, "f") == 0) titleTexts.push_back(text->text);
    }
    EXPECT_EQ(titleTexts, (std::vector<std::string>{"ポロム紀行", "quorvane", "PLEASE Enter KEY"}));
}

// ---- the mode machine, through whole runs ------------------------------------

TEST(ModeMachine, EscHeldAtStartEndsBeforeTheTitle) {
    ScratchDir dir;
    EXPECT_EQ(runGameLeavingAtSetUp(), 0);
    EXPECT_EQ(KitFlipCount(), 0u);
    EXPECT_EQ(gameWorld().game.gameMode, MODE_TITLE);
}

// A player taps Esc on the title (nothing happens), waits two seconds and
// presses Enter: play starts. The tap must not still read as held at the
// loop test after the title.
TEST(ModeMachine, EscTappedOnTheTitleDoesNotEndTheGameAtEnter) {
    ScratchDir dir;
    clearGameWorld();
    useArchiveFileSystem();
    KitUseHeadless(1);
    struct Run {
        uint32_t tappedAt = 0;
        bool tapped = false;
        int frames = 0;
    } run;
    setLoopHook(
        [](void* user, LoopEvent e) {
            Run& r = *static_cast<Run*>(user);
            if (e == LoopEvent::TitlePoll && !r.tapped) {
                KitTapKey(KIT_KEY_ESCAPE);
                r.tapped = true;
                r.tappedAt = KitClock();
            }
            if (e == LoopEvent::TitlePoll && KitClock() - r.tappedAt >= 2000) KitSetKeyHeld(KIT_KEY_RETURN, true);
            if (e == LoopEvent::FrameHead) {
                KitReleaseAllKeys();
                if (++r.frames == 3) KitRequestClose();
            }
        },
        &run);
    EXPECT_EQ(runGame(), 0);
    setLoopHook(nullptr, nullptr);
    KitReleaseAllKeys();
    EXPECT_EQ(run.frames, 3) << "play started";
    EXPECT_EQ(gameWorld().game.gameMode, MODE_PLAYING);
}

TEST(ModeMachine, EnterWithEscEndsInsteadOfPlaying) {
    ReplayResult r = runReplayInProcess({.keys = "title ENTER+ESC\n5 -\n"});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "frame"), 0);
    EXPECT_EQ(num(r.dump, "gameMode"), MODE_PLAYING);
    EXPECT_EQ(num(*r.dump.find("kit"), "flips"), 1);
}

TEST(ModeMachine, LeftShiftSwitchesToFullScreenAndSetsUpAgain) {
    ReplayResult r = runReplayInProcess({.keys = "title LSHIFT,LSHIFT,ENTER\n2 -\n"});
    ASSERT_EQ(r.code, 0) << r.error;
    const JsonValue& kit = *r.dump.find("kit");
    EXPECT_TRUE(kit.find("fullScreen")->boolean);
    EXPECT_EQ(num(kit, "randCalls"), 3 * 2 * SMALL_FRY_CAPACITY);
    EXPECT_EQ(num(kit, "flips"), 3 + 2);  // three titles, two frames
    EXPECT_EQ(num(r.dump, "frame"), 2);
    // The colours are taken again in the 16-bit format.
    EXPECT_EQ(num(r.dump, "colorRed"), 0xF800);
}

TEST(ModeMachine, ShiftWithEnterStartsInTheWindow) {
    ReplayResult r = runReplayInProcess({.keys = "title LSHIFT+ENTER\n1 -\n"});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_FALSE(r.dump.find("kit")->find("fullScreen")->boolean);
    EXPECT_EQ(num(r.dump, "frame"), 1);
}

TEST(ModeMachine, EscInAFrameEndsAfterThatFrame) {
    ReplayResult r = runReplayInProcess({.keys = "3 -\n1 ESC\n5 UP\n"});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(num(r.dump, "frame"), 4);
    EXPECT_EQ(num(r.dump, "gameMode"), MODE_PLAYING);
}

TEST(ModeMachine, HpZeroEndsTheGameAndOneDoesNot) {
    ReplayResult over = runReplayInProcess({.keys = "5 -\n", .state = R"({"hp": 0})", .wantTrace = true});
    ASSERT_EQ(over.code, 0) << over.error;
    EXPECT_EQ(num(over.dump, "gameMode"), MODE_GAME_OVER);
    EXPECT_EQ(num(over.dump, "frame"), 1);
    bool shown = false;
    for (const JsonValue& t : over.trace) {
        const JsonValue* text = t.find("text");
        if (text && text->text == "GAME OVER") shown = true;
    }
    EXPECT_TRUE(shown);

    ReplayResult alive = runReplayInProcess({.keys = "5 -\n", .state = R"({"hp": 1})"});
    ASSERT_EQ(alive.code, 0) << alive.error;
    EXPECT_EQ(num(alive.dump, "gameMode"), MODE_PLAYING);
    EXPECT_EQ(num(alive.dump, "hp"), 1);
    EXPECT_EQ(num(alive.dump, "frame"), 5);
}

TEST(ModeMachine, HpAndMpBoundsAtTheEndOfAFrame) {
    ReplayResult r = runReplayInProcess({.keys = "1 -\n", .state = R"({"hp": 1500, "mp": 700})"});
    EXPECT_EQ(num(r.dump, "hp"), 1000);
    EXPECT_EQ(num(r.dump, "mp"), 500);
    r = runReplayInProcess({.keys = "1 -\n", .state = R"({"hp": -20, "mp": -7})"});
    EXPECT_EQ(num(r.dump, "hp"), 0);
    EXPECT_EQ(num(r.dump, "mp"), 0);
    EXPECT_EQ(num(r.dump, "gameMode"), MODE_GAME_OVER);
}

TEST(HpMpBounds, OrderOfTheClamps) {
    clearGameWorld();
    GameWorld& g = gameWorld();
    g.game.gameMode = MODE_PLAYING;
    g.game.hpMax = 1000;
    g.game.mpMax = 500;
    g.game.hp = 1;
    g.game.mp = -3;  // raised only by the area passes
    applyHpMpBounds(g);
    EXPECT_EQ(g.game.gameMode, MODE_PLAYING);
    EXPECT_EQ(g.game.mp, -3);
    g.game.hp = 0;
    applyHpMpBounds(g);
    EXPECT_EQ(g.game.gameMode, MODE_GAME_OVER);
}

// ---- walking through whole runs ---------------------------------------------

TEST(Walk, FromTheStartIntoTheLowerHall) {
    // Frame 1 is undone (the map is built only after the hero's move); then ten
    // steps, one every other frame.
    ReplayResult r = runReplayInProcess({.keys = "1 UP\n19 UP\n2 -\n", .wantFrames = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), 22u);
    EXPECT_EQ(num(r.frames[0], "playerRow"), 99);
    EXPECT_EQ(real(r.frames[0], "playerDepth"), 0.0);
    EXPECT_EQ(num(r.dump, "playerRow"), 89);
    EXPECT_EQ(num(r.dump, "playerArea"), 1);
    EXPECT_EQ(real(r.dump, "playerDepth"), 0.0);
    EXPECT_EQ(num(r.dump, "playerFacing"), FACING_NORTH_OR_EAST);
    EXPECT_EQ(num(r.dump, "stepTimer"), -1);
    // Depth rises by half cells inside area 0.
    EXPECT_EQ(real(r.frames[1], "playerDepth"), 0.5);
    EXPECT_EQ(real(r.frames[2], "playerDepth"), 1.0);
}

TEST(Walk, TurnAndDodgesInTheHall) {
    ReplayResult r = runReplayInProcess({.keys = "1 -\n19 UP\n2 -\n1 DOWN\n2 -\n3 RIGHT\n1 UP\n"});
    ASSERT_EQ(r.code, 0) << r.error;
    // Facing south, the right-hand side is the west column; it is entered off centre.
    EXPECT_EQ(num(r.dump, "playerFacing"), FACING_SOUTH_OR_WEST);
    EXPECT_EQ(num(r.dump, "playerCol"), 49);
    EXPECT_EQ(num(r.dump, "playerArea"), 2);
    EXPECT_EQ(num(r.dump, "sidestepPosition"), -1);
    EXPECT_EQ(real(r.dump, "playerDepth"), 9.0);
    // Standing off centre, the hero cannot step.
    EXPECT_EQ(num(r.dump, "playerRow"), 89);
    // The dodge flag lasts only for the frame of the dodge.
    EXPECT_EQ(num(r.dump, "sidestepThisFrame"), 0);
}

// ---- the order inside a play frame ---------------------------------------------

TEST(PlayFrame, MusicStartsOnceAndEachFrameIsClearedThenShown) {
    if (!std::filesystem::exists(std::string(POROM_ASSET_DIR) + "/画像")) GTEST_SKIP() << "no generated assets";
    ReplayResult r = runReplayInProcess({.keys = "3 -\n", .wantTrace = true, .withAssets = true});
    ASSERT_EQ(r.code, 0) << r.error;
    std::vector<std::vector<const JsonValue*>> byFrame(4);
    for (const JsonValue& t : r.trace) byFrame[num(t, "f")].push_back(&t);
    std::vector<std::string> loops;
    for (long f = 1; f <= 3; ++f) {
        const auto& calls = byFrame[f];
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front()->find("op")->text, "ClearDrawScreen") << f;
        EXPECT_EQ(calls.back()->find("op")->text, "ScreenFlip") << f;
        int flips = 0;
        for (const JsonValue* c : calls) {
            flips += c->find("op")->text == "ScreenFlip";
            if (c->find("op")->text == "PlaySoundMem" && num(*c, "type") == KIT_PLAYTYPE_LOOP) {
                loops.push_back(std::to_string(f) + " " + c->find("snd")->text);
            }
        }
        EXPECT_EQ(flips, 1) << f;
    }
    EXPECT_EQ(loops, (std::vector<std::string>{"1 画像\\空の塔2.mp3", "1 画像\\空の塔.wav"}));
}

// ---- pacing on the virtual clock --------------------------------------------

void expectFrameLengths(const ReplayResult& r, uint32_t low, uint32_t high) {
    ASSERT_GE(r.frames.size(), 3u);
    for (size_t i = 1; i < r.frames.size(); ++i) {
        uint32_t a = static_cast<uint32_t>(static_cast<int32_t>(num(r.frames[i - 1], "frameStartMs")));
        uint32_t b = static_cast<uint32_t>(static_cast<int32_t>(num(r.frames[i], "frameStartMs")));
        EXPECT_GE(b - a, low) << i;
        EXPECT_LE(b - a, high) << i;
    }
}

TEST(Pacing, FramesLastAtLeast99Ms) {
    ReplayResult r = runReplayInProcess({.keys = "6 -\n", .wantFrames = true});
    expectFrameLengths(r, 99, 101);
}

TEST(Pacing, SeriousSpeedGivesFiftyMsFrames) {
    ReplayResult r = runReplayInProcess(
        {.keys = "6 -\n", .state = R"({"seriousUnlocked": 1, "seriousState": -1})", .wantFrames = true});
    expectFrameLengths(r, 50, 52);
}

TEST(Pacing, TheTimerWrapDoesNoHarm) {
    ReplayResult r = runReplayInProcess(
        {.keys = "8 -\n", .clockStartMs = 0xFFFFFFFFu - 250, .wantFrames = true});
    ASSERT_EQ(r.code, 0) << r.error;
    ASSERT_EQ(r.frames.size(), 8u);
    expectFrameLengths(r, 99, 101);
}

TEST(Pacing, PaceFrameWaitsFromTheFrameHead) {
    ScratchDir dir;
    clearGameWorld();
    useArchiveFileSystem();
    KitUseHeadless(1, 0xFFFFFFF0u);
    ASSERT_EQ(KitInit(), 0);
    GameWorld& g = gameWorld();
    g.game.speedBonus = 1;
    g.game.frameStartMs = GetNowCount(0);
    uint32_t head = static_cast<uint32_t>(g.game.frameStartMs);
    paceFrame(g);
    uint32_t spent = KitClock() - head;
    EXPECT_GE(spent, 99u);
    EXPECT_LE(spent, 101u);
    // A speed past 100 leaves no wait at all rather than a near-endless one.
    g.game.speedBonus = 120;
    g.game.frameStartMs = GetNowCount(0);
    head = static_cast<uint32_t>(g.game.frameStartMs);
    paceFrame(g);
    EXPECT_LE(KitClock() - head, 2u);
    KitEnd();
}

// ---- the title wait ------------------------------------------------------------

TEST(Title, ClosingTheWindowEndsTheWait) {
    ScratchDir dir;
    clearGameWorld();
    useArchiveFileSystem();
    KitUseHeadless(1);
    static int polls;
    static uint32_t firstPollMs, lastPollMs;
    polls = 0;
    setLoopHook(
        [](void*, LoopEvent e) {
            if (e != LoopEvent::TitlePoll) return;
            ++polls;
            if (polls == 1) firstPollMs = KitClock();
            if (polls == 50) {
                lastPollMs = KitClock();
                KitRequestClose();
            }
        },
        nullptr);
    EXPECT_EQ(runGame(), 0);
    setLoopHook(nullptr, nullptr);
    EXPECT_EQ(polls, 50);
    EXPECT_EQ(gameWorld().game.gameMode, MODE_TITLE);
    // Each poll sleeps about a millisecond of the virtual clock.
    EXPECT_GE(lastPollMs - firstPollMs, 49u);
}

}  // namespace
