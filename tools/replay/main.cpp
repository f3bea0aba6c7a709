// porom-replay: see replay.h.
#include <cstdio>

#include "replay.h"
#include "temporary_files.h"

int main(int argc, char** argv) {
    endRunOnSignals();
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
