// Key scripts: which keys are held on the title screen and in each play frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A set of held keys: a bit for each key a script may name, so that a run of
// frames costs a few bytes however long the script (a script may hold a
// million lines).
struct KeySet {
    uint32_t bits = 0;
    KeySet() = default;
    // The keys of these DirectInput key codes; codes a script cannot name are left out.
    KeySet(std::initializer_list<int> codes);
    bool empty() const { return bits == 0; }
    bool operator==(const KeySet&) const = default;
};

// Whether the set holds the key of this DirectInput code.
bool keySetHolds(const KeySet& keys, int code);
// Calls f(code) with the DirectInput code of each key of the set.
template <typename F>
void forEachKey(const KeySet& keys, F f);

struct KeyRun {
    long count;  // play frames
    KeySet keys;
};

struct KeyScript {
    std::vector<KeySet> title;  // one entry per title poll; the last one stays held
    std::vector<KeyRun> runs;
    long frameCount() const;
    // Keys of play frame n (1-based); none past the end of the script. A run
    // asks frame after frame, so the search goes on from where the last one
    // stopped: constant time per frame however many lines the script has.
    const KeySet* keysOfFrame(long n) const;

private:
    mutable size_t cursorRun_ = 0;    // the run the last lookup ended in
    mutable long cursorFirst_ = 1;    // the first play frame of that run
};

// The script a run without --keys uses: Enter on the title, then nothing.
KeyScript defaultKeyScript();

// False with a message naming the line on a bad script.
bool parseKeyScript(std::string_view text, KeyScript& out, std::string& error);

// DirectInput key code of a key name (UP, Z, NUM5, ...), or -1.
int keyCodeOfName(std::string_view name);

// The DirectInput code of bit i of a KeySet, or -1 past the last key.
int keyCodeOfBit(int bit);

template <typename F>
void forEachKey(const KeySet& keys, F f) {
    for (int bit = 0; bit < 32; ++bit) {
        if (keys.bits & (1u << bit)) f(keyCodeOfBit(bit));
    }
}
