#include "replay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/loop_hook.h"
#include "app/modes.h"
#include "archive/archive.h"
#include "decimal.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screen_digest.h"
#include "state_json.h"

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ostringstream buffer;
    if (path == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        buffer << in.rdbuf();
    }
    out = buffer.str();
    return true;
}

std::string absolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.string();
}

// Everything one run needs while the game calls back.
struct Run {
    const ReplayOptions* options = nullptr;
    KeyScript script;
    JsonValue state;
    bool haveState = false;
    bool stateApplied = false;
    long frame = 0;
    size_t titlePolls = 0;
    long lastFrame = 0;  // the run ends after this play frame
    FILE* framesOut = nullptr;
    FILE* traceOut = nullptr;
    std::vector<std::pair<std::string, FILE*>> digestFiles;  // one per distinct --screen-digest file
    uint64_t flips = 0;
    bool dumped = false;
    std::string traceLine;
    std::string outputError;  // an output file that could not be written
};

KitCounters kitCounters() {
    return {KitRandCalls(), KitClock(), KitFlipCount(), KitIsFullScreen()};
}

void holdKeys(const KeySet* keys) {
    KitReleaseAllKeys();
    if (!keys) return;
    for (int code : *keys) KitSetKeyHeld(code, true);
}

bool containsEnter(const KeySet& keys) {
    for (int code : keys) {
        if (code == KIT_KEY_RETURN) return true;
    }
    return false;
}

void writeDump(Run& run, const KitCounters& kit) {
    run.dumped = true;
    if (run.options->dumpPath.empty()) return;
    std::string json = dumpStateJson(gameWorld(), run.frame, kit, true);
    json += '\n';
    FILE* f = std::fopen(run.options->dumpPath.c_str(), "wb");
    bool ok = f && std::fwrite(json.data(), 1, json.size(), f) == json.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok && run.outputError.empty()) run.outputError = "cannot write " + run.options->dumpPath;
}

// One title poll: the next title entry is held; the last one stays. A title
// script that never holds Enter cannot reach play, so the run ends there.
void onTitlePoll(Run& run) {
    const auto& title = run.script.title;
    size_t index = run.titlePolls++;
    if (title.empty()) {
        KitReleaseAllKeys();
        KitRequestClose();
        return;
    }
    if (index >= title.size()) {
        if (!containsEnter(title.back())) KitRequestClose();
        return;
    }
    holdKeys(&title[index]);
    // Play starts with this poll: with no play frame to run the run ends here.
    if (containsEnter(title[index]) && run.lastFrame == 0) KitRequestClose();
}

void onFrameShown(Run& run) {
    if (run.framesOut) {
        std::string line = dumpStateJson(gameWorld(), run.frame, kitCounters(), false);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), run.framesOut);
    }
    if (run.frame >= run.lastFrame) KitRequestClose();
}

void loopEvent(void* user, LoopEvent event) {
    Run& run = *static_cast<Run*>(user);
    switch (event) {
        case LoopEvent::GameSetUp:
            if (run.haveState && !run.stateApplied) {
                std::string error;
                applyStateJson(gameWorld(), run.state, error);  // checked before the run
                run.stateApplied = true;
            }
            break;
        case LoopEvent::TitlePoll: onTitlePoll(run); break;
        case LoopEvent::FrameHead:
            ++run.frame;
            holdKeys(run.script.keysOfFrame(run.frame));
            if (run.options->onFrameHead) run.options->onFrameHead(run.frame);
            break;
        case LoopEvent::FrameShown:
            if (run.options->onFrameShown) run.options->onFrameShown(run.frame);
            onFrameShown(run);
            break;
        case LoopEvent::Ending: writeDump(run, kitCounters()); break;
    }
}

// The game-over screen waits for a key; the run ends there instead.
void inputPolled(void*) {
    if (gameWorld().game.gameMode == MODE_GAME_OVER) KitRequestClose();
}

FILE* digestFileFor(Run& run, const std::string& path) {
    for (auto& [name, file] : run.digestFiles) {
        if (name == path) return file;
    }
    return nullptr;
}

void writeScreenDigests(Run& run) {
    std::string line;
    for (const ScreenDigest& d : run.options->screenDigests) {
        if (d.flip != run.flips) continue;
        if (line.empty()) line = std::to_string(run.flips) + " " + digestHex(screenDigest()) + "\n";
        FILE* f = digestFileFor(run, d.path);
        if ((!f || std::fwrite(line.data(), 1, line.size(), f) != line.size()) && run.outputError.empty()) {
            run.outputError = "cannot write " + d.path;
        }
    }
}

