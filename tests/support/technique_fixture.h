// The technique steps of a play frame on the headless kit, with the state
// given and checked as porom-replay's JSON: a case reads as "this state,
// these keys, then this state and these pictures and sounds".
#pragma once

#include <string>
#include <vector>

#include "view_fixture.h"

class TechniqueTest : public ViewTest {
protected:
    void SetUp() override;

    // Applies a JSON object of state fields (as --state takes them).
    void given(const std::string& json);
    // The play frame's steps around the techniques with these keys held
    // (key-script names, "SPACE+NUM5", "-" for none): area pass 2, the
    // panel's repeat timers, the editor and the cast, the handlers, area
    // pass 3, the hero block and the end of the attacks step. Returns what
    // the handlers drew and played, as "picture.jpg x1,y1,x2,y2" and
    // "sound.wav".
    std::vector<std::string> frame(const std::string& keys = "-");
    // No key held, for steps called on their own.
    void noKeys();
    // Every member of the JSON object matches the state's dump: numbers
    // exactly, arrays element by element, objects member by member.
    void expectState(const std::string& json, const std::string& where = "");
};
