// The game state as JSON: the dump of a run and the state a run starts from.
#pragma once

#include <cstdint>
#include <string>

#include "game/state.h"
#include "json.h"

struct KitCounters {
    uint64_t randCalls = 0;
    uint32_t nowMs = 0;
    uint64_t flips = 0;
    bool fullScreen = false;
};

// One JSON object (no newline): every scalar by its name, the arrays, `frame`
// and `kit`; the small-fry arrays only when withSmallFry is set.
std::string dumpStateJson(const GameWorld& w, long frame, const KitCounters& kit, bool withSmallFry);

// Applies the fields the object names; arrays whole or as {"index": value}.
// `frame` and `kit` are ignored. False with a message on an unknown name or a
// value of the wrong kind; fields before the fault may have been applied.
bool applyStateJson(GameWorld& w, const JsonValue& state, std::string& error);

// What a state file may not say though the fields could store it: a field
// with a set of values (gameMode: 0, 1, 2, -99) given another. applyStateJson
// stores any number, wrapped to the field's width, as the game's own stores do.
bool checkStateValueSets(const JsonValue& state, std::string& error);
