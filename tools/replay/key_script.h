// Key scripts: which keys are held on the title screen and in each play frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A set of held keys, as DirectInput key codes.
using KeySet = std::vector<int>;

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