void screenFlipped(void* user) {
    Run& run = *static_cast<Run*>(user);
    ++run.flips;
    for (const Screenshot& s : run.options->screenshots) {
        if (s.flip == run.flips && KitSaveScreenPng(s.path.c_str()) != 0 && run.outputError.empty()) {
            run.outputError = "cannot write " + s.path;
        }
    }
    writeScreenDigests(run);
}

// Opens each distinct digest file once, emptied; false with the path that failed.
bool openDigestFiles(Run& run, std::string& failed) {
    for (const ScreenDigest& d : run.options->screenDigests) {
        if (digestFileFor(run, d.path)) continue;
        FILE* f = std::fopen(d.path.c_str(), "wb");
        if (!f) {
            failed = d.path;
            return false;
        }
        run.digestFiles.emplace_back(d.path, f);
    }
    return true;
}

// Closes the digest files; false if one could not be written out.
bool closeDigestFiles(Run& run) {
    bool ok = true;
    for (auto& [name, file] : run.digestFiles) {
        if (std::fclose(file) != 0) ok = false;
    }
    run.digestFiles.clear();
    return ok;
}

// Closes every output file the run holds open; false if a digest file could
// not be written out.
bool closeOutputFiles(Run& run) {
    if (run.framesOut) std::fclose(run.framesOut);
    if (run.traceOut) std::fclose(run.traceOut);
    run.framesOut = run.traceOut = nullptr;
    return closeDigestFiles(run);
}

void traceCall(void* user, const char* members) {
    Run& run = *static_cast<Run*>(user);
    if (!run.traceOut) return;
    std::string& line = run.traceLine;
    line = "{\"f\":" + std::to_string(run.frame) + "," + members + "}\n";
    std::fwrite(line.data(), 1, line.size(), run.traceOut);
}

// "N:PATH" with N from 1: the flip and the file of --screenshot and --screen-digest.
bool parseFlipAndPath(const std::string& value, uint64_t& flip, std::string& path) {
    size_t colon = value.find(':');
    long n;
    if (colon == std::string::npos || colon + 1 == value.size() ||
        !parseDecimal(value.substr(0, colon), 1, 1000000000L, n)) {
        return false;
    }
    flip = static_cast<uint64_t>(n);
    path = value.substr(colon + 1);
    return true;
}

}  // namespace

const char REPLAY_USAGE[] =
    "usage: porom-replay [--seed N] [--dir DIR] [--keys FILE] [--frames N] [--state FILE]\n"
    "                    [--dump FILE] [--dump-frames FILE] [--trace FILE] [--screenshot N:FILE.png]...\n"
    "                    [--screen-digest N:FILE]...";

bool parseReplayArgs(int argc, char** argv, ReplayOptions& options, std::string& error) {
    static const char* const VALUE_OPTIONS[] = {"--seed",  "--dir",         "--keys",  "--frames",    "--state",
                                                "--dump", "--dump-frames", "--trace", "--screenshot",
                                                "--screen-digest"};
    options = ReplayOptions{};
    options.dir = POROM_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (std::find(std::begin(VALUE_OPTIONS), std::end(VALUE_OPTIONS), arg) == std::end(VALUE_OPTIONS)) {
            error = "unknown option " + arg + "\n" + REPLAY_USAGE;
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value\n" + REPLAY_USAGE;
            return false;
        }
        std::string value = argv[++i];
        long n;
        if (arg == "--seed") {
            if (!parseDecimal(value, 0, 4294967295L, n)) {
                error = "--seed: expected 0..4294967295, got \"" + value + "\"";
                return false;
            }
            options.seed = static_cast<uint32_t>(n);
        } else if (arg == "--dir") {
            options.dir = value;
        } else if (arg == "--keys") {
            options.keysPath = value;
        } else if (arg == "--frames") {
            if (!parseDecimal(value, 0, 1000000000L, n)) {
                error = "--frames: expected a count, got \"" + value + "\"";
                return false;
            }
            options.frames = n;
        } else if (arg == "--state") {
            options.statePath = value;
        } else if (arg == "--dump") {
            options.dumpPath = value;
        } else if (arg == "--dump-frames") {
            options.dumpFramesPath = value;
        } else if (arg == "--trace") {
            options.tracePath = value;
        } else if (arg == "--screenshot") {
            Screenshot s;
            if (!parseFlipAndPath(value, s.flip, s.path)) {
                error = "--screenshot: expected N:FILE.png, got \"" + value + "\"";
                return false;
            }
            options.screenshots.push_back(s);
        } else if (arg == "--screen-digest") {
            ScreenDigest d;
            if (!parseFlipAndPath(value, d.flip, d.path)) {
                error = "--screen-digest: expected N:FILE, got \"" + value + "\"";
                return false;
            }
            options.screenDigests.push_back(d);
        }
    }
    return true;
}

