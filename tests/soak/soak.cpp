// porom-soak: the game run headless for a long time with random keys and,
// every so often, a random but well-formed change of the state through the
// same path as porom-replay's --state. After every play frame it checks what
// the game guarantees: HP and MP inside their bounds after the read-out, every
// field that holds an index or a mode inside its values, and a dump that
// applies back to the same dump. A frame that does not return within the
// stall limit counts as a loop without end; the sanitizer build catches an
// index outside its array.
//
//   porom_soak [--frames N] [--seed N] [--change-every N] [--stall-seconds N]
//   porom_soak --list-fields   (the fields, their widths and their values)
//   porom_soak --help
//
// Exit status: 0 when every frame passed (and for --help), 1 on a broken invariant, 2 on bad
// usage, 3 on a stall. The soak is the same for the same options.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "decimal.h"
#include "dump_fields.h"
#include "game/state.h"
#include "output_file.h"
#include "replay.h"
#include "state_json.h"
#include "well_formed.h"

namespace {

struct SoakOptions {
    bool listFields = false;  // print the fields as the soak sees them, then stop
    long frames = 100000;
    uint64_t seed = 1;
    long changeEvery = 40;     // a change comes on average once in this many frames
    long stallSeconds = 120;   // a frame that takes longer never ends
};

// Frames between the checks that cover the 10,000 small-fry slots too (also
// in every frame that a change started).
constexpr long FULL_CHECK_EVERY = 250;
constexpr long SHORTEST_RUN = 200;
constexpr long LONGEST_RUN = 4000;

// Where the soak stands, for the report of a fault or a stall.
struct Position {
    std::mutex lock;
    std::string rerun;  // the command line that brings this soak back
    uint64_t masterSeed = 0;
    long run = 0;
    uint32_t runSeed = 0;
    long frame = 0;
    long totalFrames = 0;
    std::string lastChange;
    long lastChangeFrame = 0;
};
Position where;
std::atomic<long> framesDone{0};
std::atomic<bool> finished{false};

void reportPosition(FILE* out) {
    // Called where the soak may be stuck: do not wait for the lock for ever.
    std::unique_lock<std::mutex> hold(where.lock, std::try_to_lock);
    std::fprintf(out,
                 "soak: seed %llu, run %ld (replay seed %u), play frame %ld of the run, %ld frames in all\n"
                 "soak: rerun with: %s\n",
                 static_cast<unsigned long long>(where.masterSeed), where.run, where.runSeed, where.frame,
                 where.totalFrames, where.rerun.c_str());
    if (!where.lastChange.empty()) {
        std::fprintf(out, "soak: last change, at the head of frame %ld: %.2000s\n", where.lastChangeFrame,
                     where.lastChange.c_str());
    }
    std::fflush(out);
}

void watchForStalls(long stallSeconds) {
    long seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        long now = framesDone;
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(stallSeconds)) {
            std::fprintf(stderr, "soak: STALL: no play frame ended for %ld s\n", stallSeconds);
            reportPosition(stderr);
            std::_Exit(3);
        }
    }
}

// Ctrl-C stops the soak, not only the run it interrupts (the kit would take
// it for a closed window and the next run would start).
void stopOnSignal(int signal) {
    const char message[] = "soak: stopped\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(128 + signal);
}

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "soak: FAULT: %s\n", what.c_str());
    reportPosition(stderr);
    std::_Exit(1);
}

// Every key the game reads but Esc, which would only end the run; walking
// and casting twice as likely as the rest.
const char* const KEY_NAMES[] = {
    "UP", "UP",   "DOWN", "LEFT", "RIGHT", "NUM2",  "NUM4",  "NUM6",   "NUM8", "Z",    "X",    "C",    "A",     "S",
    "D",  "Q",    "W",    "SPACE", "SPACE", "ENTER", "LSHIFT", "NUM0", "NUM1", "NUM3", "NUM5", "NUM7", "NUM9",
    "NUMDOT", "NUMENTER"};

int64_t uniform(std::mt19937_64& rng, int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
}

