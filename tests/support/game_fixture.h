// Shared helpers of the game tests: a headless kit in an empty scratch
// directory, and whole runs of the replay runner, in-process.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"
#include "json.h"
#include "replay.h"
#include "scratch_dir.h"

// The headless kit started in a scratch directory without assets, and a
// world set up as at the start of a run.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GameWorld& w() { return gameWorld(); }
    // Holds exactly these keys (DirectInput codes).
    void hold(std::vector<int> keys);
    // The hero put on a cell, facing and depth given, on a freshly rebuilt
    // map; his area and timers are left to the test.
    void putHero(int row, int col, int8_t facing, float depth);

    ScratchDir dir_;
    bool kitUp_ = false;
};

// A finished replay run: its exit code and what it wrote.
struct ReplayResult {
    int code = 0;
    std::string error;
    JsonValue dump;
    std::vector<JsonValue> frames;  // --dump-frames lines
    std::vector<JsonValue> trace;   // --trace lines
    std::string dumpText;
};

struct ReplayRequest {
    std::string keys;      // script text; empty = no --keys
    std::string state;     // JSON text; empty = no --state
    uint32_t seed = 1;
    long frames = -1;
    uint32_t clockStartMs = 0;
    bool wantFrames = false;
    bool wantTrace = false;
    std::vector<Screenshot> screenshots;
    std::vector<ScreenDigest> screenDigests;
    bool withAssets = false;  // start in the build's generated assets
};

ReplayResult runReplayInProcess(const ReplayRequest& request);

// Number and integer access into a dump.
long num(const JsonValue& object, const char* key);
double real(const JsonValue& object, const char* key);
