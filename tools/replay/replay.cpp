#include "replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/loop_hook.h"
#include "app/modes.h"
#include "archive/archive.h"
#include "decimal.h"
#include "game/state.h"
#include "output_file.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "printable.h"
#include "screen_digest.h"
#include "state_json.h"

namespace {

// A full dump is about 0.35 MB and 131,000 values; a state file is refused
// well above that, before it is read or built.
constexpr size_t MAX_STATE_BYTES = 4u << 20;
constexpr size_t MAX_STATE_VALUES = 400000;
// The recorded play-throughs need a few kilobytes; a script of a line a frame
// ("1 Z+SPACE") fits 400,000 frames in this. Read from a pipe or a device, it
// is cut off here instead of growing for as long as the other end writes.
constexpr size_t MAX_KEY_SCRIPT_BYTES = 4u << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads a whole input ("-" = standard input); false with a message naming
// what and path. A folder, or more than maxBytes, is refused before reading.
bool readInput(const std::string& path, const char* what, size_t maxBytes, std::string& out, std::string& error) {
    const std::string name = std::string(what) + " " + inQuotes(path);
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE* f = stdin;
    if (path != "-") {
        owned.reset(std::fopen(path.c_str(), "rb"));
        if (!owned) {
            error = "cannot read " + name + ": " + std::strerror(errno);
            return false;
        }
        f = owned.get();
    }
    struct stat st;
    if (fstat(fileno(f), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = name + " is a folder, not a file";
            return false;
        }
        if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes) {
            error = name + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    out.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (out.size() + n > maxBytes) {
            error = name + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        out.append(buffer, n);
    }
    if (std::ferror(f)) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// A screenshot asked for, its file reserved before the run.
struct ScreenshotOutput {
    Screenshot asked;
    OutputFile file;
    bool taken = false;
};

// Everything one run needs while the game calls back.
struct Run {
    ReplayOptions options;
    KeyScript script;
    JsonValue state;
    bool haveState = false;
    bool stateApplied = false;
    long frame = 0;
    size_t titlePolls = 0;
    long lastFrame = 0;  // the run ends after this play frame
    OutputFile dumpOut;
    OutputFile framesOut;
    OutputFile traceOut;
    std::vector<std::unique_ptr<ScreenshotOutput>> screenshots;
    std::vector<std::unique_ptr<OutputFile>> digestFiles;  // one per file, however it was spelled
    std::vector<OutputFile*> digestOf;                     // the file of each --screen-digest
    std::vector<uint8_t> png;
    uint64_t flips = 0;
    bool dumped = false;
    std::string traceLine;
    std::string outputError;  // the first output or load that failed; the run stops there
};

// Notes the first failure of an output (or of a load, below) and ends the
// run after this frame.
void outputFailed(Run& run, const std::string& message) {
    if (run.outputError.empty()) run.outputError = message;
    KitRequestClose();
}

// The game plays on without a file it could not load, and a load that failed
// for want of descriptors or memory would load in the same run on a machine
// that had them: such a run is not the one asked for, and fails. Looked at
// once the set-up has loaded everything, at every flip (fonts open at the
// first text, one-shot sounds are read when played) and at the end.
void stopOnLoadShortage(Run& run) {
    std::string file, why;
    if (!KitFirstLoadShortage(file, why)) return;
    const std::string failed = file.empty() ? why : "cannot load " + inQuotes(file) + ": " + why;
    outputFailed(run, failed + "; a run short of descriptors or memory is not the run asked for");
}

void writeTo(Run& run, OutputFile& out, std::string_view data) {
    if (!out.write(data)) outputFailed(run, out.failure());
}

KitCounters kitCounters() {
    return {KitRandCalls(), KitClock(), KitFlipCount(), KitIsFullScreen()};
}

void holdKeys(const KeySet* keys) {
    KitReleaseAllKeys();
    if (keys) forEachKey(*keys, [](int code) { KitSetKeyHeld(code, true); });
}

bool containsEnter(const KeySet& keys) { return keySetHolds(keys, KIT_KEY_RETURN); }

void writeDump(Run& run, const KitCounters& kit) {
    run.dumped = true;
    if (!run.dumpOut.isOpen()) return;
    std::string json = dumpStateJson(gameWorld(), run.frame, kit, true);
    json += '\n';
    writeTo(run, run.dumpOut, json);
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
    if (run.framesOut.isOpen()) {
        std::string line = dumpStateJson(gameWorld(), run.frame, kitCounters(), false);
        line += '\n';
        writeTo(run, run.framesOut, line);
    }
    if (run.frame >= run.lastFrame) KitRequestClose();
}

void loopEvent(void* user, LoopEvent event) {
    Run& run = *static_cast<Run*>(user);
    switch (event) {
        case LoopEvent::GameSetUp:
            stopOnLoadShortage(run);
            if (run.haveState && !run.stateApplied) {
                std::string error;
                applyStateJson(gameWorld(), run.state, error);  // checked before the run
                run.stateApplied = true;
                // A state in play with no play frame to run ends the run before
                // its first frame, as Enter on the title does: the dump then
                // shows the state as it was given.
                if (run.lastFrame == 0 && gameWorld().game.gameMode == MODE_PLAYING) KitRequestClose();
            }
            break;
        case LoopEvent::TitlePoll: onTitlePoll(run); break;
        case LoopEvent::FrameHead:
            ++run.frame;
            holdKeys(run.script.keysOfFrame(run.frame));
            if (run.options.onFrameHead) run.options.onFrameHead(run.frame);
            break;
        case LoopEvent::FrameShown:
            if (run.options.onFrameShown) run.options.onFrameShown(run.frame);
            onFrameShown(run);
            break;
        case LoopEvent::Ending: writeDump(run, kitCounters()); break;
    }
}

// The game-over screen waits for a key; the run ends there instead.
void inputPolled(void*) {
    if (gameWorld().game.gameMode == MODE_GAME_OVER) KitRequestClose();
}

void writeScreenDigests(Run& run) {
    std::string line;
    for (size_t i = 0; i < run.options.screenDigests.size(); ++i) {
        if (run.options.screenDigests[i].flip != run.flips) continue;
        if (line.empty()) line = std::to_string(run.flips) + " " + digestHex(screenDigest()) + "\n";
        writeTo(run, *run.digestOf[i], line);
    }
}

void screenFlipped(void* user) {
    Run& run = *static_cast<Run*>(user);
    ++run.flips;
    stopOnLoadShortage(run);
    // The finisher's cut-in hands back to play at its last pass: with no play
    // frame left to run, the run ends there, as the other modes end before
    // their first play frame.
    if (run.frame >= run.lastFrame && gameWorld().game.gameMode == MODE_PLAYING) KitRequestClose();
    for (auto& s : run.screenshots) {
        if (s->asked.flip != run.flips) continue;
        if (KitScreenPng(run.png) != 0) {
            outputFailed(run, "cannot write " + inQuotes(s->asked.path) + ": the screen could not be encoded");
        } else {
            s->taken = true;
            writeTo(run, s->file, std::string_view(reinterpret_cast<const char*>(run.png.data()), run.png.size()));
        }
    }
    writeScreenDigests(run);
}

// One trace line: the frame number, then the call's members. The kit formats
// the members only while a sink is set, that is only when --trace was given.
void traceCall(void* user, const char* members) {
    Run& run = *static_cast<Run*>(user);
    std::string& line = run.traceLine;
    line.assign("{\"f\":");
    line += std::to_string(run.frame);
    line += ',';
    line += members;
    line += "}\n";
    writeTo(run, run.traceOut, line);
}

// The key script, the state and the folder, each checked before any output
// is opened; false with a message.
bool resolveInputs(const ReplayOptions& options, Run& run, std::string& error) {
    std::string text;
    if (options.keysPath.empty()) {
        run.script = defaultKeyScript();
    } else if (!readInput(options.keysPath, "the key script", MAX_KEY_SCRIPT_BYTES, text, error)) {
        return false;
    } else if (!parseKeyScript(text, run.script, error)) {
        error = inQuotes(options.keysPath) + ": " + error;
        return false;
    }
    run.lastFrame = options.frames >= 0 ? options.frames : run.script.frameCount();

    if (!options.statePath.empty()) {
        if (!readInput(options.statePath, "the state", MAX_STATE_BYTES, text, error)) return false;
        if (!parseJson(text, run.state, error, MAX_STATE_VALUES)) {
            error = inQuotes(options.statePath) + ": " + error;
            return false;
        }
        // Tried on a scratch copy so that a bad state stops the run before it starts.
        auto scratch = std::make_unique<GameWorld>();
        if (!checkStateValueSets(run.state, error) || !applyStateJson(*scratch, run.state, error)) {
            error = inQuotes(options.statePath) + ": " + error;
            return false;
        }
        run.haveState = true;
    }

    std::error_code ec;
    std::string why;
    if (!std::filesystem::exists(options.dir, ec)) {
        why = "there is no such folder";
    } else if (!std::filesystem::is_directory(options.dir, ec)) {
        why = "it is not a folder";
    } else if (access(options.dir.c_str(), X_OK) != 0) {
        why = std::strerror(errno);
    }
    if (!why.empty()) error = "cannot enter the directory " + inQuotes(options.dir) + ": " + why;
    return why.empty();
}

// An output as the command line named it, for messages.
struct NamedOutput {
    std::string option;
    OutputFile* file;
};

// Refuses two outputs that would leave one file with only one of them, and an
// output on a file the run reads; false with a message.
bool outputsApart(const Run& run, const std::vector<NamedOutput>& outputs, std::string& error) {
    const std::pair<const char*, const std::string*> inputs[] = {{"--keys", &run.options.keysPath},
                                                                  {"--state", &run.options.statePath}};
    for (size_t i = 0; i < outputs.size(); ++i) {
        const OutputFile& a = *outputs[i].file;
        for (const auto& [option, path] : inputs) {
            if (path->empty() || !sameFile(a.identity(), identityOfInput(*path))) continue;
            error = outputs[i].option + " " + inQuotes(a.path()) + " would write over the file that " + option +
                    " " + inQuotes(*path) + " reads";
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            const OutputFile& b = *outputs[j].file;
            // Two streams into one open file both arrive; a file replaced keeps only one.
            if (!sameFile(a.identity(), b.identity()) || (!a.writtenAside() && !b.writtenAside())) continue;
            error = outputs[j].option + " " + inQuotes(b.path()) + " and " + outputs[i].option + " " +
                    inQuotes(a.path()) + " name one file";
            return false;
        }
    }
    return true;
}

// The file of a --screen-digest: the one an earlier --screen-digest opened,
// however it was spelled, or a new one; false with a message.
bool openDigest(Run& run, const ScreenDigest& d, std::string& error) {
    auto file = std::make_unique<OutputFile>();
    if (!file->open(d.path, error)) return false;
    for (const auto& earlier : run.digestFiles) {
        if (sameFile(earlier->identity(), file->identity())) {
            run.digestOf.push_back(earlier.get());
            return true;
        }
    }
    run.digestOf.push_back(file.get());
    run.digestFiles.push_back(std::move(file));
    return true;
}

// Every output opened (under a temporary name where it can be) before the
// run: the run changes directory. Outputs on one file are refused.
bool openOutputs(const ReplayOptions& options, Run& run, std::string& error) {
    run.options = options;
    std::vector<NamedOutput> named;
    const struct {
        const char* option;
        const std::string& path;
        OutputFile& file;
    } single[] = {{"--dump", options.dumpPath, run.dumpOut},
                  {"--dump-frames", options.dumpFramesPath, run.framesOut},
                  {"--trace", options.tracePath, run.traceOut}};
    for (const auto& out : single) {
        if (out.path.empty()) continue;
        if (!out.file.open(out.path, error)) return false;
        named.push_back({out.option, &out.file});
    }
    for (const Screenshot& s : options.screenshots) {
        auto out = std::make_unique<ScreenshotOutput>();
        out->asked = s;
        if (!out->file.open(s.path, error)) return false;
        named.push_back({"--screenshot", &out->file});
        run.screenshots.push_back(std::move(out));
    }
    for (const ScreenDigest& d : options.screenDigests) {
        if (!openDigest(run, d, error)) return false;
    }
    for (const auto& file : run.digestFiles) named.push_back({"--screen-digest", file.get()});
    return outputsApart(run, named, error);
}

// The game from start to end in the game's folder, the hooks set for its
// duration; the game's exit code, or REPLAY_BAD_USAGE with a message.
int playRun(Run& run, std::string& error) {
    std::error_code ec;
    std::filesystem::path startDir = std::filesystem::current_path(ec);
    if (chdir(run.options.dir.c_str()) != 0) {
        error = "cannot enter the directory " + inQuotes(run.options.dir) + ": " + std::strerror(errno);
        return REPLAY_BAD_USAGE;
    }
    clearGameWorld();
    useArchiveFileSystem();
    KitUseHeadless(run.options.seed, run.options.clockStartMs);
    KitReleaseAllKeys();  // nothing is held before the script says so
    KitSetInputHook(inputPolled, &run);
    KitSetFlipHook(screenFlipped, &run);
    if (run.traceOut.isOpen()) KitSetTraceSink(traceCall, &run);
    setLoopHook(loopEvent, &run);
    int code = runGame();
    setLoopHook(nullptr, nullptr);
    KitSetTraceSink(nullptr, nullptr);
    KitSetFlipHook(nullptr, nullptr);
    KitSetInputHook(nullptr, nullptr);
    // The kit did not start: the state is dumped as it stands.
    if (!run.dumped) writeDump(run, kitCounters());
    if (!startDir.empty()) std::filesystem::current_path(startDir, ec);
    stopOnLoadShortage(run);
    for (const auto& s : run.screenshots) {
        if (!s->taken && run.outputError.empty())
            run.outputError = "no screenshot at flip " + std::to_string(s->asked.flip) + " (" +
                              inQuotes(s->asked.path) + "): the run ended after " + std::to_string(run.flips) +
                              " flips";
    }
    if (!run.outputError.empty()) {
        error = run.outputError;
        return REPLAY_BAD_USAGE;
    }
    const int8_t mode = gameWorld().game.gameMode;
    if (code != 0 && std::find(std::begin(GAME_MODES), std::end(GAME_MODES), mode) == std::end(GAME_MODES))
        error = "the game stopped in mode " + std::to_string(mode) + ", which it does not have";
    return code;
}

// Puts every output of a run that succeeded in place; false with a message
// naming the first that could not be written.
bool commitRunOutputs(Run& run, std::string& error) {
    std::vector<OutputFile*> outputs = {&run.dumpOut, &run.framesOut, &run.traceOut};
    for (auto& s : run.screenshots) outputs.push_back(&s->file);
    for (auto& file : run.digestFiles) outputs.push_back(file.get());
    return commitOutputs(outputs, error);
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
            error = "unknown option " + printable(arg) + "\n" + REPLAY_USAGE;
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value\n" + REPLAY_USAGE;
            return false;
        }
        std::string value = argv[++i];
        long n;
        std::string why;
        if (arg == "--seed") {
            if (!parseDecimal(value, 0, 4294967295L, n, &why)) {
                error = "--seed: " + why + ", got " + inQuotes(value);
                return false;
            }
            options.seed = static_cast<uint32_t>(n);
        } else if (arg == "--dir") {
            options.dir = value;
        } else if (arg == "--keys") {
            options.keysPath = value;
        } else if (arg == "--frames") {
            if (!parseDecimal(value, 0, 1000000000L, n, &why)) {
                error = "--frames: " + why + ", got " + inQuotes(value);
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
                error = "--screenshot: expected N:FILE.png with N a whole number from 1, got " + inQuotes(value);
                return false;
            }
            options.screenshots.push_back(s);
        } else if (arg == "--screen-digest") {
            ScreenDigest d;
            if (!parseFlipAndPath(value, d.flip, d.path)) {
                error = "--screen-digest: expected N:FILE with N a whole number from 1, got " + inQuotes(value);
                return false;
            }
            options.screenDigests.push_back(d);
        }
    }
    return true;
}

int runReplay(const ReplayOptions& options, std::string& error) {
    Run run;
    if (!resolveInputs(options, run, error) || !openOutputs(options, run, error)) return REPLAY_BAD_USAGE;
    int code = playRun(run, error);
    if (code == REPLAY_BAD_USAGE) return code;  // the outputs are dropped: files that were there stay
    if (!commitRunOutputs(run, error)) return REPLAY_BAD_USAGE;
    return code;
}