// Hit points at the ends of what they can hold, and about nothing.
int64_t pickLimit(std::mt19937_64& rng) {
    const int64_t limits[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    return limits[uniform(rng, 0, std::size(limits) - 1)];
}

// Random keys in runs of a few frames, so that steps and held keys play out.
std::string randomKeyScript(std::mt19937_64& rng, long frames) {
    std::string script = uniform(rng, 0, 9) == 0 ? "title LSHIFT,ENTER\n" : "title ENTER\n";
    for (long done = 0; done < frames;) {
        long count = std::min<long>(uniform(rng, 1, 12), frames - done);
        int held = static_cast<int>(uniform(rng, 0, 3));
        std::string keys;
        for (int k = 0; k < held; ++k) {
            if (!keys.empty()) keys += '+';
            keys += KEY_NAMES[uniform(rng, 0, std::size(KEY_NAMES) - 1)];
        }
        script += std::to_string(count) + ' ' + (keys.empty() ? "-" : keys) + '\n';
        done += count;
    }
    return script;
}

// The change as a --state file would hold it, for the report.
void appendJson(std::string& out, const JsonValue& v) {
    switch (v.type) {
        case JsonValue::Type::Number: appendJsonFloat(out, v.number); break;
        case JsonValue::Type::Object:
            out += '{';
            for (const JsonMember& m : v.members) {
                if (out.back() != '{') out += ',';
                appendJsonString(out, m.key);
                out += ':';
                appendJson(out, m.value);
            }
            out += '}';
            break;
        case JsonValue::Type::Array:
            out += '[';
            for (const JsonValue& item : v.items) {
                if (out.back() != '[') out += ',';
                appendJson(out, item);
            }
            out += ']';
            break;
        default: out += "null"; break;
    }
}

std::string describeChange(const JsonValue& change) {
    std::string out;
    appendJson(out, change);
    return out;
}

const DumpField* fieldAt(const std::vector<DumpField>& fields, const char* path) {
    for (const DumpField& f : fields) {
        if (f.path() == path) return &f;
    }
    return nullptr;
}

// What the play came to, so that a person sees the soak really played.
struct Tally {
    long kills = 0;          // rises of koCount over a frame
    long cutins = 0;         // frames that started the finisher's cut-in
    long gameOvers = 0;
    long seriousFrames = 0;  // frames played in serious mode
    long crowdedFrames = 0;  // frames with 1,000 small-fry or more in play
    uint32_t areasSeen = 0;  // a bit for each area the hero stood in
    double lastKo = 0;

    void count(const JsonValue& dump, bool changed) {
        auto value = [&](const char* name) {
            double v = 0;
            readField(dump, {FieldShape::Scalar, "", name}, 0, v);
            return v;
        };
        double ko = value("koCount");
        if (!changed && ko > lastKo) kills += static_cast<long>(ko - lastKo);
        lastKo = ko;
        double mode = value("gameMode");
        if (mode == MODE_FINISHER_CUTIN) ++cutins;
        if (mode == MODE_GAME_OVER) ++gameOvers;
        if (value("seriousState") == SERIOUS_ON) ++seriousFrames;
        if (value("smallFryCount") >= 1000) ++crowdedFrames;
        double area = value("playerArea");
        if (area >= 0 && area < AREA_COUNT) areasSeen |= 1u << static_cast<int>(area);
    }

    void print() const {
        std::printf("soak: played: %ld kills, %ld finisher cut-ins, %ld game overs, %ld frames in serious mode, "
                    "%ld frames with 1,000 small-fry or more, %d of %d areas\n",
                    kills, cutins, gameOvers, seriousFrames, crowdedFrames, __builtin_popcount(areasSeen), AREA_COUNT);
    }
};

class Soak {
public:
    Soak(const SoakOptions& options, std::vector<DumpField> fields)
        : options_(options), fields_(std::move(fields)), rng_(options.seed), scratch_(std::make_unique<GameWorld>()) {
        for (const DumpField& f : fields_) {
            if (changeable(f)) changeable_.push_back(&f);
        }
    }

    long runOnce(long frames, std::string& error);
    long changes() const { return changes_; }
    const Tally& tally() const { return tally_; }

private:
    void frameHead(long frame);
    void frameShown(long frame);
    std::vector<JsonValue> randomChange(const JsonValue& dump);
    void addCrowd(JsonValue& change, const JsonValue& dump);
    void addMoveToArea(JsonValue& change, const JsonValue& dump);
    void checkFrame(long frame, bool full);

    SoakOptions options_;
    std::vector<DumpField> fields_;
    std::vector<const DumpField*> changeable_;
    std::mt19937_64 rng_;
    std::unique_ptr<GameWorld> scratch_;
    Tally tally_;
    long changes_ = 0;
    long framesThisRun_ = 0;
    bool changedThisFrame_ = false;
};

// Most changes touch a few fields anywhere; some fill a stretch of small-fry
// slots with one value, some crowd the hero with small-fry, some put him
// into another area. Each part is one state, applied in turn.
std::vector<JsonValue> Soak::randomChange(const JsonValue& dump) {
    std::vector<JsonValue> parts;
    if (uniform(rng_, 0, 2) == 0) addMoveToArea(parts.emplace_back(jsonObject()), dump);
    if (uniform(rng_, 0, 4) == 0) addCrowd(parts.emplace_back(jsonObject()), dump);
    JsonValue& change = parts.emplace_back(jsonObject());
    int edits = static_cast<int>(uniform(rng_, 1, 6));
    for (int e = 0; e < edits; ++e) {
        const DumpField& f = *changeable_[uniform(rng_, 0, static_cast<int64_t>(changeable_.size()) - 1)];
        int first = static_cast<int>(uniform(rng_, 0, f.count - 1));
        int last = first;
        if (f.shape == FieldShape::ArrayRecord && uniform(rng_, 0, 1) == 0) {
            last = std::min(f.count - 1, first + static_cast<int>(uniform(rng_, 1, 500)));
        }
        double value = randomValue(rng_, f, dump);
        for (int i = first; i <= last; ++i) addToState(change, f, i, value);
    }
    return parts;
}

// The hero put on a cell of a random area (a step or more from its origin,
// along either axis, so sometimes on rock), as if he had just come in.
void Soak::addMoveToArea(JsonValue& change, const JsonValue& dump) {
    const DumpField* origins = fieldAt(fields_, "areaOrigins");
    const DumpField* row = fieldAt(fields_, "playerRow");
    const DumpField* col = fieldAt(fields_, "playerCol");
    const DumpField* area = fieldAt(fields_, "playerArea");
    if (!origins || !row || !col || !area) return;
    int a = static_cast<int>(uniform(rng_, 0, AREA_COUNT - 1));
    double originCol = 0, originRow = 0;
    if (!readField(dump, *origins, 2 * a + 1, originCol) || !readField(dump, *origins, 2 * a + 2, originRow)) return;
    double along = static_cast<double>(uniform(rng_, 0, AREA_LENGTH - 1));
    bool alongRows = uniform(rng_, 0, 1) == 0;
    addToState(change, *row, 0, originRow + (alongRows ? along : 0));
    addToState(change, *col, 0, originCol + (alongRows ? 0 : along));
    addToState(change, *area, 0, AREA_NONE);
}

// Awake small-fry with a little life left, on and about the hero's column.
void Soak::addCrowd(JsonValue& change, const JsonValue& dump) {
    const DumpField* count = fieldAt(fields_, "smallFryCount");
    const DumpField* row = fieldAt(fields_, "smallFry.row");
    const DumpField* col = fieldAt(fields_, "smallFry.col");
    const DumpField* hp = fieldAt(fields_, "smallFry.hp");
    const DumpField* asleep = fieldAt(fields_, "smallFry.asleep");
    double heroRow = 0, heroCol = 0;
    if (!count || !row || !col || !hp || !asleep || !readField(dump, {FieldShape::Scalar, "", "playerRow"}, 0, heroRow) ||
        !readField(dump, {FieldShape::Scalar, "", "playerCol"}, 0, heroCol)) {
        return;
    }
    const int64_t counts[] = {10, 100, 1000, SMALL_FRY_CAPACITY, SMALL_FRY_CAPACITY + 1, INT32_MAX};
    int64_t n = counts[uniform(rng_, 0, std::size(counts) - 1)];
    addToState(change, *count, 0, static_cast<double>(n));
    size_t slots = static_cast<size_t>(std::min<int64_t>(n, row->count));
    std::vector<double> rows(slots), cols(slots), lives(slots), awake(slots, 0);
    for (size_t i = 0; i < slots; ++i) {
        rows[i] = heroRow + static_cast<double>(uniform(rng_, -10, 10));
        cols[i] = heroCol + static_cast<double>(uniform(rng_, -2, 2));
        lives[i] = static_cast<double>(uniform(rng_, 0, 9) == 0 ? pickLimit(rng_) : uniform(rng_, 1, 50));
    }
    addArrayToState(change, *row, rows);
    addArrayToState(change, *col, cols);
    addArrayToState(change, *hp, lives);
    addArrayToState(change, *asleep, awake);
}

void Soak::frameHead(long frame) {
    {
        std::lock_guard<std::mutex> hold(where.lock);
        where.frame = frame;
    }
    changedThisFrame_ = false;
    if (uniform(rng_, 1, options_.changeEvery) != 1) return;
    JsonValue dump;
    std::string error;
    if (!parseJson(dumpStateJson(gameWorld(), frame, {}, false), dump, error)) fault("the dump does not parse: " + error);
    std::vector<JsonValue> parts = randomChange(dump);
    std::string described;
    for (const JsonValue& part : parts) {
        if (!described.empty()) described += " then ";
        described += describeChange(part);
    }
    {
        std::lock_guard<std::mutex> hold(where.lock);
        where.lastChange = described;
        where.lastChangeFrame = frame;
    }
    for (const JsonValue& part : parts) {
        if (!applyStateJson(gameWorld(), part, error)) fault("the state path refuses a well-formed change: " + error);
    }
    ++changes_;
    changedThisFrame_ = true;
}

void Soak::frameShown(long frame) {
    framesThisRun_ = frame;
    {
        std::lock_guard<std::mutex> hold(where.lock);
        ++where.totalFrames;
    }
    checkFrame(frame, changedThisFrame_ || frame % FULL_CHECK_EVERY == 0);
    ++framesDone;
}

void Soak::checkFrame(long frame, bool full) {
    std::string text = dumpStateJson(gameWorld(), frame, {}, full);
    JsonValue dump;
    std::string error;
    if (!parseJson(text, dump, error)) fault("the dump does not parse: " + error);
    tally_.count(dump, changedThisFrame_ || frame == 1);  // a run starts from the set-up's count

    for (const DumpField& f : fields_) {
        if (f.shape == FieldShape::ArrayRecord && !full) continue;
        std::vector<ValueRange> ranges = wellFormedRanges(f, dump);
        if (ranges.empty()) continue;
        for (int i = 0; i < f.count; ++i) {
            double v = 0;
            if (!readField(dump, f, i, v)) fault(f.path() + " is missing from the dump");
            bool inside = std::any_of(ranges.begin(), ranges.end(),
                                      [&](const ValueRange& r) { return v >= r.lo && v <= r.hi; });
            if (!inside) {
                // The index appended, not a literal + a number's text, which
                // GCC 12 at -O3 takes for an overlapping copy.
                const std::string index = f.count > 1 ? std::string("[").append(std::to_string(i)).append("]") : "";
                fault(f.path() + index + " = " +
                      std::to_string(static_cast<long long>(v)) + " after the frame, outside what it may hold");
            }
        }
    }

    std::memset(scratch_.get(), 0, sizeof(GameWorld));
    if (!applyStateJson(*scratch_, dump, error)) fault("the dump does not apply: " + error);
    if (dumpStateJson(*scratch_, frame, {}, full) != text) fault("the dump applied to a cleared world dumps differently");
}

long Soak::runOnce(long frames, std::string& error) {
    char dirTemplate[] = "/tmp/porom-soak-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        error = "cannot make a scratch directory";
        return -1;
    }
    std::string dir = dirTemplate;
    ReplayOptions options;
    options.dir = POROM_ASSET_DIR;
    options.seed = static_cast<uint32_t>(rng_());
    options.keysPath = dir + "/keys.txt";
    options.frames = frames;
    // A key script that did not reach the disk whole would run another game
    // under this seed: the run fails instead.
    if (!writeWholeFile(options.keysPath, randomKeyScript(rng_, frames), error)) {
        std::filesystem::remove_all(dir);
        return -1;
    }
    options.onFrameHead = [this](long frame) { frameHead(frame); };
    options.onFrameShown = [this](long frame) { frameShown(frame); };
    {
        std::lock_guard<std::mutex> hold(where.lock);
        ++where.run;
        where.runSeed = options.seed;
        where.frame = 0;
        // Where a sanitizer that stops the program finds the soak: the same
        // --seed and --frames bring the run back.
        std::fprintf(stderr, "soak: run %ld (replay seed %u) starts after %ld frames\n", where.run, options.seed,
                     where.totalFrames);
    }
    framesThisRun_ = 0;
    int code = runReplay(options, error);
    std::filesystem::remove_all(dir);
    if (code != 0) {
        error = "the game ended with " + std::to_string(code) + (error.empty() ? "" : ": " + error);
        return -1;
    }
    return framesThisRun_;
}


