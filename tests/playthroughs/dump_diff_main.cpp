// playthrough-diff EXPECTED.json ACTUAL.json: prints the fields in which two
// dumps differ. Exit status 0 when they agree, 1 when they differ, 2 when a
// file cannot be read or is no JSON.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dump_diff.h"

namespace {

constexpr size_t MAX_LINES = 40;

bool readJson(const char* path, JsonValue& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "playthrough-diff: cannot read %s\n", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parseJson(text.str(), out, error)) {
        std::fprintf(stderr, "playthrough-diff: %s: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: playthrough-diff EXPECTED.json ACTUAL.json\n");
        return 2;
    }
    JsonValue expected, actual;
    if (!readJson(argv[1], expected) || !readJson(argv[2], actual)) return 2;
    JsonDifferences d = describeJsonDifferences(expected, actual, MAX_LINES);
    for (const std::string& line : d.lines) std::printf("  %s\n", line.c_str());
    if (d.total > d.lines.size()) std::printf("  ... and %zu more\n", d.total - d.lines.size());
    return d.total == 0 ? 0 : 1;
}
