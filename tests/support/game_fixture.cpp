/*
 * Sets up the headless kit for the game tests and runs the replay runner in-process through files
 * in a scratch directory. KitTest's ScratchDir member is built with the fixture, before SetUp, so
 * the kit starts in an empty folder. SetUp then clears the world, switches to the archive file
 * layer, starts the kit and sets up the game. runReplayInProcess writes the request's keys and
 * state to files, runs the replay, and reads the dump, frames and trace back before its own
 * scratch directory is removed. num and real read dump members and fail the test when a key is
 * missing.
 */
#include "game_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "archive/archive.h"
#include "game/map.h"
#include "game/setup.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

void KitTest::SetUp() {
    clearGameWorld();
    useArchiveFileSystem();
    KitUseHeadless(1);
    // ASSERT returns from SetUp on failure, which leaves kitUp_ false, so TearDown does not end a
    // kit that never started.
    ASSERT_EQ(KitInit(), 0);
    kitUp_ = true;
    setUpGame(gameWorld());
}

void KitTest::TearDown() {
    if (kitUp_) KitEnd();
}

// Every key is released first, so keys held by an earlier call do not stay held.
void KitTest::hold(std::vector<int> keys) {
    KitReleaseAllKeys();
    for (int k : keys) KitSetKeyHeld(k, true);
}

// The map is rebuilt before the hero is placed; playerArea and the hero's timers keep whatever
// values they had.
void KitTest::putHero(int row, int col, int8_t facing, float depth) {
    rebuildWorkMap(w());
    Player& p = w().player;
    p.playerRow = row;
    p.playerCol = col;
    p.playerFacing = facing;
    p.playerDepth = depth;
}

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Each line of the file is parsed as its own JSON value. A line that fails to parse still fails
// the test, and whatever parseJson left in v is pushed, so there is one entry per line.
std::vector<JsonValue> readLines(const std::string& path) {
    std::vector<JsonValue> lines;
    std::istringstream in(readText(path));
    std::string line, error;
    while (std::getline(in, line)) {
        JsonValue v;
        EXPECT_TRUE(parseJson(line, v, error)) << error;
        lines.push_back(std::move(v));
    }
    return lines;
}

}  // namespace

ReplayResult runReplayInProcess(const ReplayRequest& request) {
    // Constructing dir enters a fresh folder, and its destructor returns to the previous folder
    // and deletes this one, so every file must be read before this function returns.
    ScratchDir dir;
    ReplayOptions options;
    options.seed = request.seed;
    // With withAssets the run starts in the build's generated assets; otherwise it starts in the
    // empty scratch folder.
    options.dir = request.withAssets ? std::string(POROM_ASSET_DIR) : dir.path();
    options.frames = request.frames;
    options.clockStartMs = request.clockStartMs;
    options.dumpPath = dir.file("dump.json");
    // An empty keys or state string writes no file and leaves that option's path unset.
    if (!request.keys.empty()) {
        options.keysPath = dir.file("keys.txt");
        writeText(options.keysPath, request.keys);
    }
    if (!request.state.empty()) {
        options.statePath = dir.file("state.json");
        writeText(options.statePath, request.state);
    }
    if (request.wantFrames) options.dumpFramesPath = dir.file("frames.jsonl");
    if (request.wantTrace) options.tracePath = dir.file("trace.jsonl");
    options.screenshots = request.screenshots;
    options.screenDigests = request.screenDigests;

    ReplayResult result;
    result.code = runReplay(options, result.error);
    // A bad-usage exit writes no dump, so only the code and the error are returned.
    if (result.code == REPLAY_BAD_USAGE) return result;
    result.dumpText = readText(options.dumpPath);
    std::string error;
    EXPECT_TRUE(parseJson(result.dumpText, result.dump, error)) << error;
    if (request.wantFrames) result.frames = readLines(options.dumpFramesPath);
    if (request.wantTrace) result.trace = readLines(options.tracePath);
    return result;
}

long num(const JsonValue& object, const char* key) {
    const JsonValue* v = object.find(key);
    EXPECT_NE(v, nullptr) << key;
    return v ? static_cast<long>(v->number) : 0;
}

double real(const JsonValue& object, const char* key) {
    const JsonValue* v = object.find(key);
    EXPECT_NE(v, nullptr) << key;
    return v ? v->number : 0.0;
}