void listFields(const std::vector<DumpField>& fields, const JsonValue& dump) {
    const char* const WIDTHS[] = {"int8", "uint8", "int32", "uint32", "float"};
    for (const DumpField& f : fields) {
        std::printf("%-28s %-6s x%-5d %s", f.path().c_str(), WIDTHS[static_cast<int>(f.width)], f.count,
                    changeable(f) ? "" : "fixed ");
        for (const ValueRange& r : wellFormedRanges(f, dump)) std::printf("%lld..%lld ", static_cast<long long>(r.lo), static_cast<long long>(r.hi));
        std::printf("\n");
    }
    std::printf("(hp and mp are bounded by the hpMax and mpMax of each dump, 0 here)\n");
}

const char USAGE[] =
    "usage: porom_soak [--frames N] [--seed N] [--change-every N] [--stall-seconds N]\n"
    "       porom_soak --list-fields   (the fields, their widths and their values)\n";

enum class ParseResult { Run, Help, Refused };

// Every option is read before anything runs, so an option it does not know is
// refused by name before the soak starts.
ParseResult parseOptions(int argc, char** argv, SoakOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return ParseResult::Help;
        if (arg == "--list-fields") {
            options.listFields = true;
            continue;
        }
        long* target = arg == "--frames"         ? &options.frames
                       : arg == "--change-every" ? &options.changeEvery
                       : arg == "--stall-seconds" ? &options.stallSeconds
                                                  : nullptr;
        if (!target && arg != "--seed") {
            error = (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + arg;
            return ParseResult::Refused;
        }
        long n = 0;
        if (i + 1 >= argc || !parseDecimal(argv[i + 1], 1, 4000000000L, n)) {
            error = arg + ": expected a positive number";
            return ParseResult::Refused;
        }
        ++i;
        if (target) *target = n;
        else options.seed = static_cast<uint64_t>(n);
    }
    return ParseResult::Run;
}

