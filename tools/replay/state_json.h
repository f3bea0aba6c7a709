// The game state as JSON: the dump of a run and the state a run starts from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
// `frame` and `kit` are ignored: they count what the run that dumped them did
// (its play frames, GetRand calls, clock and flips, and the screen mode its
// title chose), and a run from a state counts its own from its seed and its
// script. Every other field of a dump applies back as it was dumped. False
// with a message on an unknown name, a value of the wrong kind or one out of
// its range (stateFieldRange); fields before the fault may have been applied.
bool applyStateJson(GameWorld& w, const JsonValue& state, std::string& error);

// The values a state may give a field that the game's arithmetic bounds (by
// its path in the dump: "areaOrigins", "playerRow"; a record's field as
// "enemies.row"); false for a field that takes whatever its width holds.
// applyStateJson refuses a value outside the range, naming the field.
bool stateFieldRange(std::string_view path, int64_t& lo, int64_t& hi);

// What a state file may not say though the fields could store it: a field
// with a set of values (gameMode: 0, 1, 2, -99) given another. applyStateJson
// stores any number within the field's range, wrapped to the field's width, as
// the game's own stores do.
bool checkStateValueSets(const JsonValue& state, std::string& error);
