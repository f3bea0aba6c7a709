// porom-replay: see replay.h.
#include <cstdio>
#include <new>

#include "output_file.h"
#include "replay.h"
#include "temporary_files.h"

namespace {

int replayMain(int argc, char** argv) {
    ReplayOptions options;
    std::string error;
    if (!parseReplayArgs(argc, argv, options, error)) {
        std::fprintf(stderr, "porom-replay: %s\n", error.c_str());
        return REPLAY_BAD_USAGE;
    }
    if (options.help) {
        std::printf("%s\n", REPLAY_USAGE);
        return 0;
    }
    int code = runReplay(options, error);
    if (!error.empty()) std::fprintf(stderr, "porom-replay: %s\n", error.c_str());
    return code == -1 ? 255 : code;
}

}  // namespace

// Memory running out is a failed run like any other: the outputs are dropped
// as the run unwinds, and the files that were there stay.
int main(int argc, char** argv) {
    noteInheritedDescriptors();
    endRunOnSignals();
    try {
        return replayMain(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("porom-replay: not enough memory\n", stderr);
        return REPLAY_BAD_USAGE;
    }
}