int runReplay(const ReplayOptions& options, std::string& error) {
    Run run;
    ReplayOptions resolved = options;
    run.options = &resolved;

    std::string text;
    if (options.keysPath.empty()) {
        run.script = defaultKeyScript();
    } else if (!readFile(options.keysPath, text)) {
        error = "cannot read the key script " + options.keysPath;
        return REPLAY_BAD_USAGE;
    } else if (!parseKeyScript(text, run.script, error)) {
        error = options.keysPath + ": " + error;
        return REPLAY_BAD_USAGE;
    }
    run.lastFrame = options.frames >= 0 ? options.frames : run.script.frameCount();

    if (!options.statePath.empty()) {
        if (!readFile(options.statePath, text)) {
            error = "cannot read the state " + options.statePath;
            return REPLAY_BAD_USAGE;
        }
        if (!parseJson(text, run.state, error)) {
            error = options.statePath + ": " + error;
            return REPLAY_BAD_USAGE;
        }
        // Tried on a scratch copy so that a bad state stops the run before it starts.
        auto scratch = std::make_unique<GameWorld>();
        if (!applyStateJson(*scratch, run.state, error)) {
            error = options.statePath + ": " + error;
            return REPLAY_BAD_USAGE;
        }
        run.haveState = true;
    }

    // Output paths are taken from where we were started, before the chdir.
    resolved.dumpPath = absolutePath(options.dumpPath);
    resolved.dumpFramesPath = absolutePath(options.dumpFramesPath);
    resolved.tracePath = absolutePath(options.tracePath);
    for (Screenshot& s : resolved.screenshots) s.path = absolutePath(s.path);
    for (ScreenDigest& d : resolved.screenDigests) d.path = absolutePath(d.path);

    // The dump is written at the end; a path that cannot take it is refused now.
    if (!resolved.dumpPath.empty()) {
        FILE* f = std::fopen(resolved.dumpPath.c_str(), "wb");
        if (!f) {
            error = "cannot write " + resolved.dumpPath;
            return REPLAY_BAD_USAGE;
        }
        std::fclose(f);
    }
    if (!resolved.dumpFramesPath.empty() && !(run.framesOut = std::fopen(resolved.dumpFramesPath.c_str(), "wb"))) {
        error = "cannot write " + resolved.dumpFramesPath;
        return REPLAY_BAD_USAGE;
    }
    if (!resolved.tracePath.empty() && !(run.traceOut = std::fopen(resolved.tracePath.c_str(), "wb"))) {
        closeOutputFiles(run);
        error = "cannot write " + resolved.tracePath;
        return REPLAY_BAD_USAGE;
    }
    std::string failed;
    if (!openDigestFiles(run, failed)) {
        closeOutputFiles(run);
        error = "cannot write " + failed;
        return REPLAY_BAD_USAGE;
    }

    std::error_code ec;
    std::filesystem::path startDir = std::filesystem::current_path(ec);
    int code = 0;
    if (chdir(options.dir.c_str()) != 0) {
        error = "cannot enter the directory " + options.dir;
        code = REPLAY_BAD_USAGE;
    } else {
        clearGameWorld();
        useArchiveFileSystem();
        KitUseHeadless(options.seed, options.clockStartMs);
        KitReleaseAllKeys();  // nothing is held before the script says so
        KitSetInputHook(inputPolled, &run);
        KitSetFlipHook(screenFlipped, &run);
        KitSetTraceSink(traceCall, &run);
        setLoopHook(loopEvent, &run);
        code = runGame();
        setLoopHook(nullptr, nullptr);
        KitSetTraceSink(nullptr, nullptr);
        KitSetFlipHook(nullptr, nullptr);
        KitSetInputHook(nullptr, nullptr);
        // The kit did not start: the state is dumped as it stands.
        if (!run.dumped) writeDump(run, kitCounters());
        for (const Screenshot& s : resolved.screenshots) {
            if (s.flip > run.flips && run.outputError.empty())
                run.outputError = "no screenshot at flip " + std::to_string(s.flip) + " (" + s.path +
                                  "): the run ended after " + std::to_string(run.flips) + " flips";
        }
        if (!run.outputError.empty()) {
            error = run.outputError;
            code = REPLAY_BAD_USAGE;
        }
        if (!startDir.empty()) std::filesystem::current_path(startDir, ec);
    }
    if (!closeOutputFiles(run) && code != REPLAY_BAD_USAGE) {
        error = "cannot write a screen digest file";
        code = REPLAY_BAD_USAGE;
    }
    return code;
}
