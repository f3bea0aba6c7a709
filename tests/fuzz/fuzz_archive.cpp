// Archive files from arbitrary bytes: open, list, open and read every member.
#include "archive/archive_reader.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Shared by the listing callback and the guesses: the open archive and a budget of member opens,
// 64 per input.
struct Visit {
    ArchiveState* state;
    int left;
};

void readMember(const char* innerPath, void* user) {
    Visit& v = *static_cast<Visit*>(user);
    // Post-decrement: once the budget is spent every later call, guesses included, returns at
    // once.
    if (v.left-- <= 0) return;
    ArchiveFile f{};
    if (archiveFileOpen(&f, v.state, innerPath) != 0) return;
    std::vector<uint8_t> buf(4096);
    // Drains the member in 4096-byte chunks until a read returns zero or less.
    while (archiveFileRead(&f, buf.data(), buf.size()) > 0) {
    }
    // After the drain, seeks with origins 2 and 0 and short reads exercise position handling past
    // the end of data.
    archiveFileSeek(&f, -3, 2);
    archiveFileRead(&f, buf.data(), 7);
    archiveFileSeek(&f, 1, 0);
    archiveFileRead(&f, buf.data(), 1);
    archiveFileClose(&f);
}

// The archive file of this process, removed when the fuzzer exits.
struct ScratchArchive {
    // Both names carry the pid so parallel fuzzer processes use separate files; bytes go to
    // native, while openArchiveFile is given windows.
    std::string native = "/tmp/porom-fuzz-archive-" + std::to_string(getpid()) + ".dxa";
    std::string windows = "C:\\tmp\\porom-fuzz-archive-" + std::to_string(getpid()) + ".dxa";
    ~ScratchArchive() { std::remove(native.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and destroyed at exit, which removes the native file.
    static const ScratchArchive scratch;
    const std::string& native = scratch.native;
    const std::string& windows = scratch.windows;
    FILE* f = std::fopen(native.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ArchiveState state{};
    // Only a zero return counts as opened, and only then is the state closed.
    if (openArchiveFile(&state, windows.c_str(), nullptr) == 0) {
        Visit v{&state, 64};
        forEachArchiveMember(&state, readMember, &v);
        // Fixed names with separators, a bare separator and an empty name probe lookup even when
        // the listing yields nothing.
        const char* guesses[] = {"A", "SUB\\B", "A\\B\\C", "\\", ""};
        for (const char* g : guesses) readMember(g, &v);
        closeArchiveState(&state);
    }
    return 0;
}
