/*
 * Reads key scripts of an optional title line and "COUNT KEYS" frame lines into runs of frames,
 * each run holding a KeySet of bits. A key's index in KEY_NAMES is its bit in KeySet::bits, so
 * every lookup between names, codes and bits goes through that one table. keysOfFrame walks the
 * runs with a cursor kept between calls, so frames asked in rising order cost little.
 */
#include "key_script.h"

#include <iterator>

#include "decimal.h"
#include "platform/kit.h"
#include "printable.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

const KeyName KEY_NAMES[] = {
    {"UP", KIT_KEY_UP},         {"DOWN", KIT_KEY_DOWN},       {"LEFT", KIT_KEY_LEFT},
    {"RIGHT", KIT_KEY_RIGHT},   {"Z", KIT_KEY_Z},             {"X", KIT_KEY_X},
    {"C", KIT_KEY_C},           {"A", KIT_KEY_A},             {"S", KIT_KEY_S},
    {"D", KIT_KEY_D},           {"Q", KIT_KEY_Q},             {"W", KIT_KEY_W},
    {"SPACE", KIT_KEY_SPACE},   {"ENTER", KIT_KEY_RETURN},    {"ESC", KIT_KEY_ESCAPE},
    {"LSHIFT", KIT_KEY_LSHIFT}, {"NUM0", KIT_KEY_NUMPAD0},    {"NUM1", KIT_KEY_NUMPAD1},
    {"NUM2", KIT_KEY_NUMPAD2},  {"NUM3", KIT_KEY_NUMPAD3},    {"NUM4", KIT_KEY_NUMPAD4},
    {"NUM5", KIT_KEY_NUMPAD5},  {"NUM6", KIT_KEY_NUMPAD6},    {"NUM7", KIT_KEY_NUMPAD7},
    {"NUM8", KIT_KEY_NUMPAD8},  {"NUM9", KIT_KEY_NUMPAD9},    {"NUMDOT", KIT_KEY_DECIMAL},
    {"NUMENTER", KIT_KEY_NUMPADENTER},
};

// Each name's table index becomes its bit through 1u << index.
static_assert(std::size(KEY_NAMES) <= 32, "a KeySet holds a bit for each key name");

// Caps the sum of all frame counts: each count may be at most MAX_FRAMES minus the total so far,
// so frameCount's long sum cannot overflow.
constexpr long MAX_FRAMES = 1000000000L;

// The bit of a key code in a KeySet, or -1 for a key no script can name.
int bitOfKeyCode(int code) {
    // A linear search; the first entry with this code gives the bit.
    for (size_t i = 0; i < std::size(KEY_NAMES); ++i) {
        if (KEY_NAMES[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

void addKey(KeySet& keys, int code) {
    int bit = bitOfKeyCode(code);
    // A code with no name is dropped silently, so KeySet{code} for such a key stays empty.
    if (bit >= 0) keys.bits |= 1u << bit;
}

// Carriage returns are stripped too, so a line ending in CRLF reads like one ending in LF.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "-" or KEY+KEY+...
bool parseKeySet(std::string_view text, KeySet& out, std::string& error) {
    // Names are split on '+' and each is trimmed, so "Z + X" equals "Z+X"; "Z+" or "+" fails as an
    // unknown empty name, and "Z+Z" sets one bit.
    out = KeySet{};
    if (text == "-") return true;
    while (true) {
        size_t plus = text.find('+');
        std::string_view name = trim(text.substr(0, plus));
        int code = keyCodeOfName(name);
        if (code < 0) {
            error = "unknown key " + inQuotes(name);
            return false;
        }
        addKey(out, code);
        if (plus == std::string_view::npos) return true;
        text.remove_prefix(plus + 1);
    }
}

}  // namespace

KeySet::KeySet(std::initializer_list<int> codes) {
    for (int code : codes) addKey(*this, code);
}

// A code with no name is never held.
bool keySetHolds(const KeySet& keys, int code) {
    int bit = bitOfKeyCode(code);
    return bit >= 0 && (keys.bits & (1u << bit)) != 0;
}

int keyCodeOfBit(int bit) {
    return bit >= 0 && bit < static_cast<int>(std::size(KEY_NAMES)) ? KEY_NAMES[bit].code : -1;
}

// Names match exactly, so case matters: "z" is unknown.
int keyCodeOfName(std::string_view name) {
    for (const KeyName& k : KEY_NAMES) {
        if (name == k.name) return k.code;
    }
    return -1;
}

long KeyScript::frameCount() const {
    long total = 0;
    for (const KeyRun& r : runs) total += r.count;
    return total;
}

// Frames count from 1. cursorRun_ is the run that starts at frame cursorFirst_; with runs of 3 and
// 2 frames, frame 4 passes run 0 (4 < 1+3 fails), sets cursorFirst_ to 4 and returns run 1. A run
// of 0 frames is always passed over, and a frame past the end gives nullptr.
const KeySet* KeyScript::keysOfFrame(long n) const {
    if (n < 1) return nullptr;
    // An earlier frame, or a cursor past runs that have since shrunk, restarts the walk at frame
    // 1.
    if (n < cursorFirst_ || cursorRun_ > runs.size()) {
        cursorRun_ = 0;
        cursorFirst_ = 1;
    }
    while (cursorRun_ < runs.size()) {
        const KeyRun& r = runs[cursorRun_];
        if (n < cursorFirst_ + r.count) return &r.keys;
        cursorFirst_ += r.count;
        ++cursorRun_;
    }
    return nullptr;
}

// The title presses Enter once; there are no frame runs.
KeyScript defaultKeyScript() {
    KeyScript s;
    s.title.push_back(KeySet{KIT_KEY_RETURN});
    return s;
}

bool parseKeyScript(std::string_view text, KeyScript& out, std::string& error) {
    // A script with no title line keeps this Enter title; a title line replaces it.
    out = defaultKeyScript();
    // A byte-order mark is how some editors start UTF-8; it says nothing more.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool titleGiven = false;
    long lineNumber = 0;
    long total = 0;
    // The lineNumber == 0 test lets empty text through once, which leaves the default script.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // A '#' starts a comment anywhere on a line.
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;

        size_t space = line.find_first_of(" \t");
        std::string_view head = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view() : trim(line.substr(space));
        std::string why;
        auto bad = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        // A head with nothing after it, such as a lone "5", is refused.
        if (rest.empty()) return bad("expected COUNT KEYS or title KEYS");
        if (head == "title") {
            // The title comes at most once and only before any frame line.
            if (!out.runs.empty()) return bad("title must come before the first frame line");
            if (titleGiven) return bad("a second title line");
            titleGiven = true;
            out.title.clear();
            while (true) {
                size_t comma = rest.find(',');
                KeySet keys;
                if (!parseKeySet(trim(rest.substr(0, comma)), keys, why)) return bad(why);
                out.title.push_back(keys);
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            continue;
        }
        long count = 0;
        // After runs totalling 999999990 frames, the next count may be at most 10; a count of 0 is
        // accepted and takes no frame.
        if (!parseDecimal(head, 0, MAX_FRAMES - total, count, &why))
            return bad("bad frame count " + inQuotes(head) + ": " + why);
        KeyRun run{count, {}};
        // A frame line holds one key set, so "Z,X" fails as the unknown key "Z,X".
        if (!parseKeySet(rest, run.keys, why)) return bad(why);
        total += count;
        out.runs.push_back(run);
    }
    return true;
}
