// porom-replay: runs the game's own loop on the headless kit with a fixed
// seed and scripted keys, and records what happened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "key_script.h"

struct Screenshot {
    uint64_t flip;     // the n-th ScreenFlip of the run, 1 = the title
    std::string path;  // PNG file
};

// A digest of the back buffer after a flip, written as a line "FLIP DIGEST"
// into a text file that may collect the digests of several flips.
struct ScreenDigest {
    uint64_t flip;
    std::string path;
};

struct ReplayOptions {
    uint32_t seed = 1;
    std::string dir;            // start directory of the game
    std::string keysPath;       // "" = no script, "-" = standard input
    long frames = -1;           // stop after this play frame; -1 = when the script ends
    std::string statePath;      // JSON state applied before the title
    std::string dumpPath;
    std::string dumpFramesPath;
    std::string tracePath;
    std::vector<Screenshot> screenshots;
    std::vector<ScreenDigest> screenDigests;
    uint32_t clockStartMs = 0;  // start of the virtual clock (not an option of the tool)
    bool help = false;          // --help: print REPLAY_USAGE, run nothing
    // A driver that follows the run frame by frame (not options of the tool):
    // called at each play frame's head once its keys are held, and right
    // after its ScreenFlip, with the play frame's number.
    std::function<void(long frame)> onFrameHead;
    std::function<void(long frame)> onFrameShown;
};

constexpr int REPLAY_BAD_USAGE = 2;
extern const char REPLAY_USAGE[];

// Reads the command line; false with a message on a bad option.
bool parseReplayArgs(int argc, char** argv, ReplayOptions& options, std::string& error);

// Runs the game once. Returns the game's exit code (0 or -1), or
// REPLAY_BAD_USAGE with a message in error when an input cannot be used, an
// output cannot be written or a screenshot asked for was never taken.
int runReplay(const ReplayOptions& options, std::string& error);

#ifndef POROM_ASSET_DIR
#define POROM_ASSET_DIR "."
#endif