// Plays the soak's frames in runs of random lengths; 0, or 1 after a fault
// told on standard error.
int soakFrames(const SoakOptions& options, Soak& soak, long& total, long& runs) {
    std::mt19937_64 lengths(options.seed ^ 0x5eed);
    long nextReport = 10000;
    std::string error;
    while (total < options.frames) {
        long length = std::min(options.frames - total, uniform(lengths, SHORTEST_RUN, LONGEST_RUN));
        long played = soak.runOnce(length, error);
        if (played < 0) {
            std::fprintf(stderr, "porom_soak: %s\n", error.c_str());
            reportPosition(stderr);
            return 1;
        }
        total += played;
        ++runs;
        if (total >= nextReport) {
            std::printf("soak: %ld frames, %ld runs, %ld changes\n", total, runs, soak.changes());
            std::fflush(stdout);
            nextReport += 10000;
        }
    }
    return 0;
}

int soakMain(int argc, char** argv) {
    SoakOptions options;
    std::string error;
    switch (parseOptions(argc, argv, options, error)) {
    case ParseResult::Help:
        std::fputs(USAGE, stdout);
        return 0;
    case ParseResult::Refused:
        std::fprintf(stderr, "porom_soak: %s\n%s", error.c_str(), USAGE);
        return 2;
    case ParseResult::Run:
        break;
    }
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    where.masterSeed = options.seed;
    // The same options give the same runs: the key scripts and the changes
    // come from one generator whose draws depend on the run lengths.
    where.rerun = "porom_soak --seed " + std::to_string(options.seed) + " --frames " + std::to_string(options.frames) +
                  " --change-every " + std::to_string(options.changeEvery);

    // The fields as a state at the start of play shows them.
    auto start = std::make_unique<GameWorld>();
    JsonValue fullDump;
    if (!parseJson(dumpStateJson(*start, 0, {}, true), fullDump, error)) {
        std::fprintf(stderr, "porom_soak: %s\n", error.c_str());
        return 1;
    }
    std::vector<DumpField> fields = findDumpFields(fullDump);
    if (!probeWidths(fields, error)) {
        std::fprintf(stderr, "porom_soak: %s\n", error.c_str());
        return 1;
    }

    if (options.listFields) {
        listFields(fields, fullDump);
        return 0;
    }

    std::thread watchdog(watchForStalls, options.stallSeconds);
    auto began = std::chrono::steady_clock::now();
    Soak soak(options, std::move(fields));
    long total = 0;
    long runs = 0;
    int code = 0;
    // The watchdog is joined however the soak ends: memory running out ends
    // it with a message like any other fault.
    try {
        code = soakFrames(options, soak, total, runs);
    } catch (const std::bad_alloc&) {
        std::fputs("porom_soak: not enough memory\n", stderr);
        reportPosition(stderr);
        code = 2;
    }
    finished = true;
    watchdog.join();
    soak.tally().print();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: seed %llu: %ld play frames in %ld runs, %ld state changes, %.1f s%s\n",
                static_cast<unsigned long long>(options.seed), total, runs, soak.changes(), seconds,
                code == 0 ? ", every frame kept what the game guarantees" : "");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return soakMain(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("porom_soak: not enough memory\n", stderr);
        return 2;
    }
}
